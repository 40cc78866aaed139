/*
 * Implements MultiByteToWideChar and WideCharToMultiByte for two kinds of code page: CP_ACP,
 * CP_OEMCP and CP_UTF8 all treated as UTF-8 by hand-written codecs, and CP_GBK through iconv as
 * CP936. Both entry points check their arguments, convert the whole input into a string, then
 * CopyOut either reports the needed size or copies the result. Invalid input fails under the
 * strict flag; otherwise it becomes U+FFFD when widening, or the default character (else "?") when
 * narrowing to GBK. Every other code page returns 0.
 */
#include "win32/WinCodePage.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

const char16_t kReplacement = 0xFFFD;

// The ANSI and OEM code pages are UTF-8 here.
bool IsUtf8CodePage(UINT codePage) { return codePage == CP_ACP || codePage == CP_OEMCP || codePage == CP_UTF8; }

// Strict UTF-8: overlong forms, surrogates and values above 0x10FFFF are invalid.
// Returns the bytes taken, or 0 for an invalid or truncated sequence at p.
int DecodeUtf8(const unsigned char* p, size_t avail, uint32_t& cp)
{
    unsigned char b0 = p[0];
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    int need;
    uint32_t minimum;
    // Lead bytes 0xC0 and 0xC1 could only start overlong forms, and 0xF5 and up would exceed
    // U+10FFFF, so both fall to the else branch.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 2, cp = b0 & 0x1F, minimum = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 3, cp = b0 & 0x0F, minimum = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 4, cp = b0 & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (avail < static_cast<size_t>(need))
        return 0;
    for (int i = 1; i < need; ++i) {
        // E2 82 AC goes 0x2, then 0x82, then 0x20AC, which is at least 0x800, so 3 bytes are
        // taken.
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    // The minimum rejects overlongs: E0 80 80 decodes to 0, below 0x800.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return need;
}

void AppendUtf16(std::u16string& out, uint32_t cp)
{
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        // U+1F600 becomes 0xF600, giving 0xD83D and then 0xDE00.
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

bool Utf8ToUtf16(const char* text, size_t length, bool strict, std::u16string& out)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    size_t i = 0;
    while (i < length) {
        uint32_t cp;
        int n = DecodeUtf8(p + i, length - i, cp);
        // Lenient mode emits one U+FFFD per bad byte and resumes at the next; a cut-off E2 82
        // gives two.
        if (n == 0) {
            if (strict)
                return false;
            out.push_back(kReplacement);
            i += 1;
            continue;
        }
        AppendUtf16(out, cp);
        i += n;
    }
    return true;
}

void AppendUtf8(std::string& out, uint32_t cp)
{
    // Callers pass only scalar values up to U+10FFFF, so the four-byte form is the last.
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Lone surrogates become U+FFFD, or fail when strict.
bool Utf16ToUtf8(const char16_t* text, size_t length, bool strict, std::string& out)
{
    for (size_t i = 0; i < length; ++i) {
        uint32_t u = text[i];
        // A high surrogate directly followed by a low one combines into one supplementary
        // character.
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            if (strict)
                return false;
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, u);
        }
    }
    return true;
}

// One iconv descriptor per thread and direction: descriptors carry shift state.
struct IconvHandle {
    iconv_t cd;
    IconvHandle(const char* to, const char* from) : cd(iconv_open(to, from)) {}
    ~IconvHandle()
    {
        if (cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd);
    }
    bool ok() const { return cd != reinterpret_cast<iconv_t>(-1); }
};

// Converts one run with iconv; an unconvertible input unit of `unit` bytes is skipped and
// `onInvalid` is called so that the caller can put its substitute in place.
template <typename OutString, typename OnInvalid>
bool IconvRun(IconvHandle& h, const char* in, size_t inBytes, size_t unit, OutString& out, OnInvalid onInvalid)
{
    if (!h.ok())
        return false;
    // Resets the descriptor's shift state left over from an earlier run on this thread.
    iconv(h.cd, nullptr, nullptr, nullptr, nullptr);
    char buffer[1024];
    char* src = const_cast<char*>(in);
    size_t left = inBytes;
    while (left > 0) {
        char* dst = buffer;
        size_t room = sizeof(buffer);
        size_t r = iconv(h.cd, &src, &left, &dst, &room);
        // Whatever was converted before a stop is kept, counted in output characters rather than
        // bytes.
        out.append(reinterpret_cast<typename OutString::const_pointer>(buffer),
                   (dst - buffer) / sizeof(typename OutString::value_type));
        if (r == static_cast<size_t>(-1)) {
            if (errno == E2BIG)
                continue;
            // EILSEQ or EINVAL: one bad unit (a surrogate pair counts as one for UTF-16).
            size_t skip = unit;
            if (unit == 2 && left >= 4) {
                uint16_t u;
                std::memcpy(&u, src, 2);
                if (u >= 0xD800 && u < 0xDC00)
                    skip = 4;
            }
            // Clamped so that a truncated tail (EINVAL) cannot push left below zero.
            if (skip > left)
                skip = left;
            // The callback appends the caller's substitute, or returns false to abort the whole
            // run.
            if (!onInvalid())
                return false;
            src += skip;
            left -= skip;
        }
    }
    return true;
}

template <typename CharT>
int CopyOut(const std::basic_string<CharT>& result, CharT* out, int outSize)
{
    // An outSize of 0 asks for the needed length, in output characters.
    if (outSize == 0)
        return static_cast<int>(result.size());
    if (result.size() > static_cast<size_t>(outSize))
        return 0;  // ERROR_INSUFFICIENT_BUFFER
    std::memcpy(out, result.data(), result.size() * sizeof(CharT));
    return static_cast<int>(result.size());
}

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int length, LPWSTR out, int outSize)
{
    if (text == nullptr || length == 0 || length < -1 || outSize < 0 || (outSize > 0 && out == nullptr))
        return 0;
    // With length -1 the terminator is converted too, so it is counted in the result.
    size_t bytes = length == -1 ? std::strlen(text) + 1 : static_cast<size_t>(length);
    bool strict = (flags & MB_ERR_INVALID_CHARS) != 0;
    std::u16string result;
    if (IsUtf8CodePage(codePage)) {
        if (!Utf8ToUtf16(text, bytes, strict, result))
            return 0;
    } else if (codePage == CP_GBK) {
        thread_local IconvHandle h("UTF-16LE", "CP936");
        // Each byte iconv cannot convert is skipped and replaced by one U+FFFD.
        bool ok = IconvRun(h, text, bytes, 1, result, [&] {
            if (strict)
                return false;
            result.push_back(kReplacement);
            return true;
        });
        if (!ok)
            return 0;
    } else {
        return 0;
    }
    return CopyOut(result, out, outSize);
}

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR text, int length, LPSTR out, int outSize,
                        LPCSTR defaultChar, LPBOOL usedDefaultChar)
{
    if (text == nullptr || length == 0 || length < -1 || outSize < 0 || (outSize > 0 && out == nullptr))
        return 0;
    size_t units = 0;
    // As with narrow text, -1 counts the terminator in.
    if (length == -1) {
        while (text[units] != 0)
            ++units;
        ++units;
    } else {
        units = static_cast<size_t>(length);
    }
    std::string result;
    // Cleared first, so it is FALSE unless a substitute is actually used.
    if (usedDefaultChar != nullptr)
        *usedDefaultChar = FALSE;
    if (IsUtf8CodePage(codePage)) {
        // As on Windows, the default-character arguments must be null for UTF-8.
        if (defaultChar != nullptr || usedDefaultChar != nullptr)
            return 0;
        if (!Utf16ToUtf8(text, units, (flags & WC_ERR_INVALID_CHARS) != 0, result))
            return 0;
    } else if (codePage == CP_GBK) {
        thread_local IconvHandle h("CP936", "UTF-16LE");
        // The whole default string is appended once per unconvertible unit or surrogate pair.
        const char* substitute = defaultChar != nullptr ? defaultChar : "?";
        // The input is given as bytes, two per UTF-16 unit.
        bool ok = IconvRun(h, reinterpret_cast<const char*>(text), units * 2, 2, result, [&] {
            result.append(substitute);
            if (usedDefaultChar != nullptr)
                *usedDefaultChar = TRUE;
            return true;
        });
        if (!ok)
            return 0;
    } else {
        return 0;
    }
    return CopyOut(result, out, outSize);
}

/*
 * Converts text between UTF-8 and UTF-16 or UTF-32, one code point at a time. Each encoding has a
 * decoder and an encoder with the conv_type signatures. init_conv_type picks a pair, and
 * conv_chars loops decode-then-encode until the input ends or a call fails. The typed wrappers
 * turn unit counts into byte counts for conv_chars, and turn its byte result back into destination
 * units. A failure stops the loop and keeps what was already written.
 */
#include "foundation/UnicodeConv.h"

#include <climits>
#include <cstdint>

namespace {

const int kInvalid = -1;
const int kShort = -2;

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Strict: overlong forms, encoded surrogates and values above 0x10FFFF are invalid. Missing
// bytes are reported before the following bytes are looked at.
int DecodeUtf8(int* cp, const unsigned char* s, int available)
{
    unsigned char b0 = s[0];
    if (b0 < 0x80) {
        *cp = b0;
        return 1;
    }
    // Bytes 0x80 to 0xBF only continue a sequence, and 0xC0 and 0xC1 could only start overlong
    // two-byte forms, so none of them may lead.
    if (b0 < 0xC2)
        return kInvalid;
    if (b0 < 0xE0) {
        if (available < 2)
            return kShort;
        if (!IsContinuation(s[1]))
            return kInvalid;
        *cp = (b0 & 0x1F) << 6 | (s[1] & 0x3F);
        return 2;
    }
    if (b0 < 0xF0) {
        if (available < 3)
            return kShort;
        if (!IsContinuation(s[1]) || !IsContinuation(s[2]))
            return kInvalid;
        // E0 with a second byte below 0xA0 would encode a value under 0x800; ED with 0xA0 or more
        // would encode a surrogate. Example: E2 82 AC gives 0x2000 | 0x80 | 0x2C = 0x20AC.
        if ((b0 == 0xE0 && s[1] < 0xA0) || (b0 == 0xED && s[1] >= 0xA0))
            return kInvalid;
        *cp = (b0 & 0x0F) << 12 | (s[1] & 0x3F) << 6 | (s[2] & 0x3F);
        return 3;
    }
    if (b0 < 0xF8) {
        if (available < 4)
            return kShort;
        if (!IsContinuation(s[1]) || !IsContinuation(s[2]) || !IsContinuation(s[3]))
            return kInvalid;
        // F0 below 0x90 is overlong (under 0x10000); F4 with 0x90 or more, and leads F5 to F7,
        // exceed 0x10FFFF.
        if ((b0 == 0xF0 && s[1] < 0x90) || (b0 == 0xF4 && s[1] >= 0x90) || b0 > 0xF4)
            return kInvalid;
        *cp = (b0 & 0x07) << 18 | (s[1] & 0x3F) << 12 | (s[2] & 0x3F) << 6 | (s[3] & 0x3F);
        return 4;
    }
    return kInvalid;
}

int EncodeUtf8(unsigned char* d, int code_point, int room)
{
    // The unsigned cast turns negative code points into values above 0x10FFFF, so they fall into
    // the invalid case.
    uint32_t c = static_cast<uint32_t>(code_point);
    int length;
    if (c < 0x80)
        length = 1;
    else if (c < 0x800)
        length = 2;
    else if (c < 0x10000)
        length = (c >= 0xD800 && c <= 0xDFFF) ? kInvalid : 3;
    else
        length = c <= 0x10FFFF ? 4 : kInvalid;
    if (length < 0)
        return length;
    // The length is settled before room is checked, so a character that does not fit is never
    // written in part.
    if (room < length)
        return kShort;
    switch (length) {
    case 1:
        d[0] = static_cast<unsigned char>(c);
        break;
    case 2:
        d[0] = static_cast<unsigned char>(0xC0 | c >> 6);
        d[1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        break;
    case 3:
        d[0] = static_cast<unsigned char>(0xE0 | c >> 12);
        d[1] = static_cast<unsigned char>(0x80 | (c >> 6 & 0x3F));
        d[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        break;
    default:
        d[0] = static_cast<unsigned char>(0xF0 | c >> 18);
        d[1] = static_cast<unsigned char>(0x80 | (c >> 12 & 0x3F));
        d[2] = static_cast<unsigned char>(0x80 | (c >> 6 & 0x3F));
        d[3] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        break;
    }
    return length;
}

template <bool Little>
uint32_t ReadUnit16(const unsigned char* s)
{
    return Little ? (s[0] | s[1] << 8) : (s[0] << 8 | s[1]);
}

template <bool Little>
void WriteUnit16(unsigned char* d, uint32_t u)
{
    d[Little ? 0 : 1] = static_cast<unsigned char>(u);
    d[Little ? 1 : 0] = static_cast<unsigned char>(u >> 8);
}

template <bool Little>
int DecodeUtf16(int* cp, const unsigned char* s, int available)
{
    if (available < 2)
        return kShort;
    uint32_t u = ReadUnit16<Little>(s);
    // In D800 to DFFF only a high surrogate (below DC00) may start a pair.
    if (u < 0xD800 || u >= 0xE000) {
        *cp = static_cast<int>(u);
        return 2;
    }
    if (u >= 0xDC00)
        return kInvalid;
    if (available < 4)
        return kShort;
    uint32_t l = ReadUnit16<Little>(s + 2);
    // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    if (l < 0xDC00 || l > 0xDFFF)
        return kInvalid;
    *cp = static_cast<int>(0x10000 + ((u - 0xD800) << 10) + (l - 0xDC00));
    return 4;
}

template <bool Little>
int EncodeUtf16(unsigned char* d, int code_point, int room)
{
    uint32_t c = static_cast<uint32_t>(code_point);
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        return kInvalid;
    if (c < 0x10000) {
        if (room < 2)
            return kShort;
        WriteUnit16<Little>(d, c);
        return 2;
    }
    if (room < 4)
        return kShort;
    // Puts the top ten bits of c - 0x10000 in the high unit and the low ten bits in the low unit,
    // reversing the decoder.
    WriteUnit16<Little>(d, 0xD800 + ((c - 0x10000) >> 10));
    WriteUnit16<Little>(d + 2, 0xDC00 + (c & 0x3FF));
    return 4;
}

template <bool Little>
int DecodeUtf32(int* cp, const unsigned char* s, int available)
{
    if (available < 4)
        return kShort;
    // No range check is made here: the UTF-8 and UTF-16 encoders reject out-of-range values. The
    // top byte is widened first so the 24-bit shift cannot reach int's sign bit.
    uint32_t v = Little ? (s[0] | s[1] << 8 | s[2] << 16 | uint32_t(s[3]) << 24)
                        : (uint32_t(s[0]) << 24 | s[1] << 16 | s[2] << 8 | s[3]);
    *cp = static_cast<int>(v);
    return 4;
}

template <bool Little>
int EncodeUtf32(unsigned char* d, int code_point, int room)
{
    if (room < 4)
        return kShort;
    uint32_t v = static_cast<uint32_t>(code_point);
    for (int i = 0; i < 4; ++i)
        d[Little ? i : 3 - i] = static_cast<unsigned char>(v >> (8 * i));
    return 4;
}

typedef int (*Decoder)(int*, const unsigned char*, int);
typedef int (*Encoder)(unsigned char*, int, int);

// The byte order is known at compile time, so the native coders are constant-initialised and
// ready before any static constructor of the library or of a host can call a converter.
const bool is_little_endian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
const Decoder g_decodeUtf16 = is_little_endian ? DecodeUtf16<true> : DecodeUtf16<false>;
const Encoder g_encodeUtf16 = is_little_endian ? EncodeUtf16<true> : EncodeUtf16<false>;
const Decoder g_decodeUtf32 = is_little_endian ? DecodeUtf32<true> : DecodeUtf32<false>;
const Encoder g_encodeUtf32 = is_little_endian ? EncodeUtf32<true> : EncodeUtf32<false>;

const int kFromUtf16 = 44;
const int kFromUtf32 = 45;
const int kToUtf32 = 45;
const int kToUtf8 = 65001;

// Unit counts become byte counts; a room such as INT_MAX ("plenty") saturates instead of
// overflowing.
int ToBytes(int count, int unit_size) { return count > INT_MAX / unit_size ? INT_MAX : count * unit_size; }

template <typename Unit>
int LengthToTerminator(const Unit* src)
{
    int n = 0;
    // Stops at INT_MAX so the count still fits an int.
    while (src[n] != 0 && n < INT_MAX)
        ++n;
    return n;
}

template <typename From, typename To>
int Convert(int from, int to, const From* src, int count, To* dst, int size)
{
    if (src == nullptr)
        return -1;
    // The measured length stops before the terminator. An empty source reaches conv_chars as zero
    // bytes and returns -1.
    if (count < 0)
        count = LengthToTerminator(src);
    conv_type converter;
    init_conv_type(&converter, from, to);
    int bytes = conv_chars(&converter, src, ToBytes(count, sizeof(From)), dst, ToBytes(size, sizeof(To)));
    // Encoders write whole units, so the division is exact; 0 and -1 pass through.
    return bytes > 0 ? bytes / static_cast<int>(sizeof(To)) : bytes;
}

}  // namespace

extern "C" {

int conv_chars(const conv_type* obj, const void* src, int src_len, void* dst, int size)
{
    if (src == nullptr || src_len < 1)
        return -1;
    const unsigned char* in = static_cast<const unsigned char*>(src);
    unsigned char* out = static_cast<unsigned char*>(dst);
    // When measuring, each character is encoded into scratch and discarded; 24 bytes exceed any
    // encoder's output.
    unsigned char scratch[24];
    int taken = 0;
    int written = 0;
    while (taken < src_len) {
        int cp = 0;
        // taken and written advance only after both calls succeed, and a failing encoder writes
        // nothing, so the output never ends in a partial character.
        int read = obj->decode(&cp, in + taken, src_len - taken);
        if (read <= 0)
            break;
        int put = out != nullptr ? obj->encode(out + written, cp, size - written)
                                 : obj->encode(scratch, cp, sizeof(scratch));
        if (put < 0)
            break;
        taken += read;
        written += put;
    }
    return written;
}

int conv_utf16_to_utf8(const char16_t* src, int count, char* dst, int size)
{
    return Convert(kFromUtf16, kToUtf8, src, count, dst, size);
}

int conv_utf8_to_utf16(const char* src, int len, char16_t* dst, int size)
{
    // 0 for both selects the UTF-8 decoder and the UTF-16 encoder.
    return Convert(0, 0, src, len, dst, size);
}

int conv_unicode_to_utf8(const int* src, int count, char* dst, int size)
{
    return Convert(kFromUtf32, kToUtf8, src, count, dst, size);
}

int conv_utf8_to_unicode(const char* src, int len, int* dst, int size)
{
    return Convert(0, kToUtf32, src, len, dst, size);
}

void init_conv_type(conv_type* obj, int from, int to)
{
    obj->decode = from == kFromUtf16 ? g_decodeUtf16 : from == kFromUtf32 ? g_decodeUtf32 : DecodeUtf8;
    obj->encode = to == kToUtf32 ? g_encodeUtf32 : to == kToUtf8 ? EncodeUtf8 : g_encodeUtf16;
}

}  // extern "C"

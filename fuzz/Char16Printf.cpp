// The 16-bit printf engine with fuzzed formats. The target cuts the format into pieces of one
// conversion each and passes every piece the one argument it takes, so any format is safe;
// widths and precisions are capped, as an unbounded field only costs time.
#include "foundation/Char16Printf.h"
#include "fuzz/FuzzCheck.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

enum class Argument { None, Int, LongLong, Double, String, Pointer };

bool IsDigit(char16_t c)
{
    return c >= '0' && c <= '9';
}

// Copies a width or precision: a '*' becomes the given number, a run of digits keeps three.
void CopyNumber(const std::u16string& format, size_t& i, std::u16string& piece, const char16_t* star)
{
    if (i < format.size() && format[i] == '*') {
        piece += star;
        ++i;
        return;
    }
    size_t kept = 0;
    for (; i < format.size() && IsDigit(format[i]); ++i) {
        if (kept++ < 3)
            piece.push_back(format[i]);
    }
}

// Reads one conversion starting after its '%' with the engine's grammar; a '*' becomes a
// fixed number, so that the only argument is the conversion's own.
Argument ReadConversion(const std::u16string& format, size_t& i, std::u16string& piece)
{
    while (i < format.size() && std::u16string(u"0-+ #").find(format[i]) != std::u16string::npos)
        piece.push_back(format[i++]);
    CopyNumber(format, i, piece, u"12");
    if (i < format.size() && format[i] == '.') {
        piece.push_back(format[i++]);
        CopyNumber(format, i, piece, u"7");
    }
    bool wide = false;
    if (i < format.size() && (format[i] == 'h' || format[i] == 'l')) {
        char16_t letter = format[i];
        piece.push_back(format[i++]);
        if (i < format.size() && format[i] == letter) {
            piece.push_back(format[i++]);
            wide = letter == 'l';
        }
    } else if (i < format.size() && (format[i] == 'j' || format[i] == 'z' || format[i] == 't')) {
        piece.push_back(format[i++]);
        wide = true;
    }
    if (i == format.size())
        return Argument::None;
    char16_t conversion = format[i++];
    piece.push_back(conversion);
    switch (conversion) {
    case 'd':
    case 'i':
    case 'u':
    case 'x':
    case 'X':
    case 'o':
    case 'b':
        return wide ? Argument::LongLong : Argument::Int;
    case 'c':
        return Argument::Int;
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
        return Argument::Double;
    case 's':
        return Argument::String;
    case 'p':
        return Argument::Pointer;
    default:
        return Argument::None;
    }
}

struct Count {
    size_t calls = 0;
};

void CountCharacter(char16_t, void* arg)
{
    ++static_cast<Count*>(arg)->calls;
}

// Prints one piece into a buffer of the given size and through the callback, and checks that
// both agree on the length and that the buffer is terminated where it should be.
template <typename Value> void PrintPiece(const std::u16string& piece, size_t room, Value value)
{
    std::vector<char16_t> buffer(room + 1, u'\xFFFF');
    int length = snprintf_char16(room > 0 ? buffer.data() : nullptr, room, piece.c_str(), value);
    FUZZ_CHECK(length >= 0);
    if (room > 0) {
        size_t end = static_cast<size_t>(length) < room ? static_cast<size_t>(length) : room - 1;
        FUZZ_CHECK(buffer[end] == 0);
    }
    FUZZ_CHECK(buffer[room] == u'\xFFFF');
    Count count;
    int counted = fctprintf_char16(CountCharacter, &count, piece.c_str(), value);
    FUZZ_CHECK(counted == length);
    FUZZ_CHECK(count.calls <= static_cast<size_t>(length));
}

void PrintPiece(const std::u16string& piece, size_t room, Argument argument, uint64_t bits, const char16_t* text)
{
    double real;
    static_assert(sizeof(real) == sizeof(bits), "");
    __builtin_memcpy(&real, &bits, sizeof(real));
    switch (argument) {
    case Argument::None:
        return PrintPiece(piece, room, 0);
    case Argument::Int:
        return PrintPiece(piece, room, static_cast<int>(bits));
    case Argument::LongLong:
        return PrintPiece(piece, room, static_cast<long long>(bits));
    case Argument::Double:
        return PrintPiece(piece, room, real);
    case Argument::String:
        return PrintPiece(piece, room, (bits & 1) ? text : nullptr);
    case Argument::Pointer:
        return PrintPiece(piece, room, reinterpret_cast<void*>(bits));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Byte 0: the output room; bytes 1-8: the argument bits; the rest: the format, one byte
    // per character except that 0xFF takes the next two as a 16-bit unit.
    if (size < 9)
        return 0;
    size_t room = data[0] % 48;
    uint64_t bits = 0;
    for (int i = 1; i <= 8; ++i)
        bits = bits << 8 | data[i];
    std::u16string format;
    for (size_t i = 9; i < size; ++i) {
        if (data[i] == 0xFF && i + 2 < size) {
            format.push_back(static_cast<char16_t>(data[i + 1] | data[i + 2] << 8));
            i += 2;
        } else {
            format.push_back(data[i]);
        }
    }
    size_t zero = format.find(u'\0');
    if (zero != std::u16string::npos)
        format.resize(zero);
    const char16_t text[] = u"t\u00e9xt\U0001F600";

    std::u16string piece;
    for (size_t i = 0; i < format.size();) {
        if (format[i] != '%') {
            piece.push_back(format[i++]);
            continue;
        }
        piece.push_back(format[i++]);
        Argument argument = ReadConversion(format, i, piece);
        PrintPiece(piece, room, argument, bits, text);
        piece.clear();
        bits = bits * 6364136223846793005ull + 1442695040888963407ull;
    }
    if (!piece.empty())
        PrintPiece(piece, room, Argument::None, bits, text);
    return 0;
}

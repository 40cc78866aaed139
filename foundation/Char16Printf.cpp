/*
 * Formats printf-style UTF-16 text. Format walks the format string, parses each conversion's
 * flags, width, precision and length, and hands the argument to an integer, fixed-point, exponent,
 * character or string writer. Every writer emits units through an Output, which pairs a per-unit
 * callback with a running index. The index keeps growing past the target's size, so the returned
 * count is the full length even when only part of the text is stored. Numbers are built lowest
 * unit first in a 32-unit ReversedUnits and then emitted in reverse, with width padding. The
 * exported functions differ only in the callback and target they pass: a buffer, a user function,
 * or a FILE stream reached through FunctionOutput.
 */
#include "foundation/Char16Printf.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cstdint>
#include <cstring>

// Index
// [SECTION] Outputs: where formatted characters go
// [SECTION] Numbers: integers, fixed point and exponent form
// [SECTION] Formatting loop
// [SECTION] Exported functions

namespace {

// Conversion flags, set while a conversion is parsed.
enum : unsigned {
    kZeroPad = 0x1,
    kLeft = 0x2,
    kPlus = 0x4,
    kSpace = 0x8,
    kHash = 0x10,
    kUpper = 0x20,
    kChar = 0x40,
    kShort = 0x80,
    // Set by 'l', but only kLongLong selects a 64-bit argument, so %ld reads an int.
    kLong = 0x100,
    kLongLong = 0x200,
    // Set whenever a '.' appears, even with no digits after it, so precision 0 can be told apart
    // from no precision.
    kPrecision = 0x400,
    // Set for %g and %G: OutputExponent then chooses between the fixed and exponent forms.
    kAdaptExponent = 0x800,
};

// [SECTION] Outputs: where formatted characters go

typedef void (*OutputFunction)(char16_t character, void* target, size_t index, size_t size);

// Stores only inside the buffer. Calls past size still happen and are ignored, so counting goes
// on.
void BufferOutput(char16_t character, void* target, size_t index, size_t size)
{
    if (index < size)
        static_cast<char16_t*>(target)[index] = character;
}

// Chosen by Format when the target is null: every unit is counted and dropped.
void NullOutput(char16_t, void*, size_t, size_t) {}

struct FunctionTarget {
    void (*function)(char16_t character, void* arg);
    void* arg;
};

// The target is a FunctionTarget. The 0 unit that Format sends at the end as a terminator is not
// passed on, so the user function sees only text.
void FunctionOutput(char16_t character, void* target, size_t, size_t)
{
    FunctionTarget* call = static_cast<FunctionTarget*>(target);
    if (character != 0)
        call->function(character, call->arg);
}

// Serves as the FunctionTarget function for vfwprintf_char16, with the FILE as arg; each unit goes
// out as sizeof(char16_t) raw bytes.
void StreamOutput(char16_t character, void* stream)
{
    if (stream != nullptr)
        std::fwrite(&character, sizeof(character), 1, static_cast<FILE*>(stream));
}

// index counts every unit produced, stored or not. size is the target's capacity in units and is
// read only by BufferOutput and Repeat.
struct Output {
    OutputFunction function;
    void* target;
    size_t size;
    size_t index;

    void Put(char16_t character) { function(character, target, index++, size); }
    // Puts a unit `count` times (padding). Past a buffer's end the units are only counted: a
    // width of 2^31 would otherwise be written into nowhere a unit at a time.
    void Repeat(char16_t character, size_t count)
    {
        size_t written = count;
        if (function == BufferOutput)
            written = index < size ? std::min(count, size - index) : 0;
        else if (function == NullOutput)
            written = 0;
        for (size_t i = 0; i < written; ++i)
            Put(character);
        // Units that were not written are still added to index. For example, 10 spaces with 3
        // units of room left write 3 and add 7.
        index += count - written;
    }
};

// [SECTION] Numbers: integers, fixed point and exponent form

// A number's units are built lowest first; nothing beyond this room is produced for one
// number, sign, prefix and padding included.
const size_t kNumberRoom = 32;
// Magnitudes above this go to exponent form, which keeps the whole part within a 32-bit long for
// the cast in OutputFixed.
const double kFloatLimit = 1e9;
const unsigned kDefaultPrecision = 6;
// Decimals are carried in an unsigned long and scaled by kPowersOf10, so at most 9 are computed;
// the table has one entry for each count from 0 to 9.
const unsigned kMaxDecimals = 9;
const double kPowersOf10[kMaxDecimals + 1] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

// Holds one number's units, lowest first. Any add beyond kNumberRoom is dropped without notice, so
// an overlong field loses its highest units.
struct ReversedUnits {
    char16_t units[kNumberRoom];
    size_t length = 0;

    bool Full() const { return length == kNumberRoom; }
    void Add(char16_t unit)
    {
        if (!Full())
            units[length++] = unit;
    }
    // Fills with unit until length reaches to, capped at the room.
    void PadWith(char16_t unit, size_t to)
    {
        while (length < to && !Full())
            units[length++] = unit;
    }
    // Called last, so the sign comes first once the units are reversed; the plus flag wins over
    // space.
    void AddSign(bool negative, unsigned flags)
    {
        if (negative)
            Add('-');
        else if (flags & kPlus)
            Add('+');
        else if (flags & kSpace)
            Add(' ');
    }
};

// Spaces before unless left-aligned or zero-padded, the units last to first, then spaces
// after when left-aligned.
void OutputReversed(Output& out, const char16_t* units, size_t length, unsigned width, unsigned flags)
{
    // Zero-padded numbers get their fill from the caller as '0' units, so no spaces go before
    // them.
    if (!(flags & (kLeft | kZeroPad)) && length < width)
        out.Repeat(' ', width - length);
    for (size_t i = length; i > 0; --i)
        out.Put(units[i - 1]);
    if ((flags & kLeft) && length < width)
        out.Repeat(' ', width - length);
}

void OutputReversed(Output& out, const ReversedUnits& number, unsigned width, unsigned flags)
{
    OutputReversed(out, number.units, number.length, width, flags);
}

// Renders value, a magnitude whose sign comes separately in negative, in base 2 to 16 with C
// printf rules for precision, width, zero padding and the # prefix.
void OutputInteger(Output& out, uint64_t value, bool negative, unsigned base, unsigned precision, unsigned width,
                   unsigned flags)
{
    ReversedUnits number;
    // As in C, zero gets no 0x or 0 prefix.
    if (value == 0)
        flags &= ~kHash;
    // An explicit precision with a zero value prints no digits at all, so %.0d of 0 prints only
    // its padding.
    if (!(flags & kPrecision) || value != 0) {
        char16_t letter = (flags & kUpper) ? 'A' : 'a';
        do {
            unsigned digit = static_cast<unsigned>(value % base);
            number.Add(static_cast<char16_t>(digit < 10 ? '0' + digit : letter + digit - 10));
            value /= base;
        } while (value != 0 && !number.Full());
    }
    size_t significant = number.length;
    // The precision is a minimum digit count, left-aligned or not.
    number.PadWith('0', precision);
    if (!(flags & kLeft) && (flags & kZeroPad)) {
        // A sign unit will be added, so the zeros fill one unit less. For example, %+05d of 42
        // pads to 4 units and prints +0042.
        if (width != 0 && (negative || (flags & (kPlus | kSpace))))
            --width;
        number.PadWith('0', width);
    }
    if (flags & kHash) {
        // When zeros filled the width, the prefix takes their place; digits are never given up.
        if (!(flags & kPrecision) && number.length == width && number.length > significant) {
            --number.length;
            if (base == 16 && number.length > significant)
                --number.length;
        }
        if (base == 16)
            number.Add((flags & kUpper) ? 'X' : 'x');
        else if (base == 2)
            number.Add('b');
        // For octal this leading 0 is the whole prefix; once reversed it sits before the 'x' or
        // 'b'.
        number.Add('0');
    }
    number.AddSign(negative, flags);
    OutputReversed(out, number, width, flags);
}

// Declared ahead because the fixed and exponent forms hand off to each other: large values go from
// fixed to exponent, and special values go back.
void OutputExponent(Output& out, double value, unsigned precision, unsigned width, unsigned flags);

// Prints value with precision decimals (6 by default) in plain fixed notation; magnitudes above
// kFloatLimit are passed to OutputExponent instead.
void OutputFixed(Output& out, double value, unsigned precision, unsigned width, unsigned flags)
{
    // The special values are stored reversed, as a number's units are.
    if (value != value)
        return OutputReversed(out, u"nan", 3, width, flags);
    // Below -DBL_MAX only negative infinity is left. The plus flag affects only positive infinity,
    // and "nan" reads the same either way.
    if (value < -DBL_MAX)
        return OutputReversed(out, u"fni-", 4, width, flags);
    if (value > DBL_MAX)
        return OutputReversed(out, (flags & kPlus) ? u"fni+" : u"fni", (flags & kPlus) ? 4 : 3, width, flags);
    if (value > kFloatLimit || value < -kFloatLimit)
        return OutputExponent(out, value, precision, width, flags);

    ReversedUnits number;
    bool negative = value < 0;
    if (negative)
        value = -value;
    if (!(flags & kPrecision))
        precision = kDefaultPrecision;
    // Decimals past the ninth are printed as zeros (as many as the number's room holds).
    if (precision > kMaxDecimals) {
        // The extra zeros are added first, so once reversed they come last, after the nine
        // computed decimals.
        number.PadWith('0', std::min<size_t>(precision - kMaxDecimals, kNumberRoom));
        precision = kMaxDecimals;
    }

    // Pass 1: split into the whole part and the decimals, rounding half to even on the
    // decimals' last digit.
    long whole = static_cast<long>(value);
    // The fraction scaled to an integer of precision digits. For example, 3.14159 at precision 2
    // gives whole 3, scaled about 14.159, decimals 14 and rest about 0.159.
    double scaled = (value - whole) * kPowersOf10[precision];
    unsigned long decimals = static_cast<unsigned long>(scaled);
    double rest = scaled - decimals;
    if (rest > 0.5 || (rest == 0.5 && (decimals == 0 || (decimals & 1)))) {
        ++decimals;
        // Without decimals an exact half is left to the whole part's own rounding below.
        if (decimals >= kPowersOf10[precision] && (rest > 0.5 || precision > 0)) {
            decimals = 0;
            ++whole;
        }
    }

    // Pass 2: the units, lowest first.
    if (precision == 0) {
        // Half-even rounding of the whole part: 2.5 gives 2 and 3.5 gives 4. A value like 2.6 was
        // already carried to 3 above, so rest is negative here and nothing changes.
        rest = value - whole;
        if (!(rest < 0.5) && (whole & 1))
            ++whole;
    } else {
        unsigned produced = 0;
        do {
            number.Add(static_cast<char16_t>('0' + decimals % 10));
            decimals /= 10;
            ++produced;
        } while (decimals != 0);
        // Leading zeros of the decimals: decimals 5 at precision 3 becomes .005.
        for (; produced < precision; ++produced)
            number.Add('0');
        number.Add('.');
    }
    do {
        number.Add(static_cast<char16_t>('0' + whole % 10));
        whole /= 10;
    } while (whole != 0);

    if (!(flags & kLeft) && (flags & kZeroPad)) {
        // The same sign allowance as in OutputInteger.
        if (width != 0 && (negative || (flags & (kPlus | kSpace))))
            --width;
        number.PadWith('0', width);
    }
    number.AddSign(negative, flags);
    OutputReversed(out, number, width, flags);
}

// Estimates the decimal exponent of a positive finite value from its binary exponent and
// mantissa, and forms the matching power of ten without pow().
void DecimalExponent(double value, int& exponent, double& power)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    // The unbiased binary exponent. The next line rebuilds the mantissa with exponent 0, a value
    // in [1, 2).
    int binary = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
    bits = (bits & ((1ULL << 52) - 1)) | (1023ULL << 52);
    double mantissa;
    std::memcpy(&mantissa, &bits, sizeof(mantissa));
    // log10 of the value, taken as binary times log10(2) plus a first-order estimate of
    // log10(mantissa) around 1.5; the cast truncates toward zero.
    exponent = static_cast<int>(0.1760912590558 + binary * 0.301029995663981 + (mantissa - 1.5) * 0.289529654602168);

    // 10^exponent is built as 2^k times e^z: k is the nearest integer to exponent times log2(10),
    // and z is the leftover in natural-log units. e^z comes from the continued fraction below.
    int k = static_cast<int>(exponent * 3.321928094887362 + 0.5);
    double z = exponent * 2.302585092994046 - k * 0.6931471805599453;
    double z2 = z * z;
    // 2^k, formed directly from its exponent bits.
    bits = static_cast<uint64_t>(k + 1023) << 52;
    std::memcpy(&power, &bits, sizeof(power));
    power *= 1 + 2 * z / (2 - z + z2 / (6 + z2 / (10 + z2 / 14)));
    // The estimate can come out one too high; stepping down keeps power at or below value.
    if (value < power) {
        --exponent;
        power /= 10;
    }
}

// Prints a mantissa and an exponent (e or E, a sign and at least two digits). For %g it prints the
// plain fixed form instead when the value lies in [1e-4, 1e6).
void OutputExponent(Output& out, double value, unsigned precision, unsigned width, unsigned flags)
{
    // NaN and the infinities print exactly as in fixed form.
    if (value != value || value < -DBL_MAX || value > DBL_MAX)
        return OutputFixed(out, value, precision, width, flags);
    bool negative = value < 0;
    if (negative)
        value = -value;
    // Zero has no binary exponent to estimate from; it prints as e+00.
    int exponent = 0;
    double power = 1;
    if (value != 0)
        DecimalExponent(value, exponent, power);

    bool with_exponent = true;
    if (!(flags & kPrecision))
        precision = kDefaultPrecision;
    if (flags & kAdaptExponent) {
        if (value >= 1e-4 && value < 1e6) {
            // Precision counts significant digits here, so the decimals are the digits left after
            // the whole part. For example, 123.456 at precision 6 with exponent 2 keeps 3
            // decimals.
            long long significant = static_cast<long long>(precision) - exponent - 1;
            precision = significant > 0 ? static_cast<unsigned>(significant) : 0;
            flags |= kPrecision;
            with_exponent = false;
        } else if (precision > 0 && (flags & kPrecision)) {
            // An explicit precision counts significant digits, and one of them is the digit before
            // the point.
            --precision;
        }
    }
    // The estimated power can lie a hair above a power of ten (1e10 would print as
    // 10.000000e+09); a mantissa that rounds up to 10 moves to the next exponent.
    unsigned decimals = precision < kMaxDecimals ? precision : kMaxDecimals;
    // The threshold at which the mantissa rounds to 10 at the printed decimals, for example
    // 9.9999995 at six decimals.
    if (with_exponent && value / power >= 10 - 0.5 / kPowersOf10[decimals]) {
        ++exponent;
        power *= 10;
    }
    // Room for the e, the sign and two exponent digits, or three digits from e±100 on; 0 means
    // fixed form only.
    unsigned field = !with_exponent ? 0 : (exponent > -100 && exponent < 100) ? 4 : 5;

    unsigned fixed_width = width > field ? width - field : 0;
    // When left-aligned, the mantissa is printed unpadded and the whole field gets trailing spaces
    // afterwards.
    if ((flags & kLeft) && field != 0)
        fixed_width = 0;
    if (field != 0)
        value /= power;
    // The start index lets the trailing padding measure the mantissa and the exponent together.
    size_t start = out.index;
    OutputFixed(out, negative ? -value : value, precision, fixed_width, flags & ~kAdaptExponent);
    if (field != 0) {
        out.Put((flags & kUpper) ? 'E' : 'e');
        unsigned magnitude = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
        // A width of field - 1, less one for the forced sign, gives at least two digits: exponent
        // -5 prints -05 and 123 prints +123.
        OutputInteger(out, magnitude, exponent < 0, 10, 0, field - 1, kZeroPad | kPlus);
        if ((flags & kLeft) && out.index - start < width)
            out.Repeat(' ', width - (out.index - start));
    }
}

// [SECTION] Formatting loop

bool IsDigit(char16_t c) { return c >= '0' && c <= '9'; }

// Reads decimal digits and leaves format on the first non-digit; with no digits it returns 0.
unsigned ParseUnsigned(const char16_t*& format)
{
    unsigned value = 0;
    while (IsDigit(*format))
        value = value * 10 + (*format++ - '0');
    return value;
}

// Flags may repeat and come in any order; parsing stops at the first unit that is not a flag.
unsigned ParseFlags(const char16_t*& format)
{
    unsigned flags = 0;
    for (;; ++format) {
        switch (*format) {
        case '0': flags |= kZeroPad; break;
        case '-': flags |= kLeft; break;
        case '+': flags |= kPlus; break;
        case ' ': flags |= kSpace; break;
        case '#': flags |= kHash; break;
        default: return flags;
        }
    }
}

// hh sets kChar and kShort together; j, z and t all select 64-bit arguments.
unsigned ParseLength(const char16_t*& format)
{
    switch (*format) {
    case 'h':
        if (*++format != 'h')
            return kShort;
        ++format;
        return kChar | kShort;
    case 'l':
        if (*++format != 'l')
            return kLong;
        ++format;
        return kLong | kLongLong;
    case 'j':
    case 'z':
    case 't':
        ++format;
        return kLongLong;
    default:
        return 0;
    }
}

// kChar is checked before kShort because hh sets both.
void ConvertSigned(Output& out, va_list& args, unsigned precision, unsigned width, unsigned flags)
{
    flags &= ~kHash;
    // As in C, an explicit precision cancels zero padding.
    if (flags & kPrecision)
        flags &= ~kZeroPad;
    long long value;
    if (flags & kLongLong)
        value = va_arg(args, long long);
    else if (flags & kChar)
        value = static_cast<uint16_t>(va_arg(args, int));
    else if (flags & kShort)
        value = static_cast<int16_t>(va_arg(args, int));
    else
        value = va_arg(args, int);
    // Subtracting from unsigned 0 keeps the most negative long long in range: its magnitude, 2^63,
    // fits in uint64_t.
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    OutputInteger(out, magnitude, value < 0, 10, precision, width, flags);
}

void ConvertUnsigned(Output& out, va_list& args, char16_t conversion, unsigned precision, unsigned width,
                     unsigned flags)
{
    // x, X and any other conversion not listed use base 16.
    unsigned base = conversion == 'u' ? 10 : conversion == 'o' ? 8 : conversion == 'b' ? 2 : 16;
    if (conversion == 'X')
        flags |= kUpper;
    // Unsigned values carry no sign, so + and space are dropped.
    flags &= ~(kPlus | kSpace);
    if (conversion == 'u')
        flags &= ~kHash;
    if (flags & kPrecision)
        flags &= ~kZeroPad;
    uint64_t value;
    if (flags & kLongLong)
        value = va_arg(args, unsigned long long);
    else if (flags & (kChar | kShort))
        value = static_cast<uint16_t>(va_arg(args, unsigned));
    else
        value = va_arg(args, unsigned);
    OutputInteger(out, value, false, base, precision, width, flags);
}

// The padding to width goes before the unit, or after it when left-aligned.
void ConvertCharacter(Output& out, char16_t character, unsigned width, unsigned flags)
{
    const size_t padding = width > 1 ? width - 1 : 0;
    if (!(flags & kLeft))
        out.Repeat(' ', padding);
    out.Put(character);
    if (flags & kLeft)
        out.Repeat(' ', padding);
}

void ConvertString(Output& out, const char16_t* text, unsigned precision, unsigned width, unsigned flags)
{
    // A null string prints as the run-time libraries print it instead of being read.
    if (text == nullptr)
        text = u"(null)";
    // With a precision, at most that many units are read, so the text need not be terminated
    // within them.
    size_t limit = (flags & kPrecision) ? precision : SIZE_MAX;
    size_t length = 0;
    while (length < limit && text[length] != 0)
        ++length;
    const size_t padding = length < width ? width - length : 0;
    if (!(flags & kLeft))
        out.Repeat(' ', padding);
    for (size_t i = 0; i < length; ++i)
        out.Put(text[i]);
    if (flags & kLeft)
        out.Repeat(' ', padding);
}

// Returns the full output length. Units go through function to target and are stored only below
// size.
int Format(OutputFunction function, void* target, size_t size, const char16_t* format, va_list arguments)
{
    if (format == nullptr)
        return -1;
    // A local copy can be handed to the conversion helpers by reference.
    va_list args;
    va_copy(args, arguments);
    // A null target makes every output go through NullOutput, so nothing is written and only the
    // length is measured.
    Output out{target != nullptr ? function : NullOutput, target, size, 0};
    while (*format != 0) {
        if (*format != '%') {
            out.Put(*format++);
            continue;
        }
        ++format;
        unsigned flags = ParseFlags(format);
        unsigned width = 0;
        if (*format == '*') {
            int value = va_arg(args, int);
            if (value < 0)
                flags |= kLeft;
            // A negative width from * means left alignment at its magnitude; the unsigned negation
            // also handles INT_MIN.
            width = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
            ++format;
        } else {
            width = ParseUnsigned(format);
        }
        unsigned precision = 0;
        if (*format == '.') {
            flags |= kPrecision;
            ++format;
            if (*format == '*') {
                int value = va_arg(args, int);
                // A negative precision from * becomes 0, with the precision flag still set.
                precision = value > 0 ? static_cast<unsigned>(value) : 0;
                ++format;
            } else {
                precision = ParseUnsigned(format);
            }
        }
        flags |= ParseLength(format);

        // A conversion cut off by the end of the format, a lone '%' included, prints nothing.
        char16_t conversion = *format;
        if (conversion == 0)
            break;
        ++format;
        switch (conversion) {
        case 'd':
        case 'i':
            ConvertSigned(out, args, precision, width, flags);
            break;
        case 'u':
        case 'x':
        case 'X':
        case 'o':
        case 'b':
            ConvertUnsigned(out, args, conversion, precision, width, flags);
            break;
        case 'f':
        case 'F':
            OutputFixed(out, va_arg(args, double), precision, width, conversion == 'F' ? flags | kUpper : flags);
            break;
        case 'e':
        case 'E':
        case 'g':
        case 'G':
            if (conversion == 'g' || conversion == 'G')
                flags |= kAdaptExponent;
            if (conversion == 'E' || conversion == 'G')
                flags |= kUpper;
            OutputExponent(out, va_arg(args, double), precision, width, flags);
            break;
        case 'c':
            ConvertCharacter(out, static_cast<char16_t>(va_arg(args, int)), width, flags);
            break;
        case 's':
            ConvertString(out, va_arg(args, const char16_t*), precision, width, flags);
            break;
        case 'p':
            // Pointers print as 16 uppercase hex digits, zero-padded regardless of the given
            // width.
            OutputInteger(out, reinterpret_cast<uintptr_t>(va_arg(args, void*)), false, 16, precision,
                          sizeof(uint64_t) * 2, flags | kZeroPad | kUpper);
            break;
        default:  // '%' and unknown conversions print themselves
            out.Put(conversion);
            break;
        }
    }
    va_end(args);
    // The terminator goes at the end of the text or, when that lies past the buffer, into its last
    // unit. FunctionOutput drops it, and a zero size stores nothing.
    out.function(0, out.target, out.index < size - 1 ? out.index : size - 1, size);
    return out.index <= INT_MAX ? static_cast<int>(out.index) : -1;
}

}  // namespace

// [SECTION] Exported functions

extern "C" {

int vsnprintf_char16(char16_t* buffer, size_t size, const char16_t* format, va_list args)
{
    return Format(BufferOutput, buffer, size, format, args);
}

int snprintf_char16(char16_t* buffer, size_t size, const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    int count = vsnprintf_char16(buffer, size, format, args);
    va_end(args);
    return count;
}

int fctprintf_char16(void (*out)(char16_t character, void* arg), void* arg, const char16_t* format, ...)
{
    FunctionTarget call{out, arg};
    va_list args;
    va_start(args, format);
    // SIZE_MAX as the size, since a function target has no end.
    int count = Format(FunctionOutput, &call, SIZE_MAX, format, args);
    va_end(args);
    return count;
}

int vfwprintf_char16(FILE* stream, const char16_t* format, va_list args)
{
    // StreamOutput takes the place of a user function, so the stream reaches it as arg.
    FunctionTarget call{StreamOutput, stream};
    return Format(FunctionOutput, &call, SIZE_MAX, format, args);
}

}  // extern "C"

/*
 * Converts colours between RGB, HSV and HSL, and reads colour texts into packed 0xTTBBGGRR values
 * whose top byte is 255 minus alpha, so an opaque colour has it zero. ParseColor skips leading
 * blanks and picks a reader by the text's prefix. The hue and rgb forms go through ReadNumberList,
 * which collects up to four numbers before the closing parenthesis, and "0x" or "#" go to the
 * shared numeric reader. ParseStringToColor and ParseColorStyle are built on ParseColor, the
 * latter setting one colour per named state of a COLORSTYLE. The only state shared between calls
 * is the constant phase table, plus std::rand for "rand".
 */
#include "graphics/UtilsColor.h"

#include "foundation/AttributeTable.h"
#include "foundation/UtilsStringNumeric.h"
#include "foundation/UtilsStringSplit.h"
#include "win32/WinRuntime.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// Read only through Get24PhaseColor, which folds any int index into 0-23.
const uint32_t kPhaseColors[24] = {
    0x2EF5F8, 0x18F8C4, 0x16F88D, 0x10F558, 0x0EE43F, 0x54E542, 0x95E342, 0xD4E345,
    0xFAD94D, 0xFBB337, 0xF78822, 0xF45511, 0xF81211, 0xEE114F, 0xE311C3, 0xE811F6,
    0xBB0EFA, 0x870DFB, 0x4D0EF8, 0x1D0DFA, 0x144CF9, 0x1C8AFA, 0x19C3F9, 0x18C4F8,
};

template <typename T>
T Clamp(T x, T low, T high)
{
    // The NaN test is needed because std::max(NaN, low) returns NaN, which would then pass through
    // the clamp unchanged.
    return std::isnan(x) ? low : std::min(std::max(x, low), high);
}

// A 0-1 component as a byte: scaled, clamped, truncated.
uint32_t ToByte(float c) { return static_cast<uint32_t>(Clamp(c * 255.0f, 0.0f, 255.0f)); }

// Whole degrees in [0, 360).
float WholeDegrees(float h)
{
    // trunc and fmod keep the sign, so a negative angle is shifted up, e.g. -30.7 gives -30 and
    // then 330; infinities and NaN give 0.
    float degrees = std::isfinite(h) ? std::fmod(std::trunc(h), 360.0f) : 0.0f;
    return degrees < 0 ? degrees + 360.0f : degrees;
}

// The channel holding the maximum picks the 120-degree sector; a red maximum can give a negative
// angle, e.g. r=1, g=0, b=0.5 gives -30, which the loop turns into 330.
float HueOf(float r, float g, float b, float max, float diff)
{
    float h;
    if (diff == 0)
        h = 0;
    else if (max == r)
        h = 60 * (g - b) / diff;
    else if (max == g)
        h = 60 * (b - r) / diff + 120;
    else
        h = 60 * (r - g) / diff + 240;
    while (h < 0)
        h += 360;
    return h;
}

bool IsLineSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool HasPrefixNoCase(const char* p, const char* textEnd, const char* word)
{
    size_t n = std::strlen(word);
    // The length check comes first, so _strnicmp compares n characters only when that many remain
    // before textEnd.
    return static_cast<size_t>(textEnd - p) >= n && _strnicmp(p, word, n) == 0;
}

// The text [text, textEnd) with its leading blanks skipped; null when nothing else is left.
const char* SkipLeadingSpace(const char* text, const char* textEnd)
{
    while (text < textEnd && IsLineSpace(*text))
        ++text;
    return text < textEnd ? text : nullptr;
}

// With end given, the text stops at the first NUL before end; an end at or before text gives an
// empty range.
const char* TextEnd(const char* text, const char* end)
{
    if (end == nullptr)
        return text + std::strlen(text);
    return end <= text ? text : text + strnlen(text, static_cast<size_t>(end - text));
}

// mode holds what the numeric reader reports for each value; ReadHueList treats mode 1 as a value
// written with "%".
struct NumberList {
    double value[4] = {};
    int mode[4] = {};
    int count = 0;
};

// The numbers of a parenthesised list, read from `from` up to the first ")" or textEnd. Two
// separators in a row stand for a 0; one separator alone adds nothing. Returns where reading
// stopped.
const char* ReadNumberList(const char* from, const char* textEnd, NumberList& list)
{
    // Numbers after the ")" are never taken, and the search is bounded by textEnd instead of a
    // terminator.
    const char* close = static_cast<const char*>(std::memchr(from, ')', static_cast<size_t>(textEnd - from)));
    const char* limit = close != nullptr ? close : textEnd;
    const char* pos = from;
    int commas = 0;
    while (list.count < 4 && pos < limit) {
        double value = 0;
        int mode = 0;
        // stop starts one past pos, so if the reader leaves it unchanged the loop still moves
        // forward.
        const char* stop = pos + 1;
        if (UtilsString::ParserNumericalValue(pos, limit, &stop, value, mode)) {
            list.value[list.count] = value;
            list.mode[list.count++] = mode;
            commas = 0;
        } else if (stop < limit && *stop == ',' && ++commas == 2) {
            list.value[list.count] = 0;
            list.mode[list.count++] = 0;
            commas = 0;
        }
        pos = stop;
    }
    return pos;
}

// Hue 0-360, then saturation and value (or lightness) as 0-1 fractions, where a plain number is a
// percentage and one written with "%" already is a fraction, and alpha 0-255 (255 when absent).
struct HueList {
    float hue, saturation, value, alpha;
};

const char* ReadHueList(const char* from, const char* textEnd, HueList& out)
{
    NumberList list;
    const char* stop = ReadNumberList(from, textEnd, list);
    if (list.count < 3)
        return nullptr;
    // A plain 50 becomes 0.5, while a value already in mode 1 is used as it is; both are clamped
    // to 0-1.
    auto fraction = [&](int i) { return Clamp(list.mode[i] == 1 ? list.value[i] : list.value[i] / 100, 0.0, 1.0); };
    out.hue = static_cast<float>(Clamp(list.value[0], 0.0, 360.0));
    out.saturation = static_cast<float>(fraction(1));
    out.value = static_cast<float>(fraction(2));
    out.alpha = list.count > 3 ? static_cast<float>(Clamp(list.value[3], 0.0, 255.0)) : 255.0f;
    return stop;
}

const char* ParseRgb(const char* from, const char* textEnd, uint32_t& packed)
{
    NumberList list;
    const char* stop = ReadNumberList(from, textEnd, list);
    if (list.count < 3)
        return nullptr;
    // Any decimal point means every value is a 0-1 fraction.
    double scale = std::memchr(from, '.', static_cast<size_t>(stop - from)) != nullptr ? 255.0 : 1.0;
    // Alpha is scaled like the colour, e.g. "rgb(1.0,0.5,0,0.5)" gives red 255, green 127 (127.5
    // truncated) and alpha 127.5.
    double alpha = (list.count > 3 ? list.value[3] : 255.0) * scale;
    auto byte = [](double x) { return static_cast<uint32_t>(Clamp(std::trunc(x), 0.0, 255.0)); };
    // The top byte stores 255 minus alpha, so the example above gets 127 there and an absent alpha
    // gets 0.
    packed = byte(list.value[0] * scale) | byte(list.value[1] * scale) << 8 | byte(list.value[2] * scale) << 16 |
             byte(255.0 - alpha) << 24;
    return stop;
}

// The low 32 bits of a number read from "0x..." or "#..."; past 32 bits the reader saturates and
// so does the colour.
uint32_t NumberToPacked(double value)
{
    // Negative numbers become 0, and anything from 2^32 up becomes all ones.
    return value >= 4294967296.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(static_cast<uint64_t>(std::max(value, 0.0)));
}

}  // namespace

namespace UtilsColor {

void HSVToRGB(float* r, float* g, float* b, float h, float s, float v)
{
    // With no saturation the hue plays no part: every channel equals v.
    if (s == 0) {
        *r = *g = *b = v;
        return;
    }
    // The sector runs 0-5 and f is the position inside it, e.g. h=90 gives i=1 and f=0.5, so
    // r=(1-0.5s)v, g=v and b=p; the default case is sector 5.
    float sector = WholeDegrees(h) / 60;
    int i = static_cast<int>(sector);
    float f = sector - static_cast<float>(i);
    float p = (1 - s) * v;
    float q = (1 - f * s) * v;
    float t = (1 - (1 - f) * s) * v;
    switch (i) {
    case 0: *r = v, *g = t, *b = p; break;
    case 1: *r = q, *g = v, *b = p; break;
    case 2: *r = p, *g = v, *b = t; break;
    case 3: *r = p, *g = q, *b = v; break;
    case 4: *r = t, *g = p, *b = v; break;
    default: *r = v, *g = p, *b = q; break;
    }
}

void RGBToHSV(float r, float g, float b, float* h, float* s, float* v)
{
    float max = std::max({r, g, b});
    float diff = max - std::min({r, g, b});
    *h = HueOf(r, g, b, max, diff);
    *s = max == 0 ? 0 : diff / max;
    *v = max;
}

void RGBToHSV(uint32_t packed, float* h, float* s, float* v)
{
    // The low byte is red, the next green, then blue; the top byte is ignored.
    RGBToHSV((packed & 0xFF) / 255.0f, ((packed >> 8) & 0xFF) / 255.0f, ((packed >> 16) & 0xFF) / 255.0f, h, s, v);
}

void HSLToRGB(float* r, float* g, float* b, float h, float s, float l)
{
    if (r == nullptr || g == nullptr || b == nullptr)
        return;
    float c = (1 - std::fabs(2 * l - 1)) * s;
    float x = (1 - std::fabs(std::fmod(h / 60, 2.0f) - 1)) * c;
    float m = l - c / 2;
    float rgb[6][3] = {{c, x, 0}, {x, c, 0}, {0, c, x}, {0, x, c}, {x, 0, c}, {c, 0, x}};
    // Whole degrees 0-359 divided by 60 select one of the six rows.
    const float* sector = rgb[static_cast<int>(WholeDegrees(h)) / 60];
    *r = sector[0] + m;
    *g = sector[1] + m;
    *b = sector[2] + m;
}

void RGBToHSL(float r, float g, float b, float* h, float* s, float* l)
{
    if (h == nullptr || s == nullptr || l == nullptr)
        return;
    float max = std::max({r, g, b});
    float min = std::min({r, g, b});
    float diff = max - min;
    *h = HueOf(r, g, b, max, diff);
    *l = (max + min) / 2;
    *s = diff == 0 ? 0 : diff / (1 - std::fabs(2 * *l - 1));
}

uint32_t HSVColor(float h, float s, float v, unsigned alpha)
{
    float r, g, b;
    HSVToRGB(&r, &g, &b, h, s, v);
    // Alpha is capped at 255 before the subtraction, so the top byte stays within 0-255.
    return ToByte(r) | ToByte(g) << 8 | ToByte(b) << 16 | (255 - std::min(alpha, 255u)) << 24;
}

uint32_t GrayColor(uint32_t packed)
{
    // The weights sum to 256, so the shift divides by their total; white gives 255 and the
    // result's top byte is 0.
    uint32_t y = (77 * (packed & 0xFF) + 151 * ((packed >> 8) & 0xFF) + 28 * ((packed >> 16) & 0xFF)) >> 8;
    return y | y << 8 | y << 16;
}

uint32_t Get24PhaseColor(int i)
{
    // A negative i leaves a negative remainder in C++, so it is moved up, e.g. -1 gives 23.
    int n = i % 24;
    return kPhaseColors[n < 0 ? n + 24 : n];
}

const char* ParseColor(const char* text, const char* end, uint32_t* packed)
{
    if (text == nullptr)
        return nullptr;
    const char* textEnd = TextEnd(text, end);
    // A null or blank text returns null: there is nothing to read.
    const char* p = SkipLeadingSpace(text, textEnd);
    if (p == nullptr)
        return nullptr;

    uint32_t value = 0;
    const char* stop = nullptr;
    HueList hue;
    if (HasPrefixNoCase(p, textEnd, "rand")) {
        // Only the four letters are consumed; anything after "rand" is left for the caller.
        value = Get24PhaseColor(std::rand() % 24);
        stop = p + 4;
    } else if (HasPrefixNoCase(p, textEnd, "hsv")) {
        if ((stop = ReadHueList(p + 3, textEnd, hue)) != nullptr)
            value = HSVColor(hue.hue, hue.saturation, hue.value, static_cast<unsigned>(hue.alpha));
    } else if (HasPrefixNoCase(p, textEnd, "hsl")) {
        // A fourth number is read and ignored: hsl colours are opaque.
        if ((stop = ReadHueList(p + 3, textEnd, hue)) != nullptr) {
            float r, g, b;
            HSLToRGB(&r, &g, &b, hue.hue, hue.saturation, hue.value);
            value = ToByte(r) | ToByte(g) << 8 | ToByte(b) << 16;
        }
    } else if (HasPrefixNoCase(p, textEnd, "rgb")) {
        stop = ParseRgb(p + 3, textEnd, value);
    } else if (HasPrefixNoCase(p, textEnd, "0x") || *p == '#') {
        // The number reader exchanges the red and blue bytes of "#" digits itself.
        double number = 0;
        int mode = 0;
        // A failed read makes stop null, so a "#" or "0x" text without a valid number counts as
        // malformed.
        if (UtilsString::ParserNumericalValue(p, textEnd, &stop, number, mode))
            value = NumberToPacked(number);
        else
            stop = nullptr;
    } else {
        // Returning text itself lets callers tell a text of another form apart from a malformed
        // one, which returns null.
        return text;
    }
    if (stop != nullptr && packed != nullptr)
        *packed = value;
    return stop;
}

bool ParseStringToColor(const char* text, uint32_t* packed)
{
    const char* stop = ParseColor(text, nullptr, packed);
    // True only when a colour form was recognised and read; a colour name or a plain number
    // returns text unchanged and gives false.
    return stop != nullptr && stop != text;
}

bool ParseColorStyle(const char* text, COLORSTYLE* style)
{
    if (text == nullptr || *text == 0 || style == nullptr)
        return false;
    // Several words alias one member, so "light" and "high" both set highlight.
    static const TNC::WordValue<uint32_t COLORSTYLE::*> kStates[] = {
        {"normal", &COLORSTYLE::normal},      {"highlight", &COLORSTYLE::highlight},
        {"light", &COLORSTYLE::highlight},    {"high", &COLORSTYLE::highlight},
        {"selected", &COLORSTYLE::selected},  {"select", &COLORSTYLE::selected},
        {"disable", &COLORSTYLE::disable},
    };
    std::vector<std::pair<std::string, std::string>> items;
    UtilsString::SplitAttribute(text, items, ';');
    bool changed = false;
    for (const auto& [name, value] : items) {
        uint32_t packed = 0;
        if (_stricmp(name.c_str(), "all") == 0) {
            // Counts as a change even when the style already had this colour.
            if (ParseStringToColor(value.c_str(), &packed)) {
                style->normal = style->highlight = style->selected = style->disable = packed;
                changed = true;
            }
            continue;
        }
        uint32_t COLORSTYLE::*entry;
        if (TNC::FindWordValue(kStates, name.c_str(), entry) && ParseStringToColor(value.c_str(), &packed) &&
            style->*entry != packed) {
            style->*entry = packed;
            changed = true;
        }
    }
    return changed;
}

int ParseHSVColor(const char* text, float* h, float* s, float* v, float* a)
{
    if (text == nullptr)
        return 0;
    const char* textEnd = TextEnd(text, nullptr);
    const char* p = SkipLeadingSpace(text, textEnd);
    if (p == nullptr)
        return 0;
    if (!HasPrefixNoCase(p, textEnd, "hsv"))
        return 1;
    HueList hue;
    // The outputs are written only after the whole list was read, so a malformed text leaves them
    // untouched.
    if (ReadHueList(p + 3, textEnd, hue) == nullptr)
        return 0;
    *h = hue.hue;
    *s = hue.saturation;
    *v = hue.value;
    *a = hue.alpha;
    return 1;
}

}  // namespace UtilsColor

/*
 * Turns the edit attributes of layout files into CEditLineStyle settings and keeps the style's
 * flag word. ShellLineAttribute first tries the kEditStyleRows table of name-to-handler rows. Only
 * when no row takes the name does it look for "input-type", whose items ApplyInputTypeList finds
 * in kTextFlagNames and passes to ModifyTextFlags. ModifyTextFlags calls OnChangeUpdate only for
 * the word-wrap and line-number bits that really changed. GetRectTextView scales the padding by
 * the system DPI scale each time it is asked, so the stored padding stays unscaled.
 */
#include "uicontrol/CEditLineStyle.h"

#include "foundation/AttributeTable.h"
#include "foundation/GlobalScale.h"
#include "foundation/StrtodC.h"
#include "foundation/UtilsStringSplit.h"
#include "graphics/GFont.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace TNC {

namespace {

// The words an "input-type" item is looked up in; an item that matches none of them is skipped and
// changes no flag.
const WordValue<uint32_t> kTextFlagNames[] = {
    {"Decimal", EditDecimal},         {"Octal", EditOctal},
    {"Hexadecimal", EditHexadecimal}, {"Binary", EditBinary},
    {"Uppercase", EditUppercase},     {"NoBlank", EditNoBlank},
    {"Scientific", EditScientific},   {"Password", EditPassword},
    {"ReadOnly", EditReadOnly},       {"Multiline", EditMultiline},
    {"wordwarp", EditWordWarp},       {"noModify", EditNoModify},
    {"undo", EditUndo},               {"console", EditConsole},
    {"ShowLineNumber", ShowLineNumber}, {"ShowLineMark", ShowLineMark},
    {"ShowPercentBar", ShowPercentBar}, {"RemoveLastZero", RemoveLastZero},
};

// A malformed number counts as 0; numbers are read in the C locale.
double NumberOf(const char* text) { return text ? StrtodC(text, nullptr) : 0.0; }
// strtol stops at the first character that is not a digit, so "12,30" gives 12; IntsOf depends on
// this to read one field at a time.
int IntOf(const char* text) { return text ? int(std::strtol(text, nullptr, 10)) : 0; }

// Up to count integers separated by ","; missing ones are 0.
void IntsOf(const char* text, int* out, int count)
{
    for (int i = 0; i < count; ++i)
        out[i] = 0;
    // Stops early at the end of the text, leaving the rest at 0; an empty field reads as 0, so
    // "3,,7" gives 3, 0, 7.
    for (int i = 0; i < count && text && *text; ++i) {
        out[i] = IntOf(text);
        text = std::strchr(text, ',');
        if (text)
            ++text;
    }
}

}  // namespace

struct EditStyleAttributes {
    static void Align(CEditLineStyle& s, const char* v)
    {
        // Starts from 32 each time, so whatever ParseToAlign leaves unchanged comes from this
        // value and not from an earlier "text-align".
        s.m_align = 32;
        UtilsString::ParseToAlign(s.m_align, v);
    }
    static void Range(CEditLineStyle& s, const char* v)
    {
        s.m_valueMin = NumberOf(v);
        const char* comma = v ? std::strchr(v, ',') : nullptr;
        // Without a comma the maximum is 0, so the range is active (minimum below maximum) only
        // for a negative minimum; "0,100" gives 0 and 100.
        s.m_valueMax = comma ? NumberOf(comma + 1) : 0.0;
    }
    static void BorderRound(CEditLineStyle& s, const char* v)
    {
        int xy[2];
        IntsOf(v, xy, 2);
        s.m_borderRound = POINT{xy[0], xy[1]};
    }
    static void UndoSize(CEditLineStyle& s, const char* v) { s.m_undoSize = IntOf(v); }
    static void HexGroup(CEditLineStyle& s, const char* v)
    {
        // A zero, negative or unreadable count leaves the previous grouping, which starts at -1.
        if (IntOf(v) > 0)
            s.m_hexGroup = IntOf(v);
    }
    static void Limit(CEditLineStyle& s, const char* v) { s.m_limit = IntOf(v); }
    static void Padding(CEditLineStyle& s, const char* v)
    {
        int p[4];  // left, top, right, bottom
        IntsOf(v, p, 4);
        // Narrowed to 16 bits each, in the attribute's order left, top, right, bottom, which
        // differs from the order of PaddingInfo's fields.
        s.SetTextPadding(int16_t(p[0]), int16_t(p[1]), int16_t(p[2]), int16_t(p[3]));
    }
};

namespace {

using Style = CEditLineStyle;
// Checked before "input-type"; a name in this table never reaches the input-type parser.
const AttributeRow<Style> kEditStyleRows[] = {
    {"text-align", EditStyleAttributes::Align},
    {"empty-tips", [](Style& s, const char* v) { s.SetTextTips(TnStringA(v)); }},
    {"undo-size", EditStyleAttributes::UndoSize},
    {"hex-group-count", EditStyleAttributes::HexGroup},
    {"precision", [](Style& s, const char* v) { s.SetPercision(IntOf(v)); }},
    {"allow-max-count", EditStyleAttributes::Limit},
    {"input-range", EditStyleAttributes::Range},
    {"input-min", [](Style& s, const char* v) { s.SetValueMin(NumberOf(v)); }},
    {"input-max", [](Style& s, const char* v) { s.SetValueMax(NumberOf(v)); }},
    {"borderround", EditStyleAttributes::BorderRound},
    {"text-padding", EditStyleAttributes::Padding},
};

}  // namespace

// The line-number and line-mark bits are always added to the given flags. The alignment depends
// only on the multi-line bit.
CEditLineStyle::CEditLineStyle(unsigned flags, RECT* textRect, GFont** fontSlot)
    : m_textFlags(flags | ShowLineNumber | ShowLineMark),
      m_align((flags & EditMultiline) ? 0 : 5),
      m_textRect(textRect),
      m_fontSlot(fontSlot)
{
}

int CEditLineStyle::GetRectTextView(RECT& rect)
{
    if (!m_textRect)
        return 0;
    // Each side is scaled and truncated on its own: padding 4 at scale 1.5 gives 6, and the extra
    // left inset is scaled and added to the left as well.
    const double scale = get_system_point_dpi_scale();
    rect = *m_textRect;
    rect.left += int(m_padding.left * scale) + int(m_extraLeftInset * scale);
    rect.top += int(m_padding.top * scale);
    rect.right -= int(m_padding.right * scale);
    rect.bottom -= int(m_padding.bottom * scale);
    return 1;
}

void CEditLineStyle::ModifyTextFlags(uint32_t bits, unsigned mode)
{
    // Any mode other than 0 or 1 is ignored without a notification.
    if (mode > 1)
        return;
    const uint32_t before = m_textFlags;
    if (mode == 0)
        m_textFlags |= bits;
    else
        m_textFlags &= ~bits;
    // The XOR keeps only the bits that flipped, so setting a bit that is already set notifies
    // nothing.
    const uint32_t changed = before ^ m_textFlags;
    if (changed & EditWordWarp)
        OnChangeUpdate(EditChangeWordWarp);
    if (changed & ShowLineNumber)
        OnChangeUpdate(EditChangeLineNumber);
}

void CEditLineStyle::SetTextPadding(int16_t left, int16_t top, int16_t right, int16_t bottom)
{
    m_padding.left = left;
    m_padding.top = top;
    m_padding.right = right;
    m_padding.bottom = bottom;
}

int CEditLineStyle::GetFontHeight() const
{
    GFont* font = GetPublicFont();
    return font ? font->FontPixelHeight() : 0;
}

// "input-type": items split at ",", ";" and "|"; a leading "-" or "~" clears the named bit, a
// leading "+" is skipped; the run-time TextModified bit has no name.
void CEditLineStyle::ApplyInputTypeList(const char* list)
{
    while (list && *list) {
        // For "Decimal| -Password" the first item is "Decimal" and the second is "-Password",
        // which clears the bit after the spaces are trimmed.
        const size_t length = std::strcspn(list, ",;|");
        const char* item = list;
        const char* end = list + length;
        // Moves past the separator before the item is trimmed; a last item with no separator
        // leaves the list at its terminator and ends the loop.
        list = *end ? end + 1 : end;
        while (item < end && std::isspace(static_cast<unsigned char>(*item)))
            ++item;
        unsigned mode = 0;
        if (item < end && (*item == '-' || *item == '~')) {
            mode = 1;
            ++item;
        } else if (item < end && *item == '+') {
            ++item;
        }
        while (item < end && std::isspace(static_cast<unsigned char>(*item)))
            ++item;
        while (end > item && std::isspace(static_cast<unsigned char>(end[-1])))
            --end;
        const std::string word(item, size_t(end - item));
        uint32_t bit = 0;
        // An unknown word, or an empty one such as the one between two separators, changes
        // nothing.
        if (FindWordValue(kTextFlagNames, word.c_str(), bit))
            ModifyTextFlags(bit, mode);
    }
}

void CEditLineStyle::ShellLineAttribute(const TnStringA& name, const TnStringA& value)
{
    const char* v = value.c_str();
    if (ApplyAttribute(kEditStyleRows, *this, name.c_str(), v))
        return;
    if (name.compare_no_case("input-type") == 0)
        ApplyInputTypeList(v);
}

}  // namespace TNC

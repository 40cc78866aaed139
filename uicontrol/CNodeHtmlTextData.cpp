/*
 * Turns a small HTML-like markup into a flat list of text runs, each with its own font, colour,
 * style flags, size and optional link, and lays them out in lines. SetHtmlText and OnParseNodeData
 * both go through OnParseHtmlData, which walks the elements recursively with a style passed by
 * value. A run marked lineBreak, or the last run, ends a line. AdaptSize, AdaptFixedWidth and
 * OnDrawNodeData all rely on the measured run sizes. m_selectFont decides whether runs keep their
 * own fonts or adopt the surface's current font at each paint, and m_dataIndex picks the one run
 * that the editor and value accessors work on.
 */
#include "uicontrol/CNodeHtmlTextData.h"

#include "foundation/TextRules.h"
#include "foundation/UtilsStringSplit.h"
#include "function/CLanguageTranslator.h"
#include "function/XmlStorage.h"
#include "graphics/GFont.h"
#include "graphics/ISurface.h"
#include "graphics/UtilsColor.h"
#include "uicontrol/CControlUI.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CNodeHtmlTextData)

namespace {

// Only ASCII letters are lowered, so word must be given in lower case; a null text matches
// nothing.
bool ContainsNoCase(const char* text, const char* word)
{
    std::string lower(text ? text : "");
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower.find(word) != std::string::npos;
}

SIZE Measure(GFont* font, const TnStringA& text)
{
    // A run without a font measures (0, 0) until a paint in non-select mode measures it with the
    // surface font.
    return font ? font->GetTextSize(text.c_str(), text.length()) : SIZE{0, 0};
}

}  // namespace

void CNodeHtmlTextData::OnRefreshHtml() {}

const LabelItem* CNodeHtmlTextData::GetItem(int index) const
{
    return ValidIndex(index) ? m_items[index].get() : nullptr;
}

void CNodeHtmlTextData::SetHtmlText(const char* html, GFont* font)
{
    // The old runs are dropped first, so empty or unparsable input leaves no runs.
    m_items.clear();
    if (!html || !*html)
        return;
    XmlStorageA document;
    // A copy: parsing in place would write into the caller's constant text.
    if (document.LoadBuffer(html, -1, 1) != 0)
        return;
    // Only the root's first child is parsed, and it must be the html element.
    OnParseHtmlData(document.Root()->FirstChild(), font ? font : UtilsFont::GetDefaultFont(0, 9), kDefaultColour);
}

void CNodeHtmlTextData::OnParseHtmlData(XMLItemA* element, GFont* font, unsigned long colour)
{
    // Any tag containing "html", in any case, is accepted as the container; otherwise nothing is
    // added.
    if (!element || !ContainsNoCase(element->LabelPair().first.c_str(), "html"))
        return;
    HtmlItemDataStyle style;
    style.font = font;
    style.colour = static_cast<uint32_t>(colour);
    for (XMLItemA* child = element->FirstChild(); child; child = child->NextSibling())
        OnParseHtmlItemData(child, style);
}

void CNodeHtmlTextData::OnParseNodeData(XMLItemA* item, CControlUI* host)
{
    GFont* font = nullptr;
    // Without select-font the runs start with no font and are measured later, in OnDrawNodeData.
    if (m_selectFont) {
        font = host ? host->GetFont() : nullptr;
        if (!font)
            font = UtilsFont::GetDefaultFont(0, 9);
    }
    OnParseHtmlData(item, font, kDefaultColour);
}

void CNodeHtmlTextData::OnParseHtmlItemData(XMLItemA* element, HtmlItemDataStyle style)
{
    if (!element)
        return;
    const TnStringA& tag = element->LabelPair().first;
    // style is a copy, so a tag changes only this element and its descendants. The flags on entry
    // tell whether this tag changed them.
    const uint32_t entryFlags = style.style;
    if (tag.compare_no_case("i") == 0) {
        style.style |= GFont::kItalic;
    } else if (tag.compare_no_case("b") == 0) {
        style.style |= GFont::kBold;
    } else if (tag.compare_no_case("u") == 0) {
        style.style |= GFont::kUnderline;
    } else if (tag.compare_no_case("s") == 0) {
        style.style |= GFont::kStrikeOut;
    } else if (tag.compare_no_case("font") == 0) {
        TnStringA value;
        if (element->FindAttribute("size", value))
            style.fontSize = value.toInt(true);
        if (element->FindAttribute("color", value))
            UtilsColor::ParseStringToColor(value.c_str(), &style.colour);
        TnStringA face;
        element->FindAttribute("face", face);
        // A size without select-font drops the font, so the runs get the surface font when
        // painted. With select-font the face falls back to the current font's name.
        if (style.fontSize > 0 && !m_selectFont) {
            style.font = nullptr;
        } else if (style.fontSize > 0) {
            if (face.is_empty() && style.font)
                face = style.font->FontName();
            style.font = UtilsFont::GetHFont(face.c_str(), style.fontSize, style.style);
        }
    } else if (tag.compare_no_case("br") == 0) {
        // The break run has no text and only ends the line it closes.
        auto run = std::make_shared<LabelItem>();
        run->colour = style.colour;
        run->font = style.font;
        run->fontSize = style.fontSize;
        run->lineBreak = 1;
        m_items.push_back(run);
    }
    // A style tag rebuilds the font with the same face and point height. A flag that was already
    // set changes nothing and causes no rebuild.
    if (style.style != entryFlags && style.font && m_selectFont)
        style.font = UtilsFont::GetHFont(style.font->FontName().c_str(), style.font->FontPointHeight(), style.style);

    const TnStringA& text = element->LabelPair().second;
    // The element's own text becomes a run before its children's runs; only an "a" element gives
    // the run a link.
    if (!text.is_empty()) {
        auto run = std::make_shared<LabelItem>();
        run->text = text;
        run->colour = style.colour;
        run->font = style.font;
        run->fontSize = style.fontSize;
        run->style = style.style;
        if (tag.compare_no_case("a") == 0)
            element->FindAttribute("href", run->link);
        run->size = Measure(style.font, text);
        m_items.push_back(run);
    }
    for (XMLItemA* child = element->FirstChild(); child; child = child->NextSibling())
        OnParseHtmlItemData(child, style);
}

void CNodeHtmlTextData::Addlabel(const char* text, unsigned long colour, GFont* font, const char* link)
{
    // A null font or an empty text adds nothing; unlike parsed runs, the text here is measured up
    // to its terminator.
    if (!font || !text || !*text)
        return;
    auto run = std::make_shared<LabelItem>();
    run->text = text;
    run->colour = static_cast<uint32_t>(colour);
    run->font = font;
    if (link)
        run->link = link;
    run->size = font->GetTextSize(text, -1);
    m_items.push_back(run);
}

void CNodeHtmlTextData::ShareHtmlContent(const CNodeHtmlTextData& source)
{
    if (&source == this)
        return;
    // The runs are shared, not copied, so SetItemText or a paint that re-fonts runs changes both
    // data. m_selectFont is not copied.
    m_items = source.m_items;
    m_align = source.m_align;
    m_dataIndex = source.m_dataIndex;
}

void CNodeHtmlTextData::Clear(int refresh)
{
    m_items.clear();
    if (refresh)
        OnRefreshHtml();
}

int CNodeHtmlTextData::FindItem(const char* text, int ignoreCase) const
{
    // Gives the first run whose text matches, or -1 for a null text or no match.
    if (!text)
        return -1;
    for (int i = 0; i < LabelCounts(); ++i) {
        const TnStringA& own = m_items[i]->text;
        if ((ignoreCase ? own.compare_no_case(text) : own.compare(text)) == 0)
            return i;
    }
    return -1;
}

int CNodeHtmlTextData::GetLineHeight(int first, int last) const
{
    int height = 0;
    // first is clamped to 0 and last to the final run; an empty range gives 0.
    for (int i = std::max(first, 0); i <= last && i < LabelCounts(); ++i)
        height = std::max(height, static_cast<int>(m_items[i]->size.cy));
    return height;
}

void CNodeHtmlTextData::SetItemText(int index, TnStringA text)
{
    // An unchanged text returns early, so no refresh is triggered.
    if (!ValidIndex(index) || m_items[index]->text.compare(text) == 0)
        return;
    LabelItem& run = *m_items[index];
    run.text = text;
    // A run without a font keeps its old size.
    if (run.font)
        run.size = Measure(run.font, run.text);
    OnRefreshHtml();
}

SIZE CNodeHtmlTextData::AdaptSize() const
{
    SIZE total{0, 0};
    int lineWidth = 0, lineHeight = 0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        const LabelItem& run = *m_items[i];
        lineWidth += run.size.cx;
        lineHeight = std::max(lineHeight, static_cast<int>(run.size.cy));
        // For runs of 30x12, 20x16 (a break) and 40x10, the lines are 50x16 and 40x10, giving {50,
        // 26}.
        if (run.lineBreak || i + 1 == m_items.size()) {
            total.cy += lineHeight;
            total.cx = std::max(total.cx, static_cast<LONG>(lineWidth));
            lineWidth = lineHeight = 0;
        }
    }
    return total;
}

int CNodeHtmlTextData::AdaptFixedWidth(int width) const
{
    int x = 0, lineHeight = 0, total = 0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        const LabelItem& run = *m_items[i];
        lineHeight = std::max(lineHeight, static_cast<int>(run.size.cy));
        // Runs that fit are appended to the current line; a too-wide run is split character by
        // character.
        if (x + run.size.cx <= width) {
            x += run.size.cx;
        } else {
            // Split once, before the first character that no longer fits; the rest is taken to fit.
            int fitted = 0;
            const char* p = run.text.c_str();
            while (*p) {
                int n = CharLengthAt(p);
                int charWidth = run.font ? run.font->GetTextSize(p, n).cx : 0;
                if (x + fitted + charWidth > width) {
                    total += lineHeight;
                    // The remainder of the run starts the new line. With width 100, x 60 and a
                    // 70-wide run of 10-wide characters, 40 fit, 26 height moves to total, and the
                    // next line starts at x 30.
                    x = run.size.cx - fitted;
                    lineHeight = run.size.cy;
                    break;
                }
                fitted += charWidth;
                p += n;
            }
            if (!*p)  // measured character by character, it fitted after all
                x += run.size.cx;
        }
        if (run.lineBreak || i + 1 == m_items.size()) {
            total += lineHeight;
            x = lineHeight = 0;
        }
    }
    return total;
}

void CNodeHtmlTextData::OnDrawNodeData(ISurface* surface, int, RECT rect, unsigned long colour, unsigned int,
                                       PathTransInfo*)
{
    if (m_items.empty() || !surface)
        return;
    GFont* f0 = surface->GetCurrentFontObject();
    // In non-select mode every run takes the surface's current font and is remeasured, so sizes
    // match what is printed.
    if (!m_selectFont)
        for (auto& run : m_items)
            if (run->font != f0) {
                run->font = f0;
                run->size = surface->GetTextSize(run->text.c_str(), -1);
            }
    int top = rect.top;
    // 0x4 centres the block vertically and 0x8 puts it at the bottom, with the height taken from
    // AdaptFixedWidth. For a rect from 0 to 100 and a height of 30, a centred block starts at 35.
    if (m_align & (0x4 | 0x8)) {
        int h = AdaptFixedWidth(rect.right - rect.left);
        top = (m_align & 0x4) ? (rect.top + rect.bottom - h) >> 1 : rect.bottom - h;
    }
    size_t first = 0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        // Runs are gathered until a break run or the last run; lines end only there.
        if (!m_items[i]->lineBreak && i + 1 != m_items.size())
            continue;
        int lineHeight = 0, lineWidth = 0;
        for (size_t k = first; k <= i; ++k) {
            lineHeight = std::max(lineHeight, static_cast<int>(m_items[k]->size.cy));
            lineWidth += m_items[k]->size.cx;
        }
        int x = rect.left;
        // 0x1 centres each line horizontally, 0x2 right-aligns it, and otherwise it starts at the
        // left.
        if (m_align & 0x1)
            x = (rect.left + rect.right - lineWidth) >> 1;
        else if (m_align & 0x2)
            x = rect.right - lineWidth;
        for (size_t k = first; k <= i; ++k) {
            const LabelItem& run = *m_items[k];
            GFont* previous = nullptr;
            if (m_selectFont)
                previous = surface->SelectFontObject(run.font ? run.font : f0);
            // A run colour of 0 means the caller's colour.
            unsigned long runColour = run.colour ? run.colour : colour;
            int y = top;
            // Within a line, each run is centred or bottom-aligned against the tallest run, using
            // the same bits as the block.
            if (m_align & 0x4)
                y = (2 * top - run.size.cy + lineHeight) >> 1;
            else if (m_align & 0x8)
                y = top + lineHeight - run.size.cy;
            surface->PaintTextOut(x, y, run.text.c_str(), run.text.length(), runColour, 0);
            x += run.size.cx;
            if (m_selectFont)
                surface->SelectFontObject(previous);
        }
        top += lineHeight;
        first = i + 1;
    }
}

void CNodeHtmlTextData::GetPrintText(BasicStringBufferA& out)
{
    for (auto& run : m_items)
        out.append(run->text.c_str());
}

void CNodeHtmlTextData::NodeDataToEditor(TnStringA& out)
{
    // m_dataIndex names the edited run; when it is out of range, out is left unchanged.
    if (ValidIndex(m_dataIndex))
        out = m_items[m_dataIndex]->text;
}

void CNodeHtmlTextData::EditorToNodeData(const TnStringA& text)
{
    if (ValidIndex(m_dataIndex))
        SetItemText(m_dataIndex, text);
}

void CNodeHtmlTextData::GetValueData(DataType type, ValuePack& out)
{
    if (!ValidIndex(m_dataIndex))
        return;
    const TnStringA& text = m_items[m_dataIndex]->text;
    // A type other than these three leaves out untouched.
    if (type == DataType_Int)
        out.integer = text.toInt(true);
    else if (type == DataType_Number)
        out.number = text.tofloat(true);
    else if (type == DataType_Text)
        out.text = text;
}

void CNodeHtmlTextData::OnTranslateLanguage()
{
    for (int i = 0; i < LabelCounts(); ++i) {
        TnStringA translated;
        // Each translated run goes through SetItemText, so every changed run triggers its own
        // refresh.
        if (LangTranslateToTnString(translated, m_items[i]->text.c_str(), 0))
            SetItemText(i, translated);
    }
}

void CNodeHtmlTextData::ShellNodeDataAttribute(const TnStringA& name, const TnStringA& value)
{
    if (name.compare_no_case("text-align") == 0) {
        // The value starts at 0x20 and keeps it unless ParseToAlign changes it.
        unsigned int align = 0x20;
        UtilsString::ParseToAlign(align, value.c_str());
        m_align = align;
    } else if (name.compare_no_case("select-font") == 0) {
        // Other names are not handled here and are ignored.
        m_selectFont = value.is_true() ? 1 : 0;
    }
}

}  // namespace TNC

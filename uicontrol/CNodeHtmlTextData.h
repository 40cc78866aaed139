// Rich text in a small subset of HTML (b, i, u, s, font, br, a), parsed once into a flat list of
// styled runs and laid out line by line when drawn. The multi-style label derives from it and
// repaints in OnRefreshHtml. Fonts of runs are borrowed from the font cache, which outlives them.
#pragma once

#include "uicontrol/CNodeData.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace TNC {

// One run of text in one style.
struct LabelItem {
    TnStringA text;
    TnStringA link;  // the "href" of an "a" element, kept only
    uint32_t colour = 0;  // 0: the host's colour
    SIZE size{0, 0};
    int fontSize = 0;
    uint32_t style = 0;  // GFont style bits: bold, italic, underline, strike-out
    int lineBreak = 0;   // 1: the line ends after this run
    GFont* font = nullptr;
};

// The style handed down the element tree, by value.
struct HtmlItemDataStyle {
    GFont* font = nullptr;
    uint32_t colour = 0;
    uint32_t style = 0;
    int fontSize = 0;
};

class CNodeHtmlTextData : public CNodeData {
    UI_DECLARE_RUNTIME_CLASS(CNodeHtmlTextData)

    // Replaces the runs (without refresh); a null font means the default font.
    void SetHtmlText(const char* html, GFont* font);
    // Appends the runs of a root whose tag contains "html" (any case); other roots add nothing.
    void OnParseHtmlData(XMLItemA* element, GFont* font, unsigned long colour);
    void OnParseHtmlItemData(XMLItemA* element, HtmlItemDataStyle style);
    void Addlabel(const char* text, unsigned long colour, GFont* font, const char* link);
    void Clear(int refresh);
    int LabelCounts() const { return static_cast<int>(m_items.size()); }
    const LabelItem* GetItem(int index) const;
    int FindItem(const char* text, int ignoreCase) const;
    // The tallest run among first..last.
    int GetLineHeight(int first, int last) const;
    void SetItemText(int index, TnStringA text);
    void SetAlign(unsigned int align) { m_align = align; }
    unsigned int GetAlignWord() const { return m_align; }
    void SetDataIndex(int index) { m_dataIndex = index; }
    void SetSelectFontWhenDraw(int select) { m_selectFont = select; }
    // Shares the source's runs (the run objects themselves) and takes its alignment and data
    // index; copying from itself does nothing.
    void ShareHtmlContent(const CNodeHtmlTextData& source);
    // The size with explicit breaks only.
    SIZE AdaptSize() const;
    // The height the runs need when wrapped at width.
    int AdaptFixedWidth(int width) const;

    // Called once per run whose text changed; a host repaints here.
    virtual void OnRefreshHtml();

    void OnParseNodeData(XMLItemA* item, CControlUI* host) override;
    void OnDrawNodeData(ISurface* surface, int state, RECT rect, unsigned long colour, unsigned int format,
                        PathTransInfo* trans) override;
    void GetPrintText(BasicStringBufferA& out) override;
    void NodeDataToEditor(TnStringA& out) override;
    void EditorToNodeData(const TnStringA& text) override;
    void GetValueData(DataType type, ValuePack& out) override;
    void OnTranslateLanguage() override;
    // "text-align" and "select-font"; nothing else, not even "layout".
    void ShellNodeDataAttribute(const TnStringA& name, const TnStringA& value) override;

private:
    static constexpr unsigned long kDefaultColour = 0xff124578;

    bool ValidIndex(int index) const { return index >= 0 && index < LabelCounts(); }

    std::vector<std::shared_ptr<LabelItem>> m_items;
    unsigned int m_align = 0x2 | 0x8;
    int m_dataIndex = -1;
    int m_selectFont = 1;
};

}  // namespace TNC

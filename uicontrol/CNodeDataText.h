// The common cell contents: a text, an integer, a number or a percentage bar, each optionally
// preceded by an icon and drawn in its own font and colour. Icons and fonts are borrowed from
// the resource registry and the font cache, which outlive every node data.
#pragma once

#include "graphics/GradientRoundRect.h"
#include "uicontrol/CNodeData.h"

#include <cstdint>
#include <functional>

namespace TNC {

class GImageIconInfo;

// The icon, colour and font shared by the family, and the routine that draws an icon and a text
// side by side. A colour read from "color" carries 0xff000000 as a set-marker.
class CNodeDataIconPrefix : public CNodeData {
public:
    CNodeDataIconPrefix() = default;
    CNodeDataIconPrefix(GImageIconInfo* icon, unsigned long colour)
        : m_icon(icon), m_colour(static_cast<uint32_t>(colour))
    {
    }
    void SetFont(GFont* font) { m_font = font; }
    void SetTextStyle(GImageIconInfo* icon, unsigned long colour)
    {
        m_icon = icon;
        m_colour = static_cast<uint32_t>(colour);
    }
    // "font".
    void ShellNodeDataAttribute(const TnStringA& name, const TnStringA& value) override;

    // At place's top-left, its own size; through the path storage of trans when given (the image
    // kinds share it).
    static void DrawIcon(ISurface* surface, GImageIconInfo* icon, const RECT& place, PathTransInfo* trans);
    // The size in state 0; (0, 0) without an icon.
    static SIZE IconExtent(GImageIconInfo* icon);

protected:
    // Icon then text in rect narrowed by 2 on both sides, gap 4; the own colour (as stored) when
    // non-zero, else colour; the own font selected meanwhile. A negative length: zero-terminated.
    void DrawPrefixText(ISurface* surface, RECT rect, unsigned long colour, unsigned int format, const char* text,
                        int length, PathTransInfo* trans);

    GImageIconInfo* m_icon = nullptr;
    uint32_t m_colour = 0;
    GFont* m_font = nullptr;
};

class CNodeDataText : public CNodeDataIconPrefix {
    UI_DECLARE_RUNTIME_CLASS(CNodeDataText)

    CNodeDataText() = default;
    explicit CNodeDataText(TnStringA text) : m_text(text) {}
    void SetValue(TnStringA text) { m_text = text; }
    const TnStringA& GetValue() const { return m_text; }

    void OnDrawNodeData(ISurface* surface, int state, RECT rect, unsigned long colour, unsigned int format,
                        PathTransInfo* trans) override;
    void GetPrintText(BasicStringBufferA& out) override;
    void NodeDataToEditor(TnStringA& out) override;
    void EditorToNodeData(const TnStringA& text) override;
    // 0 when equal.
    int Compare(const char* text, int ignoreCase) override;
    void GetValueData(DataType type, ValuePack& out) override;
    // The own font, else font; text size plus icon size on both axes.
    unsigned int GetNodeAdaptWidth(const GFont* font) override;
    unsigned int GetNodeAdaptHeight(const GFont* font) override;
    void OnSaveConfigSetting(XMLItemA* node) override;
    void OnTranslateLanguage() override;
    // "text", "color", "icon", then the icon prefix's.
    void ShellNodeDataAttribute(const TnStringA& name, const TnStringA& value) override;

protected:
    SIZE AdaptSize(const GFont* font);

    TnStringA m_text;
};

// A text with its own alignment word, laid out as a text layout does (icon above, centred, by
// default); its colour counts only with the set-marker, and then without it.
class CNodeDataTextAlign : public CNodeDataText {
    UI_DECLARE_RUNTIME_CLASS(CNodeDataTextAlign)

    CNodeDataTextAlign() = default;
    explicit CNodeDataTextAlign(TnStringA text) : CNodeDataText(text) {}
    void SetAlign(unsigned int align) { m_align = align; }

    void OnDrawNodeData(ISurface* surface, int state, RECT rect, unsigned long colour, unsigned int format,
                        PathTransInfo* trans) override;
    unsigned int GetNodeAdaptWidth(const GFont*) override { return 0; }
    unsigned int GetNodeAdaptHeight(const GFont*) override { return 0; }
    // "text-align", then always the text kind's names.
    void ShellNodeDataAttribute(const TnStringA& name, const TnStringA& value) override;

private:
    unsigned int m_align = 0x2000005;
};

class CNodeDataTextGradient : public CNodeDataText, public GradientRoundRect {
    UI_DECLARE_RUNTIME_CLASS(CNodeDataTextGradient)

    CNodeDataTextGradient() = default;
    explicit CNodeDataTextGradient(TnStringA& text) : CNodeDataText(text) {}
    void OnDrawNodeData(ISurface* surface, int state, RECT rect, unsigned long colour, unsigned int format,
                        PathTransInfo* trans) override;
};

// A text shown through a conversion; an empty conversion shows the text itself.
class CNodeDataEnumText : public CNodeDataText {
public:
    using Convert = std::function<TnStringA(TnStringA&)>;
    CNodeDataEnumText(TnStringA text, Convert convert) : CNodeDataText(text), m_convert(std::move(convert)) {}
    void OnDrawNodeData(ISurface* surface, int state, RECT rect, unsigned long colour, unsigned int format,
                        PathTransInfo* trans) override;

private:
    Convert m_convert;
};

// The content of an item element (a list item, a tree node): made by className (a text for an
// empty or unknown class), given every attribute and then every child element with host.
std::shared_ptr<CNodeData> CreateItemNodeData(XMLItemA* item, const TnStringA& className, CControlUI* host);

}  // namespace TNC

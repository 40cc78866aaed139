// Node data that shows a value the caller owns (a variable, a string, a text layout), so a cell
// always draws the caller's current value without being told. Made by code only; all report
// "CNodeData" as their class name.
//
// Lifetime: each kind keeps a reference or pointer to the caller's object and never frees it.
// The caller's object must outlive the node data (and every cell or list holding it).
#pragma once

#include "graphics/GradientRoundRect.h"
#include "uicontrol/CNodeData.h"
#include "uicontrol/CTextLayout.h"

#include <functional>
#include <string>

namespace TNC {

class GImageIconInfo;

// The image the caller's variable holds when drawn, at the rectangle's top-left, its own size.
class CNodeDataImageQuote : public CNodeData {
public:
    // icon: the caller's variable; it must outlive this node data.
    explicit CNodeDataImageQuote(GImageIconInfo*& icon) : m_icon(icon) {}
    void OnDrawNodeData(ISurface* surface, int state, RECT rect, unsigned long colour, unsigned int format,
                        PathTransInfo* trans) override;
    unsigned int GetNodeAdaptWidth(const GFont* font) override;
    unsigned int GetNodeAdaptHeight(const GFont* font) override;

private:
    GImageIconInfo*& m_icon;
};

// The caller's text drawn through the caller's text layout.
class CNodeDataTextLayoutQuote : public CNodeData {
public:
    // layout and text: the caller's; both must outlive this node data.
    CNodeDataTextLayoutQuote(CTextLayout& layout, TnStringA& text) : m_layout(layout), m_text(text) {}
    void OnDrawNodeData(ISurface* surface, int state, RECT rect, unsigned long colour, unsigned int format,
                        PathTransInfo* trans) override;
    void GetPrintText(BasicStringBufferA& out) override;
    void NodeDataToEditor(TnStringA& out) override;
    void EditorToNodeData(const TnStringA& text) override;
    void GetValueData(DataType type, ValuePack& out) override;
    unsigned int GetNodeAdaptWidth(const GFont* font) override;
    unsigned int GetNodeAdaptHeight(const GFont* font) override;

private:
    SIZE AdaptSize(const GFont* font) const;

    CTextLayout& m_layout;
    TnStringA& m_text;
};

// An icon and a colour asked of the caller at every paint; either function may be empty.
class CNodeDataImageFunc : public CNodeData {
public:
    using IconFunc = std::function<GImageIconInfo*()>;
    using ColourFunc = std::function<unsigned long()>;

    CNodeDataImageFunc(IconFunc icon, ColourFunc colour) : m_iconFunc(std::move(icon)), m_colourFunc(std::move(colour))
    {
    }
    void OnDrawNodeData(ISurface* surface, int state, RECT rect, unsigned long colour, unsigned int format,
                        PathTransInfo* trans) override;
    unsigned int GetNodeAdaptWidth(const GFont* font) override;
    unsigned int GetNodeAdaptHeight(const GFont* font) override;

protected:
    // Icon and text in rect narrowed by 2 on both sides, gap 4; the colour function's answer, when
    // there is one, replaces colour. A negative length means zero-terminated.
    void DrawPrefixTextA(ISurface* surface, RECT rect, unsigned long colour, unsigned int format, const char* text,
                         int length);
    void DrawPrefixTextW(ISurface* surface, RECT rect, unsigned long colour, unsigned int format,
                         const char16_t* text, int length);
    SIZE IconSize() const;

    IconFunc m_iconFunc;
    ColourFunc m_colourFunc;
};

class CNodeDataDoubleQuote : public CNodeDataImageFunc {
public:
    // value and precision: the caller's; both must outlive this node data.
    CNodeDataDoubleQuote(double& value, int& precision, IconFunc icon, ColourFunc colour)
        : CNodeDataImageFunc(std::move(icon), std::move(colour)), m_value(&value), m_precision(&precision)
    {
    }
    void OnDrawNodeData(ISurface* surface, int state, RECT rect, unsigned long colour, unsigned int format,
                        PathTransInfo* trans) override;
    void GetPrintText(BasicStringBufferA& out) override;
    void NodeDataToEditor(TnStringA& out) override;
    void EditorToNodeData(const TnStringA& text) override;
    void GetValueData(DataType type, ValuePack& out) override;

private:
    double* m_value;
    int* m_precision;
};

class CNodeDataIntQuote : public CNodeDataImageFunc {
public:
    // value: the caller's; it must outlive this node data.
    CNodeDataIntQuote(int& value, IconFunc icon, ColourFunc colour)
        : CNodeDataImageFunc(std::move(icon), std::move(colour)), m_value(&value)
    {
    }
    void OnDrawNodeData(ISurface* surface, int state, RECT rect, unsigned long colour, unsigned int format,
                        PathTransInfo* trans) override;
    void GetPrintText(BasicStringBufferA& out) override;
    void NodeDataToEditor(TnStringA& out) override;
    void EditorToNodeData(const TnStringA& text) override;
    void GetValueData(DataType type, ValuePack& out) override;

private:
    int* m_value;
};

class CNodeDataTextQuote : public CNodeDataImageFunc {
public:
    // text: the caller's; it must outlive this node data.
    CNodeDataTextQuote(std::string& text, IconFunc icon, ColourFunc colour)
        : CNodeDataImageFunc(std::move(icon), std::move(colour)), m_text(&text)
    {
    }
    void OnDrawNodeData(ISurface* surface, int state, RECT rect, unsigned long colour, unsigned int format,
                        PathTransInfo* trans) override;
    void GetPrintText(BasicStringBufferA& out) override;
    void NodeDataToEditor(TnStringA& out) override;
    void EditorToNodeData(const TnStringA& text) override;
    void GetValueData(DataType type, ValuePack& out) override;
    unsigned int GetNodeAdaptWidth(const GFont* font) override;
    unsigned int GetNodeAdaptHeight(const GFont* font) override;

private:
    SIZE TextSize(const GFont* font) const;

    std::string* m_text;
};

// The text quote over a gradient (or solid) rounded background.
class CNodeDataTextGradientQuote : public CNodeDataTextQuote, public GradientRoundRect {
public:
    CNodeDataTextGradientQuote(std::string& text, IconFunc icon, ColourFunc colour)
        : CNodeDataTextQuote(text, std::move(icon), std::move(colour))
    {
    }
    void OnDrawNodeData(ISurface* surface, int state, RECT rect, unsigned long colour, unsigned int format,
                        PathTransInfo* trans) override;
};

}  // namespace TNC

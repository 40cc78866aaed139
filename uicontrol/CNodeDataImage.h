// Image and colour cell contents: an icon (alone or over a gradient), a solid fill and a colour
// swatch. Icons are borrowed from the resource registry, which outlives every node data.
#pragma once

#include "graphics/GColor.h"
#include "graphics/GradientRoundRect.h"
#include "uicontrol/CNodeData.h"

#include <cstdint>

namespace TNC {

class GImageIconInfo;

// The icon at its own size: centred with format bit 0x1; otherwise at the top-left, moved to the
// right edge by 0x2 and to the bottom edge by 0x4.
class CNodeDataImage : public CNodeData {
    UI_DECLARE_RUNTIME_CLASS(CNodeDataImage)

    CNodeDataImage() = default;
    explicit CNodeDataImage(GImageIconInfo* icon) : m_icon(icon) {}
    void SetIcon(GImageIconInfo* icon) { m_icon = icon; }
    GImageIconInfo* GetIcon() const { return m_icon; }

    void OnDrawNodeData(ISurface* surface, int state, RECT rect, unsigned long colour, unsigned int format,
                        PathTransInfo* trans) override;
    unsigned int GetNodeAdaptWidth(const GFont* font) override;
    unsigned int GetNodeAdaptHeight(const GFont* font) override;
    // "icon": a registered image by name.
    void ShellNodeDataAttribute(const TnStringA& name, const TnStringA& value) override;

protected:
    GImageIconInfo* m_icon = nullptr;
};

// The icon over the gradient background; the icon comes from the constructor only.
class CNodeDataImageGradient : public CNodeDataImage, public GradientRoundRect {
    UI_DECLARE_RUNTIME_CLASS(CNodeDataImageGradient)

    CNodeDataImageGradient() = default;
    explicit CNodeDataImageGradient(GImageIconInfo* icon) : CNodeDataImage(icon) {}
    void OnDrawNodeData(ISurface* surface, int state, RECT rect, unsigned long colour, unsigned int format,
                        PathTransInfo* trans) override;
    // "layout" only.
    void ShellNodeDataAttribute(const TnStringA& name, const TnStringA& value) override;
};

// Fills the whole rectangle.
class CNodeDataSolidColor : public CNodeData {
    UI_DECLARE_RUNTIME_CLASS(CNodeDataSolidColor)

    CNodeDataSolidColor() = default;
    void SetColor(const GColor& colour) { m_colour = colour; }
    GColor GetColor() const { return m_colour; }

    void OnDrawNodeData(ISurface* surface, int state, RECT rect, unsigned long colour, unsigned int format,
                        PathTransInfo* trans) override;
    // "color": a packed colour (top byte transparency); a text that is no colour changes nothing.
    void ShellNodeDataAttribute(const TnStringA& name, const TnStringA& value) override;

private:
    GColor m_colour;
};

// A packed colour value (0xTTBBGGRR) shown as a centred dot and edited as hexadecimal text.
class CNodeDataColor : public CNodeData {
    UI_DECLARE_RUNTIME_CLASS(CNodeDataColor)

    explicit CNodeDataColor(unsigned long value = 0) : m_value(static_cast<uint32_t>(value)) {}
    void SetValue(unsigned long value) { m_value = static_cast<uint32_t>(value); }
    uint32_t GetValue() const { return m_value; }

    void OnDrawNodeData(ISurface* surface, int state, RECT rect, unsigned long colour, unsigned int format,
                        PathTransInfo* trans) override;
    void GetPrintText(BasicStringBufferA& out) override;
    void NodeDataToEditor(TnStringA& out) override;
    // A text that is no colour changes nothing.
    void EditorToNodeData(const TnStringA& text) override;
    void GetValueData(DataType type, ValuePack& out) override;
    // "text" or "color".
    void ShellNodeDataAttribute(const TnStringA& name, const TnStringA& value) override;

private:
    uint32_t m_value;
};

}  // namespace TNC

// Buttons painted with gradient brushes: CButtonGradientUI fills its rounded background with the
// brush of its paint status and strokes its border with the normal brush (each falls back to the
// plain button's colours without a brush); CButtonPolygonUI is a regular polygon, filled, stroked
// and hit-tested by its outline.
#pragma once

#include "graphics/CBrushGradientSet.h"
#include "graphics/GPathStorage.h"
#include "uicontrol/CButtonUI.h"

namespace TNC {

class CButtonGradientUI : public CButtonUI, public CBrushGradientSet {
    UI_DECLARE_RUNTIME_CLASS(CButtonGradientUI)

public:
    CButtonGradientUI() = default;

    // "back-gradient", "back-gradient-normal", "-light", "-selected", "-disable"; the rest to the button.
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    int DoPaintBackGround(ISurface* surface, RECT* rect) override;
    int DoPaintBorder(ISurface* surface, RECT* rect) override;
    // Only from another gradient button: the four brushes, then the button's.
    void CloneAttribute(CControlUI* source) override;

protected:
    // 1 when the name was a gradient name and went to the brush set.
    int ShellBackGradient(const TnStringA& name, const TnStringA& value);
};

class CButtonPolygonUI : public CButtonGradientUI {
    UI_DECLARE_RUNTIME_CLASS(CButtonPolygonUI)

public:
    // A layout file could ask for any number of vertices: more than this many are not built.
    static constexpr int kMaxEdgeCount = 360;

    CButtonPolygonUI() = default;

    // Ignored unless 2 < count; counts above kMaxEdgeCount give kMaxEdgeCount.
    void SetEdgeCount(int count);
    int GetEdgeCount() const { return m_edgeCount; }
    // Degrees; 90 puts the first vertex straight up, 0 at the middle of the right side.
    void SetAngleStart(int degrees);
    int GetAngleStart() const { return m_angleStart; }

    // "edge-count", "angle-start" and the gradient names; the rest to the gradient button.
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    void OnControlSize() override;
    // Inside the outline only.
    bool HitTest(POINT point) override;
    int DoPaintShadow(ISurface* surface, bool inset, RECT* rect) override;
    int DoPaintBackGround(ISurface* surface, RECT* rect) override;
    int DoPaintBorder(ISurface* surface, RECT* rect) override;

private:
    // Builds the outline from the control rectangle when it is empty or the rectangle moved.
    GPathStorage& Outline();
    // The square the brushes span: side 2 * int(min(w, h) / 2), centred on the rectangle.
    RECT BrushSquare() const;

    int m_edgeCount = 6;
    int m_angleStart = 90;
    GPathStorage m_outline;
    RECT m_outlineRect{};
};

}  // namespace TNC

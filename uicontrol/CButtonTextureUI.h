// A gradient button whose face is the outline of its text: the glyph outlines of the control text
// in the control's font, fitted into the control, optionally skewed and rotated, and filled with
// the label icon (a texture), the normal gradient brush or the text colour. In edit mode the user
// drags single outline points or the whole outline.
//
// Edit-mode drag (left button):
//   press on a point (radius 3)       -> that point is selected
//   press elsewhere                   -> the last drag joins the offset; whole drag when inside
//   move, pressed, point selected     -> the point follows the pointer (through the inverse)
//   move, pressed, whole drag         -> the drag is pointer - press point; the outline refits
//   release or leave                  -> no point selected
#pragma once

#include "foundation/VecMatrix.h"
#include "graphics/GBrushGradient.h"
#include "graphics/GPathStorage.h"
#include "uicontrol/CButtonGradientUI.h"

namespace TNC {

class CButtonTextureUI : public CButtonGradientUI {
    UI_DECLARE_RUNTIME_CLASS(CButtonTextureUI)

public:
    CButtonTextureUI();

    void EnableEdit(bool edit) { m_edit = edit ? 1 : 0; }
    bool IsEditEnabled() const { return m_edit != 0; }
    // Shares of the control's width and height the outline may fill; ignored unless both are
    // above 0. Refits at once.
    void SetPathScale(float sx, float sy);
    VecFloat2 GetPathScale() const { return m_scale; }
    // Radians; refits on a change. An angle that is not finite is ignored.
    void SetPathAngle(float radians);
    float GetPathAngle() const { return m_angle; }
    void SetPathSkew(float x, float y) { m_skew = VecFloat2(x, y); }
    // The glyph outline in font units; its transform maps it into the control.
    GPathStorage& GetOutline() { return m_outline; }
    const Transform2d& GetOutlineTransform() { return m_outlineTransform.GetTransform2d(); }
    int GetSelectedPoint() const { return m_selectedPoint; }
    // Fits the outline into the control (nothing without points).
    void UpdateTransform();
    // The first outline point (in order) whose screen position lies closer than radius; -1.
    int HitTestPathPoint(POINT point, int radius);

    // "text" (also to the gradient button), "enable-edit", "scale" (applied at the next size
    // change), "angle" (degrees, taken modulo 360); the rest to the gradient button.
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    void OnControlSize() override { UpdateTransform(); }
    int OnMouseMove(WPARAM wparam, LPARAM lparam) override;
    int OnMouseLeave(WPARAM wparam, LPARAM lparam) override;
    int OnLButtonDown(WPARAM wparam, LPARAM lparam) override;
    int OnLButtonUp(WPARAM wparam, LPARAM lparam) override;
    int DoPaintShadow(ISurface* surface, bool inset, RECT* rect) override;
    int DoPaintBackGround(ISurface*, RECT*) override { return 1; }
    int DoPaint(ISurface* surface, RECT* rect) override;
    // UIMSG_FONT_CHANGED and UIMSG_TEXT_CHANGED rebuild the outline; then the base handling.
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override;
    // The outline's fitted bounds; 0 without glyphs.
    int LayoutAdaptWidth(int height) override;
    int LayoutAdaptHeight(int width) override;

private:
    void RebuildOutline();
    void PaintFill(ISurface* surface, PathTransInfo& info);
    void PaintEditOverlay(ISurface* surface);

    GPathStorage m_outline;
    PathTransformAffine m_outlineTransform;
    int m_wholeDrag = 0;
    int m_edit = 0;
    int m_selectedPoint = -1;
    VecFloat2 m_skew{0, 0};
    VecFloat2 m_drag{0, 0};
    VecFloat2 m_offset{0, 0};
    VecFloat2 m_scale{0.9f, 0.9f};
    float m_angle = 0;
};

}  // namespace TNC

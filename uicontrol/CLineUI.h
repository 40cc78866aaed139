// Two drawing controls without text: a straight line between two points given as fractions of
// the control rectangle, and an arrow, either across its own rectangle or joining two other
// controls (its anchors) named in the layout file, optionally bent into an arc.
#pragma once

#include "foundation/PenType.h"
#include "foundation/VecMatrix.h"
#include "framework/SizeValue.h"
#include "uicontrol/CControlUI.h"

namespace TNC {

class CLineUI : public CControlUI {
    UI_DECLARE_RUNTIME_CLASS(CLineUI)

public:
    CLineUI();

    // In points: scaled by the global point scale when drawn.
    void SetLineSize(int size) { m_lineSize = size; }
    int GetLineSize() const { return m_lineSize; }
    // Fractions of the control's width and height; drawn clamped to the rectangle.
    void SetLinePoints(VecFloat2 start, VecFloat2 end)
    {
        m_start = start;
        m_end = end;
    }
    VecFloat2 GetStartPoint() const { return m_start; }
    VecFloat2 GetEndPoint() const { return m_end; }
    void SetPenType(PenType type) { m_penType = type; }
    PenType GetPenType() const { return m_penType; }

    // "line-type", "line-size", "pos" ("x1,y1,x2,y2", missing numbers 0); the rest to the base.
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    int DoPaint(ISurface* surface, RECT* rect) override;
    // Only from another line: size, points and pen type, then the base's.
    void CloneAttribute(CControlUI* source) override;

private:
    int m_lineSize = 1;
    VecFloat2 m_start{0.0f, 0.5f};
    VecFloat2 m_end{1.0f, 0.5f};
    PenType m_penType = PenDashDot;
};

// The arrow is never hit and paints without the clip box, so it may reach outside its rectangle.
// Anchors are held by name and looked up in the control registry at each paint: a destroyed
// anchor is simply not found, and the arrow then runs across its own rectangle.
class CLineArrowUI : public CControlUI {
    UI_DECLARE_RUNTIME_CLASS(CLineArrowUI)

public:
    // A point inside an anchor's rectangle: percent mode (value 0..100 of the size) or pixels.
    struct Anchor {
        TnStringA name;  // empty: no anchor
        SizeValue x;
        SizeValue y;
    };

    CLineArrowUI();

    // Sideways bend of an anchored arrow in pixels; 0 draws it straight.
    void SetArcSize(int size) { m_arcSize = size; }
    int GetArcSize() const { return m_arcSize; }
    // Inset of a free arrow's start from its rectangle's edge, in pixels.
    void SetArrowSize(int size) { m_arrowSize = size; }
    int GetArrowSize() const { return m_arrowSize; }
    // In pixels, not scaled.
    void SetLineSize(int size) { m_lineSize = size; }
    int GetLineSize() const { return m_lineSize; }
    void SetPenType(PenType type) { m_penType = type; }
    PenType GetPenType() const { return m_penType; }
    // The control named is looked up in the arrow's manager whenever the arrow paints.
    void SetAnchor(bool end, const TnStringA& controlName, SizeValue x, SizeValue y);
    const Anchor& GetAnchor(bool end) const { return end ? m_endAnchor : m_startAnchor; }
    // The anchor's control as found now; null when none is set or it no longer exists.
    CControlUI* FindAnchorControl(bool end) const;
    // The points the arrow runs through now (two, or three with an arc), as painting uses them.
    int GetArrowPoints(VecFloat2 out[3]) const;

    // "line-type", "line-size", "arrow-size", "arc-size"; the rest to the base.
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    // "start" and "end" elements: "control-name" and "layout" (an anchor found now and a layout
    // given replace that end's anchor; otherwise nothing changes).
    void OnParseItemData(XMLItemA* item) override;
    bool HitTest(POINT) override { return false; }
    int DoPaint(ISurface* surface, RECT* rect) override;
    // Only from another arrow: arrow size, line size and pen type (not the arc or the anchors).
    void CloneAttribute(CControlUI* source) override;

private:
    POINT AnchorPoint(const Anchor& anchor, CControlUI* control) const;

    int m_arcSize = 30;
    int m_arrowSize = 5;
    int m_lineSize = 2;
    PenType m_penType = PenSolid;
    Anchor m_startAnchor;
    Anchor m_endAnchor;
};

}  // namespace TNC

// A straight value axis between two pixel points. It maps values onto the segment and back,
// shows a view window inside a larger data range, and paints its scroll bar, ticks, labels and
// line. For the planes built from it, it also draws grid lines, bands, border lines, a user
// line and single ticks across another axis. The user pages and zooms the view window with the
// scroll bar, the wheel or by dragging the plot, and edits the window's ends in place.
#pragma once

#include "chart/CChartAxis.h"
#include "framework/EventInterfaces.h"
#include "uicontrol/CSliderUI.h"  // TickMarkID, TickMarkPositon

#include <cstdint>

namespace TNC {

enum AxisLayoutType : int32_t {
    AxisLayoutMin = 0,    // on the diagram's left (vertical) or bottom (horizontal) side
    AxisLayoutMax = 1,    // right or top
    AxisLayoutValue = 2,  // where the perpendicular axis shows the layout value
};

// What part of the scroll bar the pointer is over.
enum ScrollHitState : int32_t {
    ScrollHitNone = 0,
    ScrollHitThumb = 1,
    ScrollHitStart = 2,
    ScrollHitEnd = 3,
};

class LinearAxis : public CChartAxis, public ICommitTarget {
    UI_DECLARE_RUNTIME_CLASS(LinearAxis)

public:
    LinearAxis() = default;

    // [SECTION] Coordinate system
    // x becomes the pixel x and y of value x; y is not read.
    void Transform(double* x, double* y) override;
    void Transform2x2(double* w, double* h) override;
    int GetAffineMap(double (&m)[6]) override;
    int IsInPath(double x, double y) override;
    double GetCoordinateWeight(double w) override;
    void GetCoordinateValue(int x, int y, double* out, int count) override;
    void OnCalcAxisPosition(RECT rc) override;
    void OnTranslateLanguage() override;
    void OnPaintChart(ISurface* surface, RECT* dirty) override;
    int OnNotifyMessage(IEventHandler* host, UINT message, WPARAM wparam, LPARAM lparam) override;
    double GetAxisNewTimePos(int which) override;
    void GetDataRange(int which, double& min, double& max) override;
    void ShellCoordinateAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list) override;
    const char* GetAxisTypeId() override { return "LinearAxis"; }
    void Swap() override { m_vertical = !m_vertical; }

    // [SECTION] Value mapping
    double GetValueInPercent(double v) const;
    VecFloat2 ViewPoint(double v) const;
    POINT ViewPointRound(double v) const;
    // From the view minimum's point to v's; the whole segment when the view range is 0.
    VecFloat2 ValueVector(double v) const;
    VecFloat2 WeightVector(double w) const;
    double ScreenPointToValue(double x, double y) const;
    int IsInViewport(double v) const;
    int IsViewportArea(double v) const;
    VecFloat2 DirectionVector(int normalise, int withoutHead) const;
    void GetAxisStartToEndPoint(POINT& s, POINT& e, int withoutHead) const;
    VecFloat2 GetAxisVectorNormal() const;
    double GetProjectionOnTheNormalVector(LinearAxis* other, POINT p) const;
    VecFloat2 ViewSketchPoint(double a, double b) const;
    VecFloat2 ViewSketchSize(double w, double h) const;
    double GetPrecisionUnit(int signedUnit) const;
    double MinorStep() const { return m_minorStep; }
    double MajorStep() const { return m_minorStep * m_majorCount; }
    double MinorUnit();
    double MajorUnit();

    // [SECTION] Settings
    void SetAxisPosition(int x1, int y1, int x2, int y2);
    void SetAxisPosition(POINT start, POINT end) { SetAxisPosition(start.x, start.y, end.x, end.y); }
    void SetAxisHeadOffset(int offset);
    double GetAxisHeadOffset() const { return m_headOffset; }
    void SetAxisPosNorOffset(int offset) { m_normalOffset = offset; }
    void SetAxisText(const TnStringA& text) { m_title = text; }
    const TnStringA& GetAxisText() const { return m_title; }
    void SetLabelAngle(double radians) { m_labelAngle = float(radians); }
    void SetLabelVector(const VecFloat2& v) { m_labelVector = v; }
    void SetLayoutType(AxisLayoutType type, double value);
    void SetPerpendecularAxis(LinearAxis* axis) { m_perpendicular = axis; }
    LinearAxis* GetPerpendecularAxis() const { return m_perpendicular; }
    void SetPrecisionUnit(double unit);
    void SetScrollSize(int size);
    void SetTickLabelSpacing(int spacing) { m_labelSpacing = spacing; }
    void SetVertical(int vertical) { m_vertical = vertical; }
    int IsVertical() const { return m_vertical; }
    // The planes' switches; the axis base's own grid-line switch is separate.
    void ShowGridLine(int on) { m_showGridLine = on; }
    void ShowGridBk(int on) { m_showGridBk = on; }
    int IsShowGridLine() const { return m_showGridLine; }
    int IsShowGridBk() const { return m_showGridBk; }
    void EnableZoomd(int on) { m_zoom = on; }
    int IsZoomd() const { return m_zoom; }
    // The value under the pointer at the last UIMSG_CHART_MOUSEPOS.
    double GetCurHitValue() const { return m_pointerValue; }
    // Counts of 0 or less keep the old count.
    void SetTickMarkCount(TickMarkID id, int count);
    void SetTickMarkLineSize(TickMarkID id, int length);
    void SetTickMarkStyle(TickMarkID id, TickMarkPositon position);
    void SetTickMarkInfo(TickMarkID id, int count, int length, TickMarkPositon position);
    int GetTickMarkCount(TickMarkID id) const { return id == TickMark_Minor ? m_minorCount : m_majorCount; }
    int GetTickMarkPosition() const { return m_majorPos; }
    POINT GetAxisStart() const { return m_start; }
    POINT GetAxisEnd() const { return m_end; }
    double GetViewMin() const { return m_viewMin; }
    double GetViewMax() const { return m_viewMax; }
    VecFloat2 GetSelectFractions() const { return m_select; }
    VecFloat2 GetScrollOffset() const { return m_scrollOffset; }
    int GetScrollHitState() const { return m_scrollHit; }

    // [SECTION] Painting for the planes (each a no-op when the unit is 0)
    void OnPaintAxisGridLine(ISurface* surface, RECT* dirty, LinearAxis* other, const VecFloat2& offset);
    void OnPaintAxisGridFill(ISurface* surface, RECT* dirty, LinearAxis* other);
    void OnPaintAxisCustomFill(ISurface* surface, RECT* dirty, double from, double to, GColor colour,
                               LinearAxis* other);
    void OnPaintAxisLastBorderLine(ISurface* surface, RECT* dirty, LinearAxis* other);
    void OnPaintUserLine(ISurface* surface, RECT* dirty, POINT p, LineStyle* style, const GColor& colour,
                         LinearAxis* other);
    void OnPaintUserMajorTickLine(ISurface* surface, RECT* dirty, double v);
    void OnPaintAxisDataLabel(ISurface* surface, double v, const char* text, int len, unsigned long textColour,
                              const GColor& background);
    void DrawPaintGridLineByVector(ISurface* surface, RECT* dirty, VecFloat2 a, VecFloat2 b);
    void DrawCursor(ISurface* surface, const VecFloat2& p, const GColor& colour, int length);
    void DrawNormalVectorLine(ISurface* surface, const VecFloat2& base, const VecFloat2& along, const VecFloat2& from,
                              const VecFloat2& to, const GColor& colour, int width, LineStyle* style);
    void DrawNormalVectorTextAngle(ISurface* surface, const VecFloat2& base, const VecFloat2& along,
                                   const VecFloat2& offset, const char* text, int len, double angle,
                                   unsigned long colour, const GColor* background, const VecFloat2& padding);
    RECT GetLabelTextRect(ISurface* surface, const VecFloat2& base, const VecFloat2& along, const VecFloat2& offset,
                          SIZE size) const;

    // [SECTION] Paging, zoom and editing
    int IsScrollVaild() const;
    // a = b does nothing; keepView 0 fits the view window into the new range, otherwise the
    // window becomes the whole range.
    void SetDataRange(double a, double b, int keepView);
    // An empty or inverted window does nothing; the data range grows to hold the window.
    void SetSelectRange(double a, double b);
    void StorageTrackPage() { m_storedPage = m_select; }
    void MovePageToStart();
    void MovePageToEnd();
    // 1 when the selection fractions changed; the caller applies them.
    int OnChangePageRange(double delta, double minSize, unsigned type);
    unsigned HitScrollThumbStates(POINT p, VecFloat2 dir) const;
    unsigned HitScrollThumbFlags(POINT p) const;
    int DoMousemoveScrollView(IEventHandler* host, int dx, int dy, unsigned type);
    int DoMoveViewByPoint(IEventHandler* host, int dx, int dy, unsigned type);
    int NotifyZoomRange(double v);
    void OnSummitTarget(FourCode code, const char* text) override;

private:
    // The segment with the head vector taken off both ends.
    struct Segment {
        VecFloat2 s, e, g;
        float len = 0;
    };
    Segment segment(bool wholePixels) const;
    // The same without its length (a square root), for mapping values: charts map many thousand.
    Segment segmentEnds(bool wholePixels) const;
    // The tick geometry of one paint.
    struct Frame {
        Segment seg;
        VecFloat2 h, i, j;  // unit direction, outward normal, tick direction
        double minor = 0;   // minor step in values
        double major = 0;
        int scrollBar = 0;  // scroll bar thickness in pixels, 0 without one
    };
    // False when the axis draws nothing (unit 0, an empty or non-finite range, no length).
    bool makeFrame(Frame& frame, bool wholePixels) const;
    double signedUnit() const;
    double stepFor(double viewRange, double len) const;
    void updateDerived();
    double smallestPage() const;
    void applySelection();
    void defaultEnds(RECT rc, POINT& s, POINT& e) const;
    VecFloat2 valuePointOn(POINT s, POINT e, double v) const;
    bool spanOffsets(LinearAxis* other, const VecFloat2& p, VecFloat2& c, VecFloat2& d) const;
    void paintScrollBar(ISurface* surface, const Frame& f);
    void paintMinorTicks(ISurface* surface, const Frame& f);
    void paintMajorTicksAndLabels(ISurface* surface, const Frame& f);
    // Draws the label of value at the fraction unless it overlaps what it is checked against;
    // fills corners with where it went. False when skipped.
    bool drawLabel(ISurface* surface, const Frame& f, const VecFloat2& offset, double fraction, float angle,
                   const VecFloat2 (*avoid)[4], int avoidCount, VecFloat2 (&corners)[4]);
    void placeEditor(ISurface* surface, const Frame& f, const VecFloat2& offset, double fraction);
    void labelOffsetAndAngle(const Frame& f, VecFloat2& offset, float& angle) const;
    void openEditor(IEventHandler* host, POINT p);
    void endEditing();
    int onWheel(IEventHandler* host, WPARAM wparam);
    int onExtendRange(WPARAM wparam, LPARAM lparam);
    int OnMoveAxis(IEventHandler*, int) { return 0; }
    void applyTickStyle(const TnStringA& value, bool major);

    POINT m_start{0, 0};
    POINT m_end{0, 0};
    double m_dataMin = 0;
    double m_dataMax = 100;
    double m_viewMin = 0;
    double m_viewMax = 100;
    VecFloat2 m_select{0, 1};
    VecFloat2 m_storedPage{0, 1};
    double m_viewRecip = 0;
    double m_userValue = 0;
    double m_minorStep = 5;
    double m_unit = 1;
    int32_t m_minorCount = 4;
    int32_t m_majorCount = 5;
    int32_t m_minorLen = 3;
    int32_t m_majorLen = 5;
    int32_t m_majorPos = TickMark_Inside;
    int32_t m_labelSpacing = 4;
    float m_labelAngle = 0;
    int32_t m_minPageUnits = 1;
    int32_t m_minPagePixels = 10;
    int32_t m_scrollHit = ScrollHitNone;
    POINT m_grab{0, 0};
    VecFloat2 m_thumb[4];
    VecFloat2 m_startHandle;
    VecFloat2 m_endHandle;
    int32_t m_zoom = 0;
    TnStringA m_title;
    double m_headOffset = 0;
    double m_pointerValue = 0;
    VecFloat2 m_headVector;
    int32_t m_vertical = 0;
    LinearAxis* m_perpendicular = nullptr;
    int32_t m_layoutType = AxisLayoutMin;
    double m_layoutValue = 0;
    int32_t m_normalOffset = 0;
    int32_t m_scrollSize = 20;
    int m_showGridLine = 1;
    int m_showGridBk = 0;
    VecFloat2 m_scrollOffset;
    VecFloat2 m_labelVector;
};

}  // namespace TNC

// A horizontal or vertical slider on the progress bar: a track, a filled part, one thumb (single
// mode) or two thumbs selecting a range (range mode), tick lines with value labels, and value
// marks at the thumbs in range mode. Thumbs follow the mouse or the arrow keys; committed values
// move by whole steps of precision x minor counts, and each committed change runs the action.
//
// Thumb 1 holds the inherited value and is the upper end of a range; thumb 2 the lower end.
// Moving one past the other pushes the other along.
#pragma once

#include "uicontrol/CProgressBarUI.h"

#include <vector>

namespace TNC {

enum TickMarkID : int {
    TickMark_Minor = 1,
    TickMark_Major = 2,
};

// Where tick lines go beside the track; 3 acts as 4.
enum TickMarkPositon : int {
    TickMark_None = 0,
    TickMark_Inside = 1,
    TickMark_Outside = 2,
    TickMark_Cross = 4,
};

class CSliderUI : public CProgressBarUI {
    UI_DECLARE_RUNTIME_CLASS(CSliderUI)

public:
    CSliderUI();

    // Outside the range or not finite: ignored. refresh non-zero repaints a committed change.
    void SetValue(double value, int refresh);
    void SetValue2(double value, int refresh);
    double Value2() const { return m_value2; }
    // The live thumb positions (they follow a drag; committed values move by steps).
    double ThumbPosition(int thumb) const { return thumb == 2 ? m_position2 : m_position1; }
    // Range mode: thumb 2's committed value and thumb 1's; single mode writes nothing.
    void GetSelectRange(double& low, double& high) const;
    int IsRangeMode() const { return m_rangeMode; }
    // 0 none, 1 or 2: the thumb under the mouse or being dragged.
    int GetActiveThumb() const { return m_activeThumb; }
    // A value that is not finite is ignored.
    void SetPrecision(double precision);
    double GetPrecision() const { return m_precision; }
    void SetDegreeOffset(int offset) { m_degreeOffset = offset; }
    // Accepted only with exactly one floating conversion (and "%%"); null is ignored.
    // 1 when taken.
    int SetLabelFormat(const char* format);
    const TnStringA& GetLabelFormat() const { return m_labelFormat; }
    void SetTickCount(int minor, int major);
    void SetTickLineSize(int minor, int major);
    void SetTickMarkCount(TickMarkID id, int count);
    void SetTickMarkLineSize(TickMarkID id, int size);
    void SetTickMarkStyle(TickMarkID id, TickMarkPositon style);
    TickMarkPositon GetTickMarkStyle() const { return m_tickStyle; }
    int GetSliderSize() const { return m_sliderSize; }

    // Single mode "%f" of the value; range mode "low,high" with the precision's decimals.
    void GetControlValueText(BasicStringBufferA& out) override;
    void ChangeThemeColors(int theme) override;
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    // The thumb radius becomes a third of the height (horizontal) or width (vertical).
    void OnControlSize() override;
    int OnMouseMove(WPARAM wparam, LPARAM lparam) override;
    int OnMouseLeave(WPARAM wparam, LPARAM lparam) override;
    int OnLButtonDown(WPARAM wparam, LPARAM lparam) override;
    int OnLButtonUp(WPARAM wparam, LPARAM lparam) override;
    // Arrows and plus/minus move the active thumb one step.
    int OnKeyDown(WPARAM wparam, LPARAM lparam) override;
    int DoPaint(ISurface* surface, RECT* rect) override;
    // UIMSG_SET_TEXT sets the value from the text's integer part.
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override;

    // [SECTION] Geometry, shared by painting and hit testing
    struct Geometry {
        RECT track;      // the control rectangle shortened by slider size + 1 at both ends
        int length;      // along the slider, track start to end
        bool horizontal;
    };
    Geometry GetGeometry() const;
    // A thumb's centre for a value (or live position).
    POINT ThumbCentre(const Geometry& g, double value) const;
    // 1 or 2 for the thumb whose box holds the point (thumb 1 first), else 0.
    int HitTestThumb(POINT point) const;
    // Whether tick lines are drawn: a positive step giving at most one tick per track pixel.
    bool TicksDrawable(const Geometry& g) const;
    // Decimals of the range text: the fewest (at most 6) making the precision whole.
    int RangeDecimals() const;

private:
    // A major tick's label: its text, the point and format it is drawn with, and the box it covers.
    struct TickLabel {
        char text[128];
        int length = 0;
        POINT anchor{0, 0};
        unsigned format = 0;
        RECT box{0, 0, 0, 0};
        bool shown = false;
    };
    using TickLabels = std::vector<TickLabel>;

    // Committed value of thumb 1 or 2 moved by whole steps towards x.
    double Snapped(double committed, double x) const;
    void CommitValue(double& committed, double next, int refresh);
    // Tick labels give way to the value marks' labels they would overlap.
    void DrawTickLine(ISurface* surface, const Geometry& g, POINT origin, int position, uint32_t minor,
                      uint32_t major, const TickLabels& marks);
    void DrawTickLineMark(ISurface* surface, const Geometry& g, double value, const TickLabel* label, POINT origin,
                          int position, uint32_t major);
    // A tick's foot on the tick origin's line and its end, beside the track.
    void TickLine(const Geometry& g, double value, POINT origin, int position, bool major, POINT& foot,
                  POINT& end) const;
    // The tick line; its label when label is given.
    void DrawTick(ISurface* surface, const Geometry& g, double value, POINT origin, int position, bool major,
                  uint32_t colour, const TickLabel* label, unsigned long textColour);
    // Where a major tick's label goes: 3 pixels beyond the tick's end. False when the value does
    // not format.
    bool PlaceLabel(ISurface* surface, const Geometry& g, double value, POINT origin, int position,
                    TickLabel& out) const;
    // The labels of the value marks on one side (range mode), thumb 1's then thumb 2's: moved
    // apart along the slider when they would overlap, thumb 2's not shown when both read the same.
    // Empty without marks on that side.
    TickLabels MarkLabels(ISurface* surface, const Geometry& g, int position) const;
    void DrawThumb(ISurface* surface, POINT centre, int radius, bool active, uint32_t fill);
    // Tick origins beside the track: position 1 (below or right) and 2 (above or left).
    POINT TickOrigin(const Geometry& g, int position) const;

    double m_precision = 1.0;
    int m_minorCounts = 1;
    int m_majorCounts = 5;
    int m_minorLineSize = 4;
    int m_majorLineSize = 8;
    int m_sliderSize = 10;
    TickMarkPositon m_tickStyle = TickMark_Cross;
    COLORSTYLE m_minorColors;
    COLORSTYLE m_majorColors;
    double m_dragStart = 0;
    double m_position1 = 50.0;
    double m_value2 = 0.0;
    double m_position2 = 0.0;
    int m_degreeOffset = 15;
    TnStringA m_labelFormat{"%.0f"};
    POINT m_downPoint{0, 0};
    int m_activeThumb = 0;
    int m_rangeMode = 1;
};

}  // namespace TNC

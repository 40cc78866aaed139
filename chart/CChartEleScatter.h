// Points drawn as markers: a scatter mark whose size is given in data units (filled, or only
// its outline), and a droplet, a round head with its tip on the point, in one of four
// directions.
#pragma once

#include "chart/CChartElePoint.h"
#include "graphics/GStyleMarkShape.h"

namespace TNC {

class CChartEleScatter : public GStyleMarkShape, public CChartElePoint {
    UI_DECLARE_RUNTIME_CLASS(CChartEleScatter)

public:
    // A circle.
    CChartEleScatter();
    CChartEleScatter(CChartCoordinate* coordinate, double value1, double value2);
    CChartEleScatter(CChartCoordinate* coordinate, double value1, double value2, double size, GColor colour,
                     TypeMarkShape shape);

    // Nothing for a size of 0 or less; the mark and then the point's label when the mark's box
    // meets the diagram.
    void DoPaintElement(ISurface* surface, const GColor& colour, const RECT& clip, RECT* dirty) override;
    // A circle without handle or label goes to the series' stamps.
    bool StampElement(CircleStampBatch& stamps, const RECT& clip, RECT* dirty) override;
    int IsViewportArea() override { return 1; }
    // The mark messages (shape, size, colour); every other goes to the point.
    int OnNotifyMessage(IEventHandler* host, UINT message, WPARAM wparam, LPARAM lparam) override;
    // The mark's names ("r", "color", "mark-color", "mark-selectcolor", "mark-type"), then the point's.
    void ShellElementAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list) override;

    void SetScatterStyle(double size, GColor colour, TypeMarkShape shape);

protected:
    // The mark's centre and half extent in pixels; false when it draws nothing.
    bool PixelMark(int& x, int& y, int& w);
    // Whether the mark's box meets the diagram.
    bool MeetsDiagram(int x, int y, int w);
    enum class MarkPaint { Nothing, Stamp, Shape };
    // What the mark draws: nothing, a circle of pixel radius r stamped about (x, y), or its shape
    // of half extent w through GStyleMarkShape.
    MarkPaint PlanMark(const RECT& clip, RECT* dirty, int& x, int& y, int& w, int& r);
    bool HasHandleOrLabel() { return (m_editFlags && IsHot()) || IsDrawDataLabel(); }
};

class CChartEleScatterBorder : public CChartEleScatter {
    UI_DECLARE_RUNTIME_CLASS(CChartEleScatterBorder)

public:
    CChartEleScatterBorder() = default;
    CChartEleScatterBorder(CChartCoordinate* coordinate, double value1, double value2)
        : CChartEleScatter(coordinate, value1, value2)
    {
    }
    CChartEleScatterBorder(CChartCoordinate* coordinate, double value1, double value2, double size, GColor colour,
                           TypeMarkShape shape)
        : CChartEleScatter(coordinate, value1, value2, size, colour, shape)
    {
    }

    // The outline when the box meets the diagram; the point's label in any case.
    void DoPaintElement(ISurface* surface, const GColor& colour, const RECT& clip, RECT* dirty) override;
    // An outline is never stamped.
    bool StampElement(CircleStampBatch&, const RECT&, RECT*) override { return false; }
    void ShellElementAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list) override;

    int GetBorderSize() const { return m_borderSize; }

private:
    int m_borderSize = 1;
};

class CChartEleWaterDroplet : public CChartElePoint {
    UI_DECLARE_RUNTIME_CLASS(CChartEleWaterDroplet)

public:
    CChartEleWaterDroplet() = default;
    CChartEleWaterDroplet(CChartCoordinate* coordinate, double value1, double value2)
        : CChartElePoint(coordinate, value1, value2)
    {
    }

    // The head lies right (1), below (2), left (3) or above (any other) the point.
    void DoPaintElement(ISurface* surface, const GColor& colour, const RECT& clip, RECT* dirty) override;
    void ShellElementAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list) override;

    int GetDirection() const { return m_direction; }
    // The head's centre and radius in pixels for the direction; false without a radius.
    bool HeadOf(VecFloat2& centre, double& radius);

private:
    uint32_t m_colour = 0x313FE6;
    int m_radius = 0;
    int m_direction = 0;
};

}  // namespace TNC

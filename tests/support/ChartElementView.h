// A chart view for element tests: x and y axes over 0..100 and their plane "plane", laid out in
// the chart rectangle (40, 20) .. (440, 320), plus the series items a test gives (built through
// the view, as a layout file would). The resource registry is the fixture's own, so named styles
// and images can be added before the items are read.
#pragma once

#include "chart/CChartViewUI.h"
#include "chart/CCoordinateAffine.h"
#include "framework/UIManager.h"
#include "framework/UIMessage.h"
#include "graphics/CResourceGraphics.h"
#include "support/ChartProbes.h"
#include "support/ScopedPointScale.h"

#include <string>

namespace TNC {

struct RefreshCounter : IEventHandler {
    int refreshes = 0;
    int tooltips = 0;
    int OnMessageHandler(UINT message, WPARAM, LPARAM) override
    {
        refreshes += message == UIMSG_REFRESH;
        tooltips += message == UIMSG_TOOLTIP;
        return 1;
    }
};

struct ChartElementView {
    struct Registry {
        Registry() { InstallResourceGraphics(&resources); }
        ~Registry() { InstallResourceGraphics(nullptr); }
        CResourceGraphics resources;
    };

    ScopedPointScale scale{1.0};
    Registry registry;
    UIManager manager;
    CChartViewUI view;
    CCoordinateAffine* plane = nullptr;
    LinearAxis* x = nullptr;
    LinearAxis* y = nullptr;
    RefreshCounter host;

    ChartElementView() { view.Create(&manager, "chart", "", 0, RECT{0, 0, 10, 10}, nullptr, 0); }
    ~ChartElementView() { manager.DestoryManger(); }

    // series: the items after the axes and the plane, e.g. a CChartSeries with its elements.
    void Load(const std::string& series)
    {
        const std::string xml = R"(<Data>
  <CChartCoordinate class="LinearAxis" name="x" range="0,100"/>
  <CChartCoordinate class="LinearAxis" name="y" range="0,100" Vertical="true"/>
  <CChartCoordinate class="CCoordinateAffine" name="plane" axisx="x" axisy="y" weight-mode="fixed"/>
)" + series + "</Data>";
        ChartItems items(xml.c_str());
        view.OnParseItemData(items.First());
        plane = dynamic_cast<CCoordinateAffine*>(view.FindCChartCoordinate("plane"));
        x = dynamic_cast<LinearAxis*>(view.FindCChartCoordinate("x"));
        y = dynamic_cast<LinearAxis*>(view.FindCChartCoordinate("y"));
        view.SetPadding(40, 20, 20, 20);
        view.MoveControl(RECT{0, 0, 460, 340}, 0);
    }
    template <class T>
    T* Element(const char* name)
    {
        return dynamic_cast<T*>(view.FindChartElement(name));
    }
    // The pointer at a view pixel: the plane learns it, then the element sees the move.
    int MoveOver(CChartElement* element, POINT p)
    {
        plane->OnNotifyMessage(&host, UIMSG_CHART_MOUSEPOS, 0, UIPackPoint(p.x, p.y));
        return element->OnNotifyMessage(&host, UIMSG_MOUSEMOVE, 0, UIPackPoint(p.x, p.y));
    }
};

}  // namespace TNC

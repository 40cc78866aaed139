// Chart views built from fuzzed items: the input is the items document, read once from memory
// and once as the view's "datafile" (the first element's attributes apply to the view, as a
// layout's "Data" element does). The view is laid out, painted small and sent pointer, wheel,
// key, theme, language and path messages, then torn down under a headless UI manager.
#include "chart/CChartAxis.h"
#include "chart/CChartEleAnnotation.h"
#include "chart/CChartEleAttitudeIndicator.h"
#include "chart/CChartEleHeatmap.h"
#include "chart/CChartEleMeter.h"
#include "chart/CChartElePath.h"
#include "chart/CChartElePie.h"
#include "chart/CChartElePoint.h"
#include "chart/CChartEleScatter.h"
#include "chart/CChartEleStatistics.h"
#include "chart/CChartSeriesBufferLine.h"
#include "chart/CChartSeriesGraph.h"
#include "chart/CChartSeriesLine.h"
#include "chart/CChartSeriesLineInterpolation.h"
#include "chart/CChartSeriesTree.h"
#include "chart/CChartViewUI.h"
#include "chart/CCoordinateAffine.h"
#include "chart/CCoordinateAffine3d.h"
#include "chart/CCoordinateGeo.h"
#include "chart/CircleAxis.h"
#include "chart/ParallelAxis.h"
#include "chart/RadarAxis.h"
#include "chart/TernaryAxis.h"
#include "framework/CControlGC.h"
#include "framework/UIManager.h"
#include "framework/UIMessage.h"
#include "function/XmlStorage.h"
#include "fuzz/FuzzFiles.h"
#include "graphics/CResourceGraphics.h"
#include "graphics/GImage.h"
#include "graphics/GPathStorage.h"
#include "surface/GMemorySurface.h"

using namespace TNC;

namespace {

// A static library links only what is named: these keep the chart classes registered.
const void* const kChartClasses[] = {
    CChartCoordinate::GetRunTimeInfoCChartCoordinate(), CChartAxis::GetRunTimeInfoCChartAxis(),
    CChartSeries::GetRunTimeInfoCChartSeries(), CChartSeriesContain::GetRunTimeInfoCChartSeriesContain(),
    CChartElement::GetRunTimeInfoCChartElement(), CChartViewUI::GetRunTimeInfoCChartViewUI(),
    LinearAxis::GetRunTimeInfoLinearAxis(), CCoordinateAffine::GetRunTimeInfoCCoordinateAffine(),
    CCoordinateAffineTrans::GetRunTimeInfoCCoordinateAffineTrans(),
    CCoordinateAxisSketchTrans::GetRunTimeInfoCCoordinateAxisSketchTrans(),
    CChartElePoint::GetRunTimeInfoCChartElePoint(), CChartElePointHeat::GetRunTimeInfoCChartElePointHeat(),
    CChartSeriesLine::GetRunTimeInfoCChartSeriesLine(), CChartSeriesAttachLine::GetRunTimeInfoCChartSeriesAttachLine(),
    CChartSeriesBufferLine::GetRunTimeInfoCChartSeriesBufferLine(),
    CChartSeriesLineErrorBar::GetRunTimeInfoCChartSeriesLineErrorBar(),
    CChartSeriesDoubleBufferLine::GetRunTimeInfoCChartSeriesDoubleBufferLine(),
    CChartSeriesLineInterpolation::GetRunTimeInfoCChartSeriesLineInterpolation(),
    // Dials and gauges
    CircleAxis::GetRunTimeInfoCircleAxis(), RadarAxis::GetRunTimeInfoRadarAxis(),
    TernaryAxis::GetRunTimeInfoTernaryAxis(), ParallelAxis::GetRunTimeInfoParallelAxis(),
    CChartEleMeterArc::GetRunTimeInfoCChartEleMeterArc(), CChartEleMeterPin::GetRunTimeInfoCChartEleMeterPin(),
    CChartEleAttitudeIndicator::GetRunTimeInfoCChartEleAttitudeIndicator(),
    CCoordinateGeo::GetRunTimeInfoCCoordinateGeo(), CChartElePath::GetRunTimeInfoCChartElePath(),
    CChartElePathGeo::GetRunTimeInfoCChartElePathGeo(), CChartElePathText::GetRunTimeInfoCChartElePathText(),
    CChartEleRect::GetRunTimeInfoCChartEleRect(), CChartEleHeatmap::GetRunTimeInfoCChartEleHeatmap(),
    CChartSeriesGraph::GetRunTimeInfoCChartSeriesGraph(), CChartEleCircleNet::GetRunTimeInfoCChartEleCircleNet(),
    CChartSeriesTree::GetRunTimeInfoCChartSeriesTree(), CChartEleTree::GetRunTimeInfoCChartEleTree(),
    CCoordinateAffine3d::GetRunTimeInfoCCoordinateAffine3d(),
};

// The statistics and annotation elements.
const void* const kAnnotationClasses[] = {
    CChartEleBoxPlot::GetRunTimeInfoCChartEleBoxPlot(), CChartEleCandles::GetRunTimeInfoCChartEleCandles(),
    CChartEleRangeBar::GetRunTimeInfoCChartEleRangeBar(), CChartEleText::GetRunTimeInfoCChartEleText(),
    CChartElementImage::GetRunTimeInfoCChartElementImage(),
    CChartEleTextLinearAxis::GetRunTimeInfoCChartEleTextLinearAxis(),
    CChartEleLegendBox::GetRunTimeInfoCChartEleLegendBox(), CChartEleCorssLine::GetRunTimeInfoCChartEleCorssLine(),
    CChartEleNotes::GetRunTimeInfoCChartEleNotes(), CChartElePie::GetRunTimeInfoCChartElePie(),
    CChartEleScatter::GetRunTimeInfoCChartEleScatter(),
    CChartEleScatterBorder::GetRunTimeInfoCChartEleScatterBorder(),
    CChartEleWaterDroplet::GetRunTimeInfoCChartEleWaterDroplet(),
};

// Named styles and an image the items may name: "box", "sticks", "bars" and "img".
CResourceGraphics& ChartResources()
{
    // Built once, on the first call, by a lambda in a function-local static. The registry is made
    // with new and never released here, so it stays valid for every later input that installs it.
    static CResourceGraphics* registry = [] {
        auto* made = new CResourceGraphics();
        // Each style is default-constructed. Only these names and "img" resolve when an item asks
        // for a style or image.
        made->AddBoxPlotStyle("box", std::make_shared<BoxPlotStyle>());
        made->AddCandlesStyle("sticks", std::make_shared<CandlesStyle>());
        auto bars = std::make_shared<CandlesStyle>();
        // "bars" is the candles style with kType set to 1, so items can reach both values of that
        // field.
        bars->kType = 1;
        made->AddCandlesStyle("bars", bars);
        // The bytes sit in static storage and go to the loader with their exact size, so no
        // terminator bounds the read.
        static const uint8_t kPng[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D,
                                       0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01,
                                       0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00,
                                       0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0,
                                       0x1F, 0x00, 0x05, 0x00, 0x01, 0xFF, 0x89, 0x99, 0x3D, 0x1D, 0x00, 0x00,
                                       0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
        made->LoadSGImageFromBuffer("img", kPng, int(sizeof(kPng)));
        return made;
    }();
    return *registry;
}

// Drives one view through layout, two paints, pointer sequences, range extension, wheel, keys,
// theme, language and series-path queries, then a last paint. Both views in the entry point get
// the same sequence, whether or not their items loaded.
void Exercise(CChartViewUI& view)
{
    // The view is 96 by 64 inside a 100 by 70 surface, so painting the whole surface also covers
    // pixels outside the control.
    view.MoveControl(RECT{0, 0, 96, 64}, 1);
    GMemorySurface surface(100, 70);
    RECT all{0, 0, 100, 70};
    view.DoPaint(&surface, &all);
    RECT part{10, 10, 40, 30};
    // A second paint with a smaller clip rectangle reaches the clipped drawing path after a full
    // paint has already run.
    view.DoPaint(&surface, &part);
    // The centre, two points near opposite corners, and one point outside the control (negative x,
    // y far below the bottom) for hit-testing out of bounds.
    const POINT points[] = {{48, 32}, {2, 2}, {95, 63}, {-5, 200}};
    for (const POINT& p : points) {
        const LPARAM at = UIPackPoint(p.x, p.y);
        // Each point gets a complete enter, move, press, move, release, double-click and leave
        // cycle. Only the moves carry 0x2 in WPARAM; the other messages carry 0.
        for (UINT message : {UIMSG_MOUSEENTER, UIMSG_MOUSEMOVE, UIMSG_BUTTONDOWN, UIMSG_MOUSEMOVE, UIMSG_BUTTONUP,
                             UIMSG_BUTTONDBLCLK, UIMSG_MOUSELEAVE})
            view.OnMessageHandler(message, message == UIMSG_MOUSEMOVE ? 0x2 : 0, at);
    }
    // Both ends of the double range plus two ordinary values, so range extension sees extreme and
    // plain input.
    const double values[] = {-1e308, 0, 50, 1e308};
    // Each coordinate gets every value with each of the three LPARAM selectors, 0 to 2. WPARAM
    // points at the loop variable v, so the pointer is valid only for the length of the call.
    for (const auto& coordinate : view.GetCoordinates())
        for (double v : values)
            for (LPARAM which : {0, 1, 2})
                coordinate->OnNotifyMessage(&view, UIMSG_CHART_EXTENDRANGE, reinterpret_cast<WPARAM>(&v), which);
    // The wheel data goes by pointer in WPARAM, with a vertical delta of 120 at the view's centre.
    UIMouseWheelData wheel;
    wheel.deltaV = 120;
    view.OnMessageHandler(UIMSG_MOUSEWHEEL, reinterpret_cast<WPARAM>(&wheel), UIPackPoint(48, 32));
    for (WPARAM key : {13, 27, 37, 38, 39, 40})
        view.OnMessageHandler(UIMSG_KEYDOWN, key, 0);
    view.OnMessageHandler(UIMSG_THEME_CHANGED, 1, 0);
    view.OnMessageHandler(UIMSG_LANGUAGE_CHANGED, 0, 0);
    // Series are collected after all the input messages, so any series that parsing or the
    // messages produced are included.
    std::vector<CChartViewUI::SeriesPtr> series;
    view.GetSeries(series, 0);
    for (const auto& one : series) {
        // The name is copied into a TnStringA that outlives the call, because the message carries
        // only its address. Each series gets a fresh path to fill.
        const TnStringA name(one->SeriesName());
        GPathStorage path;
        view.OnMessageHandler(UIMSG_CHART_SERIESPATH, reinterpret_cast<WPARAM>(&name),
                              reinterpret_cast<LPARAM>(&path));
    }
    // A null clip rectangle repaints after every message, so any state the messages changed is
    // drawn once more.
    view.DoPaint(&surface, nullptr);
}

}  // namespace

// The entry point parses the first document into one view from memory and lets a second view load
// it through "datafile". Both views are destroyed before the manager, the manager before the GC
// registry, and both installs are undone at the end.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    (void)kChartClasses;
    (void)kAnnotationClasses;
    // The resources are installed before any view exists, so styles and images named during
    // parsing resolve.
    InstallResourceGraphics(&ChartResources());
    // parts[0] is the text the first view reads from memory.
    const std::vector<std::string> parts = FuzzWriteFiles(data, size, ".xml");
    // The GC registry lives on the stack for this input only. That is why it is uninstalled at the
    // end, after the manager's scope has closed.
    CControlGC registry;
    InstallGCManager(&registry);
    {
        // The manager gets its own scope, so it is destroyed before the GC registry is
        // uninstalled.
        UIManager manager;
        {
            // Each view sits in an inner scope, so it is destroyed before DestoryManger runs.
            CChartViewUI view;
            view.Create(&manager, "chart", "", 0, RECT{0, 0, 96, 64}, nullptr, 0);
            XmlStorageA items;
            // Only a return value of 0 counts as a successful load. When loading fails, the view
            // stays empty but is still exercised.
            if (items.LoadBuffer(parts[0].c_str(), int(parts[0].size()), 1) == 0)
                if (XMLItemA* first = items.Root()->FirstChild()) {
                    // Every attribute of the first element goes to the view before that element's
                    // children are parsed, so view-level settings are in place when the items
                    // arrive.
                    for (uint32_t i = 0; i < first->AttrbuteCount(); ++i)
                        view.ShellAttribute(first->AttrbuteTextPair(i).first, first->AttrbuteTextPair(i).second);
                    // Each child of the first element becomes an item. Siblings of the first
                    // element are not read.
                    for (XMLItemA* child = first->FirstChild(); child; child = child->NextSibling())
                        view.OnParseItemData(child);
                }
            Exercise(view);
        }
        {
            CChartViewUI view;
            view.Create(&manager, "chart", "", 0, RECT{0, 0, 96, 64}, nullptr, 0);
            // This view gets no items from memory and reads the same document through "datafile".
            view.ShellAttribute("datafile", "a.xml");
            Exercise(view);
        }
        // Called after both views have gone out of scope.
        manager.DestoryManger();
    }
    // Uninstalled in the reverse order of installation.
    InstallGCManager(nullptr);
    InstallResourceGraphics(nullptr);
    return 0;
}

// Chart objects for tests: a coordinate system, a series and an element that write what they
// are asked into one shared journal and answer as their attributes say. They register by class
// name, so layout items can create them.
#pragma once

#include "chart/CChartCoordinate.h"
#include "chart/CChartSeries.h"
#include "function/XmlStorage.h"
#include "graphics/ISurface.h"

#include <memory>
#include <string>
#include <vector>

namespace TNC {

// Returns the same vector on every call, so all probes append to one ordered record; nothing here
// clears it.
std::vector<std::string>& ChartJournal();

// Formats as "left,top,right,bottom", for example RECT{40, 20, 440, 320} gives "40,20,440,320".
inline std::string RectText(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// The message number, then the x,y point packed into lparam, as "message@x,y".
inline std::string MessageText(UINT message, LPARAM lparam)
{
    return std::to_string(message) + "@" + std::to_string(GET_X_LPARAM(lparam)) + "," +
           std::to_string(GET_Y_LPARAM(lparam));
}

// "valid" 0 makes it invalid after "end"; "answer" is what it answers every message.
class TestRtChartCoordinate : public CChartCoordinate {
    UI_DECLARE_RUNTIME_CLASS(TestRtChartCoordinate)

public:
    // Logs every attribute with the axis name before acting on it, then passes it to the base, so
    // the base still sees valid and answer too.
    void ShellCoordinateAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list) override
    {
        ChartJournal().push_back("coord " + std::string(GetAxisName().c_str()) + " " + name.c_str() + "=" +
                                 value.c_str());
        // Names compare ignoring case; values are parsed with toInt(false).
        if (name.compare_no_case("valid") == 0)
            valid = value.toInt(false);
        else if (name.compare_no_case("answer") == 0)
            answer = value.toInt(false);
        CChartCoordinate::ShellCoordinateAttribute(name, value, list);
    }
    // The "valid" attribute as given, 1 until set.
    int IsVaild() override { return valid; }
    // Logs the rectangle, then lets the base lay out the axis.
    void OnCalcAxisPosition(RECT rc) override
    {
        ChartJournal().push_back("layout " + std::string(GetAxisName().c_str()) + " " + RectText(rc));
        CChartCoordinate::OnCalcAxisPosition(rc);
    }
    // Only logs the area and the surface's clip; the base is not called, so nothing is drawn.
    void OnPaintChartBackground(ISurface* surface, RECT* area) override
    {
        ChartJournal().push_back("background " + std::string(GetAxisName().c_str()) + " " + RectText(*area) +
                                 " clip " + ClipText(surface));
    }
    void OnPaintChart(ISurface* surface, RECT*) override
    {
        ChartJournal().push_back("foreground " + std::string(GetAxisName().c_str()) + " clip " + ClipText(surface));
    }
    // Logs the hit state from before the base handles the message, and returns answer whatever the
    // base returned.
    int OnNotifyMessage(IEventHandler* host, UINT message, WPARAM wparam, LPARAM lparam) override
    {
        ChartJournal().push_back("coord " + std::string(GetAxisName().c_str()) + " " + MessageText(message, lparam) +
                                 " hit " + std::to_string(GetCoordHitState()));
        CChartCoordinate::OnNotifyMessage(host, message, wparam, lparam);
        return answer;
    }
    void OnTranslateLanguage() override { ChartJournal().push_back("language " + std::string(GetAxisName().c_str())); }

    // Turns the clip box's x, y, width and height into edges: 40, 20, 400, 300 gives
    // "40,20,440,320".
    static std::string ClipText(ISurface* surface)
    {
        int x, y, w, h;
        surface->GetClipBox(&x, &y, &w, &h);
        return RectText(RECT{x, y, x + w, y + h});
    }

    int valid = 1;
    int answer = 0;
};

class TestRtChartSeries : public CChartSeriesContain {
    UI_DECLARE_RUNTIME_CLASS(TestRtChartSeries)

public:
    // A "Coord" value is logged as found or missing at the moment it is given, which shows whether
    // that system was read earlier in the same list.
    void ShellSeriesAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list) override
    {
        if (name.compare_no_case("answer") == 0)
            answer = value.toInt(false);
        if (name.compare_no_case("Coord") == 0)  // whether the system is known by now
            ChartJournal().push_back("series coord " + std::string(value.c_str()) +
                                     (FindCoordinateOf<CChartCoordinate>(list, value) ? " found" : " missing"));
        // Every attribute, answer and Coord included, still reaches the base.
        CChartSeriesContain::ShellSeriesAttribute(name, value, list);
    }
    // Logs the clip rectangle and the surface's clip, then lets the base paint.
    void OnPaintSeries(ISurface* surface, const RECT& clip, RECT* dirty) override
    {
        ChartJournal().push_back("series " + std::string(SeriesName()) + " " + RectText(clip) + " clip " +
                                 TestRtChartCoordinate::ClipText(surface));
        CChartSeriesContain::OnPaintSeries(surface, clip, dirty);
    }
    // Logs the message and returns answer, ignoring the base's result.
    int OnNotifyMessage(IEventHandler* host, UINT message, WPARAM wparam, LPARAM lparam) override
    {
        ChartJournal().push_back("series " + std::string(SeriesName()) + " " + MessageText(message, lparam));
        CChartSeriesContain::OnNotifyMessage(host, message, wparam, lparam);
        return answer;
    }
    void OnTranslateLanguage() override { ChartJournal().push_back("language " + std::string(SeriesName())); }

    int answer = 0;
};

// Keeps every attribute it is given; its logical point is ("v1", "v2"); "valid" 0 makes it
// invalid; "answer" is what it answers every message.
class TestRtChartElement : public CChartElement {
    UI_DECLARE_RUNTIME_CLASS(TestRtChartElement)

public:
    // Records each name=value pair in the order given, repeats included, before parsing the known
    // names.
    void ShellElementAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list) override
    {
        attributes.push_back(std::string(name.c_str()) + "=" + value.c_str());
        if (name.compare_no_case("v1") == 0)
            point.x = float(value.tofloat(false));
        else if (name.compare_no_case("v2") == 0)
            point.y = float(value.tofloat(false));
        else if (name.compare_no_case("valid") == 0)
            valid = value.toInt(false);
        else if (name.compare_no_case("answer") == 0)
            answer = value.toInt(false);
        CChartElement::ShellElementAttribute(name, value, list);
    }
    int IsVaild() override { return valid; }
    // The same point for any index.
    VecFloat2 GetLogicPoint(int) override { return point; }
    // Draws nothing; only logs the element's name.
    void DoPaintElement(ISurface*, const GColor&, const RECT&, RECT*) override
    {
        ChartJournal().push_back("element " + std::string(Name().c_str()));
    }
    int OnNotifyMessage(IEventHandler* host, UINT message, WPARAM wparam, LPARAM lparam) override
    {
        ChartJournal().push_back("element " + std::string(Name().c_str()) + " " + std::to_string(message));
        CChartElement::OnNotifyMessage(host, message, wparam, lparam);
        return answer;
    }
    // The value of an attribute as last given; empty when none.
    std::string Attribute(const std::string& name) const
    {
        // Scans every entry and keeps the last match, so a repeated attribute gives its latest
        // value.
        std::string found;
        for (const std::string& a : attributes)
            if (a.compare(0, name.size() + 1, name + "=") == 0)
                found = a.substr(name.size() + 1);
        return found;
    }

    std::vector<std::string> attributes;
    VecFloat2 point{0, 0};
    int valid = 1;
    int answer = 0;
};

// A parsed document whose root's first element is handed to readers.
struct ChartItems {
    // loaded is true only when LoadBuffer returns 0.
    explicit ChartItems(const char* xml) { loaded = storage.LoadBuffer(xml, -1, 1) == 0; }
    // Gives null when loading failed, so readers get no root at all rather than a partly parsed
    // one.
    XMLItemA* First() { return loaded ? storage.Root()->FirstChild() : nullptr; }
    XmlStorageA storage;
    bool loaded = false;
};

}  // namespace TNC

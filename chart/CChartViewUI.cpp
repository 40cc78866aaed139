/*
 * Coordinate systems and series are kept in shared-pointer vectors and are built from layout items
 * by class name while the view's attributes are read. OnControlSize turns the point padding into
 * m_chartRect and lays the systems out in it; DoPaint and the pointer routing then read that
 * rectangle, so a resize must come before either gives sensible results. Chart objects reach back
 * through the view to find systems by name, to hand messages to its handler and to share one
 * lazily made edit control.
 */
#include "chart/CChartViewUI.h"

#include "foundation/GlobalScale.h"
#include "foundation/UtilsMath.h"
#include "foundation/UtilsRect.h"
#include "foundation/UtilsStringNumeric.h"
#include "framework/UIMessage.h"
#include "graphics/GPathStorage.h"
#include "graphics/ISurface.h"
#include "surface/ClipBoxSurface.h"
#include "win32/WinRuntime.h"

#include <cmath>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CChartViewUI)

namespace {

// Indices into m_padding, whose order is left, right, top, bottom; SetPadding takes its arguments
// as left, top, right, bottom.
enum PaddingSide { PadLeft = 0, PadRight, PadTop, PadBottom };

bool SameTag(const XMLItemA* item, const char* tag) { return item->LabelPair().first.compare_no_case(tag) == 0; }

bool HasArea(const RECT& r) { return r.right > r.left && r.bottom > r.top; }

// Half-open test: a rectangle from 0 to 100 contains x 99 but not x 100.
bool Contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// Treats every message id from button-down to mouse-leave as a pointer message, so those ids must
// form one contiguous range.
bool IsPointerMessage(UINT message) { return message >= UIMSG_BUTTONDOWN && message <= UIMSG_MOUSELEAVE; }

// Rounds to nearest with halves away from zero: 10 points at scale 1.25 gives 12.5, stored as 13.
LONG Scaled(int points, double scale) { return LONG(std::lround(points * scale)); }

}  // namespace

CChartViewUI::CChartViewUI() { ModifyControlFlags(PaintUnclipped, 0); }

CChartViewUI::~CChartViewUI()
{
    // The member is cleared before the delete, so m_editor never points at an object being
    // destroyed.
    CControlUI* editor = m_editor;
    m_editor = nullptr;
    delete editor;
}

// [SECTION] The coordinate list

void CChartViewUI::HandlerCChartCoordinate(UINT message, WPARAM wparam, LPARAM lparam)
{
    // Messages a system sends back take the same path as the control's own messages.
    OnMessageHandler(message, wparam, lparam);
}

PathTransform* CChartViewUI::FindCChartCoordinate(const TnStringA& name)
{
    // Linear search by exact name; the first match wins, and the returned pointer stays owned by
    // the list.
    for (const CoordinatePtr& coordinate : m_coordinates)
        if (coordinate->GetAxisName() == name)
            return coordinate.get();
    return nullptr;
}

CControlUI* CChartViewUI::GetHostEditControlUI()
{
    // The cached editor is returned once made; with no manager and no editor this returns null
    // without trying to create one.
    if (m_editor || !GetManagerUI())
        return m_editor;
    // Made by runtime class name, so this is null when that class is not registered and a later
    // call tries again.
    m_editor = CreateRuntimeObject<CControlUI>("CEditTextUI");
    if (!m_editor)
        return nullptr;
    m_editor->SetExternalOwner(true);  // deleted with the view
    // Created as a child of this view with a 10 by 10 rectangle at the origin.
    m_editor->Create(GetManagerUI(), "", "", 0, 0, 0, 10, 10, this, 0);
    m_editor->SetBorderShowTiming(ShowModel_Always);
    m_editor->SetBkShowTiming(ShowModel_Always);
    m_editor->SetFont(GetFont());
    return m_editor;
}

// [SECTION] The lists

void CChartViewUI::AddCoordinate(CoordinatePtr coordinate)
{
    // Null pointers are dropped; the same system can be added twice.
    if (coordinate)
        m_coordinates.push_back(std::move(coordinate));
}

void CChartViewUI::AddCoordinateVector(const std::vector<CoordinatePtr>& coordinates)
{
    // Each shared pointer is copied, so the caller's vector keeps sharing ownership.
    for (const CoordinatePtr& coordinate : coordinates)
        AddCoordinate(coordinate);
}

void CChartViewUI::AddSeries(SeriesPtr series, int noClip)
{
    if (series)
        (noClip ? m_unclippedSeries : m_series).push_back(std::move(series));
}

void CChartViewUI::AddSeriesVector(const std::vector<SeriesPtr>& series)
{
    // Every series added this way goes to the clipped list.
    for (const SeriesPtr& one : series)
        AddSeries(one, 0);
}

void CChartViewUI::ClearCoordinate(int refresh)
{
    m_coordinates.clear();
    // Repaint is requested only when refresh is non-zero.
    if (refresh)
        Refresh(0);
}

void CChartViewUI::ClearSeries(int refresh)
{
    m_series.clear();
    if (refresh)
        Refresh(0);
}

void CChartViewUI::GetSeries(std::vector<SeriesPtr>& out, unsigned which) const
{
    // Appends to out without clearing it: which 0 passes both tests, 1 only this one, 2 or more
    // only the second.
    if (which <= 1)
        out.insert(out.end(), m_series.begin(), m_series.end());
    if (which != 1)
        out.insert(out.end(), m_unclippedSeries.begin(), m_unclippedSeries.end());
}

CChartSeries* CChartViewUI::FindCChartSeries(const char* name)
{
    // A null or empty name finds nothing.
    if (!name || !*name)
        return nullptr;
    // The clipped list is searched first, so a name in both lists returns the clipped series.
    for (const auto* list : {&m_series, &m_unclippedSeries})
        for (const SeriesPtr& series : *list)
            if (_stricmp(series->SeriesName(), name) == 0)
                return series.get();
    return nullptr;
}

CChartElement* CChartViewUI::FindChartElement(const char* name)
{
    if (!name || !*name)
        return nullptr;
    for (const auto* list : {&m_series, &m_unclippedSeries})
        for (const SeriesPtr& series : *list)
            if (CChartElement* element = series->FindChartElement(name))
                return element;
    return nullptr;
}

void CChartViewUI::SetPadding(int left, int top, int right, int bottom)
{
    // Values are clamped to the int16_t range before storing, so 40000 becomes 32767 instead of
    // wrapping.
    auto held = [](int value) { return int16_t(value < -32768 ? -32768 : value > 32767 ? 32767 : value); };
    m_padding[PadLeft] = held(left);
    m_padding[PadTop] = held(top);
    m_padding[PadRight] = held(right);
    m_padding[PadBottom] = held(bottom);
}

// [SECTION] Attributes and layout items

void CChartViewUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    if (name.compare_no_case("chart-padding") == 0) {  // left, top, right, bottom; missing ones 0
        NumericalValueList numbers;
        numbers.ParseText(value.c_str(), ",");
        using UtilsMath::ClampCoord;  // a file's numbers may be anything
        // The file's order left, top, right, bottom matches SetPadding's argument order.
        SetPadding(ClampCoord(numbers[0]), ClampCoord(numbers[1]), ClampCoord(numbers[2]), ClampCoord(numbers[3]));
    }
    // The attribute also reaches the base class, even when it was handled here.
    CContainLayoutUI::ShellAttribute(name, value);
}

void CChartViewUI::OnParseItemData(XMLItemA* item)
{
    if (!item)
        return;
    // Coordinate and series items consume their whole subtree; any other tag is walked
    // recursively, so systems and series nested inside wrapper items are still found.
    if (SameTag(item, "CChartCoordinate")) {
        parseCoordinate(item);
    } else if (SameTag(item, "CChartSeries")) {
        parseSeries(item);
    } else {
        for (XMLItemA* child = item->FirstChild(); child; child = child->NextSibling())
            OnParseItemData(child);
    }
}

void CChartViewUI::parseCoordinate(XMLItemA* item)
{
    TnStringA className;
    // An item without a class is ignored together with its children.
    if (!item->FindAttribute("class", className))
        return;
    // The registry refuses (and logs) a class of another kind before making it.
    CoordinatePtr coordinate(CreateRuntimeObject<CChartCoordinate>(className.c_str()));
    if (!coordinate)
        return;
    // Attributes go over in document order with the view as the list, so a reference by name can
    // only resolve a system already added to m_coordinates by an earlier item.
    for (uint32_t i = 0; i < item->AttrbuteCount(); ++i)
        coordinate->ShellCoordinateAttribute(item->AttrbuteTextPair(i).first, item->AttrbuteTextPair(i).second, this);
    // An extra "end" attribute marks that all real attributes have been seen.
    coordinate->ShellCoordinateAttribute("end", "", this);
    if (!coordinate->IsVaild())
        return;  // destroyed, its children unread
    // Added before its children are read, so those children can find it by name.
    m_coordinates.push_back(coordinate);
    // Children go through OnParseItemData and so land in the view's own lists.
    for (XMLItemA* child = item->FirstChild(); child; child = child->NextSibling())
        OnParseItemData(child);
}

void CChartViewUI::parseSeries(XMLItemA* item)
{
    TnStringA className;
    if (!item->FindAttribute("class", className))
        return;
    SeriesPtr series(CreateRuntimeObject<CChartSeries>(className.c_str()));
    if (!series)
        return;
    TnStringA noClip;
    // The lookup result is ignored; with no attribute noClip stays empty and the series goes to
    // the clipped list.
    item->FindAttribute("noClip", noClip);
    for (uint32_t i = 0; i < item->AttrbuteCount(); ++i)
        series->ShellSeriesAttribute(item->AttrbuteTextPair(i).first, item->AttrbuteTextPair(i).second, this);
    for (XMLItemA* child = item->FirstChild(); child; child = child->NextSibling())
        series->OnParseItemData(child, this);
    // Only "true" in any case selects the unclipped list; "1" or "yes" do not.
    AddSeries(std::move(series), noClip.compare_no_case("true") == 0);
}

// [SECTION] Layout and painting

void CChartViewUI::OnControlSize()
{
    CContainLayoutUI::OnControlSize();
    const double scale = get_system_point_dpi_scale();
    const RECT rc = GetControlRect();
    // Example: control from 0 to 400 with 10-point padding at scale 1.5 gives 15 pixels a side, so
    // the chart spans 15 to 385.
    m_chartRect = RECT{rc.left + Scaled(m_padding[PadLeft], scale), rc.top + Scaled(m_padding[PadTop], scale),
                       rc.right - Scaled(m_padding[PadRight], scale), rc.bottom - Scaled(m_padding[PadBottom], scale)};
    // A zero-width or zero-height rectangle still passes; only an inverted one is rejected.
    if (m_chartRect.right < m_chartRect.left || m_chartRect.bottom < m_chartRect.top)
        return;  // the systems keep their last layout
    for (const CoordinatePtr& coordinate : m_coordinates)
        coordinate->OnCalcAxisPosition(m_chartRect);
}

int CChartViewUI::DoPaint(ISurface* surface, RECT* dirty)
{
    // Reports 1 even when there is nothing to paint on.
    if (!surface)
        return 1;
    const RECT control = GetControlRect();
    RECT area = control;
    // Pass 1: system backgrounds over the control.
    if (!m_coordinates.empty() && (!dirty || UtilsRect::IntersectRectangle(&area, &control, dirty)) && HasArea(area)) {
        ClipBoxSurface clip(surface, &area, 1);
        for (const CoordinatePtr& coordinate : m_coordinates)
            coordinate->OnPaintChartBackground(surface, &area);
    }
    // Pass 2: series clipped to the chart rectangle.
    RECT seriesArea = control;
    if (!dirty || UtilsRect::IntersectRectangle(&seriesArea, &m_chartRect, dirty)) {
        ClipBoxSurface clip(surface, &seriesArea, 1);
        // Each visible series gets the chart rectangle and the dirty rectangle as passed in.
        for (const SeriesPtr& series : m_series)
            if (series->IsVisable())
                series->OnPaintSeries(surface, m_chartRect, dirty);
    }
    // Passes 3 and 4 may use the padding but not the room around the view: a wide axis label
    // or a turned cube would otherwise paint over its neighbours.
    int x = 0, y = 0, w = 0, h = 0;
    // The clip box comes back as origin and size and is turned into a rectangle.
    surface->GetClipBox(&x, &y, &w, &h);
    const RECT current{x, y, x + w, y + h};
    RECT room;
    // When the control does not overlap the current clip, passes 3 and 4 are skipped.
    if (!UtilsRect::IntersectRectangle(&room, &control, &current))
        return 1;
    // This clip stays in force until return, covering both remaining passes.
    ClipBoxSurface clip(surface, &room, 0);
    // Pass 3: unclipped series over the whole control.
    for (const SeriesPtr& series : m_unclippedSeries)
        if (series->IsVisable())
            series->OnPaintSeries(surface, control, dirty);
    // Pass 4: system foregrounds (axes, labels, scroll bars) above every series.
    for (const CoordinatePtr& coordinate : m_coordinates)
        coordinate->OnPaintChart(surface, dirty);
    return 1;
}

// [SECTION] Messages

void CChartViewUI::SendMessageChart(UINT message, WPARAM wparam, LPARAM lparam)
{
    // On a move, every system has its hit state reset to 0 and is told the position before any
    // series sees the move.
    if (message == UIMSG_MOUSEMOVE)
        for (const CoordinatePtr& coordinate : m_coordinates) {
            coordinate->SetCoordHitState(0);
            coordinate->OnNotifyMessage(host(), UIMSG_CHART_MOUSEPOS, wparam, lparam);
        }
    // Series are asked only when the point lies inside the chart rectangle, using the half-open
    // test.
    if (Contains(m_chartRect, UIUnpackPoint(lparam))) {
        bool answered = false;
        // Clipped series are asked from last to first and then unclipped ones from first to last;
        // the first non-zero answer from a visible series ends both loops.
        for (auto it = m_series.rbegin(); it != m_series.rend() && !answered; ++it)
            answered = (*it)->IsVisable() && (*it)->OnNotifyMessage(host(), message, wparam, lparam) != 0;
        for (auto it = m_unclippedSeries.begin(); it != m_unclippedSeries.end() && !answered; ++it)
            answered = (*it)->IsVisable() && (*it)->OnNotifyMessage(host(), message, wparam, lparam) != 0;
    }
    // Systems get the message whatever the series answered.
    for (const CoordinatePtr& coordinate : m_coordinates)
        coordinate->OnNotifyMessage(host(), message, wparam, lparam);
}

void CChartViewUI::OnTranslateLanguage()
{
    for (const CoordinatePtr& coordinate : m_coordinates)
        coordinate->OnTranslateLanguage();
    for (const auto* list : {&m_series, &m_unclippedSeries})
        for (const SeriesPtr& series : *list)
            series->OnTranslateLanguage();
}

bool CChartViewUI::convertSeriesPath(WPARAM wparam, LPARAM lparam)
{
    // wparam carries the name and lparam the path to fill; both stay owned by the sender.
    const auto* name = reinterpret_cast<const TnStringA*>(wparam);
    auto* path = reinterpret_cast<GPathStorage*>(lparam);
    if (!name || !path)
        return false;
    // Only a series that is a CChartSeriesContain can be turned into a path; any other gives
    // false.
    auto* series = dynamic_cast<CChartSeriesContain*>(FindCChartSeries(name->c_str()));
    if (!series)
        return false;
    series->ConvToPath(path, LineModeBSpline, 0, 0);
    return true;
}

int CChartViewUI::OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam)
{
    if (IsPointerMessage(message)) {
        SendMessageChart(message, wparam, lparam);
    } else if (message == UIMSG_MOUSEWHEEL) {
        // Wheel messages go to systems from last to first, stopping at the first that answers
        // exactly 1.
        for (auto it = m_coordinates.rbegin(); it != m_coordinates.rend(); ++it)
            if ((*it)->OnNotifyMessage(host(), message, wparam, lparam) == 1)
                break;
    } else if (message == UIMSG_KEYDOWN || message == UIMSG_THEME_CHANGED) {
        // Key and theme messages go from first to last with the same stop rule.
        for (const CoordinatePtr& coordinate : m_coordinates)
            if (coordinate->OnNotifyMessage(host(), message, wparam, lparam) == 1)
                break;
    } else if (message == UIMSG_LANGUAGE_CHANGED) {
        OnTranslateLanguage();
    } else if (message == UIMSG_CHART_SERIESPATH && !convertSeriesPath(wparam, lparam)) {
        return 0;
    }
    // Every other outcome, handled or not, also reaches the base handler.
    return CContainLayoutUI::OnMessageHandler(message, wparam, lparam);
}

}  // namespace TNC

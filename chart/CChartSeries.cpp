/*
 * Keeps a series' elements in an ordered list of shared pointers. It builds them from
 * "CChartElement" and "MathExpr" layout items, and Add lends each kept element the series' label
 * record. Painting walks the list once per shadow and then once plainly, batching stamped circles.
 * Messages and language changes go to every element. ConvToPath turns the elements' logical points
 * into path commands for other chart parts.
 */
#include "chart/CChartSeries.h"

#include "chart/CChartCoordinate.h"
#include "chart/CircleStampBatch.h"
#include "foundation/StrtodC.h"
#include "foundation/UtilsStringNumeric.h"
#include "function/DebugLoger.h"
#include "function/FormulaEvaluator.h"
#include "graphics/GPathStorage.h"
#include "graphics/ISurface.h"
#include "graphics/PathConvert.h"

#include <algorithm>
#include <cstring>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CChartSeries)
UI_IMPLEMENT_RUNTIME_CLASS(CChartSeriesContain)

namespace {

// Tags match in any letter case.
bool SameTag(const XMLItemA* item, const char* tag) { return item->LabelPair().first.compare_no_case(tag) == 0; }

// Every attribute of item, in document order.
template <class Fn>
void ForEachAttribute(const XMLItemA* item, Fn&& fn)
{
    for (uint32_t i = 0; i < item->AttrbuteCount(); ++i)
        fn(item->AttrbuteTextPair(i).first, item->AttrbuteTextPair(i).second);
}

TnStringA NumberText(double value)
{
    char buffer[400];
    // "%f" prints every integer digit plus six decimals, and a double near 1e308 needs over 300
    // characters, hence the large buffer.
    FormatDoubleC(buffer, sizeof(buffer), "%f", value);
    return TnStringA(buffer);
}

}  // namespace

// [SECTION] The series base

void CChartSeries::ShellSeriesAttribute(const TnStringA& name, const TnStringA& value, ICoordList*)
{
    // Only text that reads as true shows labels, while any text except a false one makes the
    // series visible.
    if (name.compare_no_case("name") == 0)
        m_name = value;
    else if (name.compare_no_case("seriesID") == 0)
        m_id = uint32_t(value.toInt(true));
    else if (name.compare_no_case("show-label") == 0)
        ShowDataLabel(value.is_true() ? 1 : 0);
    else if (name.compare_no_case("visible") == 0)
        SetVisable(value.is_false() ? 0 : 1);
    else if (name.compare_no_case("shadow") == 0)
        m_shadows.ParseShadowList(value.c_str());
}

// [SECTION] The element list

void CChartSeriesContain::Add(ElementPtr element)
{
    if (!element || !element->IsVaild())
        return;
    // A label record the element already has is kept; otherwise it borrows this series' record for
    // its whole life in the list.
    if (!element->GetDataLabelInfo())
        element->SetDataLabelInfo(this);
    m_elements.push_back(std::move(element));
}

void CChartSeriesContain::Insert(int index, ElementPtr element)
{
    // Index must name an existing element, so appending at Size() is refused; use Add for that.
    if (!element || index < 0 || index >= Size())
        return;
    if (!element->GetDataLabelInfo())
        element->SetDataLabelInfo(this);
    m_elements.insert(m_elements.begin() + index, std::move(element));
}

CChartSeriesContain::ElementPtr CChartSeriesContain::At(int index, int fromEnd) const
{
    const int size = Size();
    if (fromEnd)
        index = size - 1 + index;  // 0 the last, -1 the one before
    if (index < 0 || index >= size || (fromEnd && index > size - 1))
        return nullptr;
    return m_elements[size_t(index)];
}

void CChartSeriesContain::Delete(int index, int count)
{
    if (index < 0 || index >= Size() || count <= 0)
        return;
    // With five elements, Delete(3, 10) trims the count to 2 and removes elements 3 and 4.
    count = std::min(count, Size() - index);
    m_elements.erase(m_elements.begin() + index, m_elements.begin() + index + count);
}

void CChartSeriesContain::MoveFirstEleToEnd()
{
    if (m_elements.size() > 1)
        std::rotate(m_elements.begin(), m_elements.begin() + 1, m_elements.end());
}

void CChartSeriesContain::GetValueY(std::vector<double>& out, int index)
{
    for (const ElementPtr& element : m_elements)
        out.push_back(element->GetLogicPoint(index).y);
}

int CChartSeriesContain::GetFirstVisibleEleIndex() const
{
    // Returns one before the first element in view (0 when that is the first, or when none is), so
    // the element leading into the view is included.
    for (int k = 0; k < Size(); ++k)
        if (m_elements[size_t(k)]->IsViewportArea())
            return std::max(k - 1, 0);
    return 0;
}

int CChartSeriesContain::GetVisibleEleEnd(int from) const
{
    const int last = Size() - 1;
    for (int k = last; k >= from && k >= 0; --k)
        if (m_elements[size_t(k)]->IsViewportArea())
            return k == last ? k : k + 1;
    return from + 1;
}

CChartElement* CChartSeriesContain::FindChartElement(const char* name)
{
    // A null or empty name finds nothing, even if an element is unnamed.
    if (!name || !*name)
        return nullptr;
    for (const ElementPtr& element : m_elements)
        if (std::strcmp(element->Name().c_str(), name) == 0)
            return element.get();
    return nullptr;
}

// [SECTION] Path of the data points

void CChartSeriesContain::ConvToPath(GPathStorage* path, LineMode mode, int reverse, int index)
{
    if (!path || m_elements.empty())
        return;
    std::vector<VecFloat2> points;
    points.reserve(m_elements.size());
    for (const ElementPtr& element : m_elements)
        points.push_back(element->GetLogicPoint(index));
    if (reverse)
        std::reverse(points.begin(), points.end());
    switch (mode) {
    case LineModeStep: {
        // Each point adds a horizontal run at the previous height and then a vertical one. Points
        // (0,1), (2,3) give lines to (0,1), (0,1), (2,1) and (2,3).
        VecFloat2 previous = points.front();
        for (const VecFloat2& p : points) {
            path->PathLineTo(p.x, previous.y);
            path->PathLineTo(p.x, p.y);
            previous = p;
        }
        break;
    }
    case LineModeBSpline: {
        // A single point makes no spline and adds nothing to path.
        if (points.size() < 2)
            return;
        GPathInlineStorage<256> source;
        // The first point is both the move-to and the first line-to of the source.
        source.PathMoveTo(points.front().x, points.front().y);
        for (const VecFloat2& p : points)
            source.PathLineTo(p.x, p.y);
        ConvertPath(source, PathConvBSpline, [path](auto& spline) {
            spline.rewind(0);
            double x = 0, y = 0;
            // The spline's vertices are copied with their own commands until it reports stop.
            for (unsigned cmd = spline.vertex(&x, &y); cmd != PathCmdStop; cmd = spline.vertex(&x, &y))
                path->add_vertex(x, y, cmd);
        });
        break;
    }
    default:
        // Only line-to commands are appended, so whatever path already holds leads into the first
        // point.
        for (const VecFloat2& p : points)
            path->PathLineTo(p.x, p.y);
        break;
    }
}

// [SECTION] Painting, messages, language

void CChartSeriesContain::OnPaintSeries(ISurface* surface, const RECT& clip, RECT* dirty)
{
    if (!surface)
        return;
    // Every pass hands the elements opaque black as their paint colour.
    const GColor black(0, 0, 0, 255);
    GShadowContain& shadows = GetShadows();
    // Each shadow gets a full pass over the elements in view, between BeginShadow and EndShadow,
    // before the plain pass.
    for (int i = 0; i < shadows.Count(); ++i) {
        surface->BeginShadow(shadows.GetShadows(i));
        for (const ElementPtr& element : m_elements)
            if (element->IsViewportArea())
                element->DoPaintElement(surface, black, clip, dirty);
        surface->EndShadow(nullptr);
    }
    // Runs of stamped marks go to the surface in one call each (a scatter plot is thousands of
    // them); every other element paints itself over the marks before it.
    CircleStampBatch stamps(surface);
    for (const ElementPtr& element : m_elements)
        if (element->IsViewportArea() && !element->StampElement(stamps, clip, dirty)) {
            // Flushing before a self-painting element keeps list order on screen: earlier circles
            // lie under it and later ones over it.
            stamps.Flush();
            element->DoPaintElement(surface, black, clip, dirty);
        }
    stamps.Flush();
}

int CChartSeriesContain::OnNotifyMessage(IEventHandler* host, UINT message, WPARAM wparam, LPARAM lparam)
{
    int answer = 0;
    // Every element sees every message; none can stop the others.
    for (const ElementPtr& element : m_elements)
        answer |= element->OnNotifyMessage(host, message, wparam, lparam);
    return answer;
}

void CChartSeriesContain::OnTranslateLanguage()
{
    for (const ElementPtr& element : m_elements)
        element->OnTranslateLanguage();
}

// [SECTION] Layout items

void CChartSeriesContain::OnParseItemData(XMLItemA* item, ICoordList* list)
{
    if (!item)
        return;
    if (SameTag(item, "CChartElement"))
        parseElement(item, list);
    else if (SameTag(item, "MathExpr"))
        parseFormula(item, list);
}

void CChartSeriesContain::parseElement(XMLItemA* item, ICoordList* list)
{
    TnStringA className;
    if (!item->FindAttribute("class", className))
        return;
    // The registry refuses (and logs) a class of another kind before making it.
    ElementPtr element(CreateRuntimeObject<CChartElement>(className.c_str()));
    if (!element)
        return;
    ForEachAttribute(item, [&](const TnStringA& name, const TnStringA& value) {
        element->ShellElementAttribute(name, value, list);
    });
    // "end" comes after all real attributes, so an element can finish its set-up knowing every
    // value.
    element->ShellElementAttribute("end", "", list);
    CControlUI* host = list ? list->GetHostControlUI() : nullptr;
    // Children get the list's host control, or null when there is no list.
    for (XMLItemA* child = item->FirstChild(); child; child = child->NextSibling())
        element->OnParseElementData(child, host);
    // Add drops the element if it reports itself not valid.
    Add(std::move(element));
}

void CChartSeriesContain::SampleFormula(XMLItemA* item, const std::function<bool(double, double)>& add)
{
    TnStringA formula, space;
    if (!item->FindAttribute("value", formula) || !item->FindAttribute("linespace", space))
        return;
    NumericalValueList numbers;
    numbers.ParseText(space.c_str(), ",");
    // "linespace" is read as start, end and count, in that order.
    const double start = numbers[0], end = numbers[1];
    const double wanted = numbers[2];
    if (!(wanted >= 2))  // the count is the whole part; NaN counts as none
        return;
    // The comparison happens in double so a huge count is never converted to int. Below the cap
    // the whole part is kept, so 3.7 gives 3; from 100001 up the count is held at one over the cap
    // so the log line fires.
    int count = wanted >= double(kMaxFormulaElements) + 1 ? kMaxFormulaElements + 1 : int(wanted);
    if (count > kMaxFormulaElements) {
        DebugLoger(__FILE__, __LINE__, "CChartSeriesContain::SampleFormula", true)
            .printA("MathExpr count %.0f is above %d; cut to %d", wanted, kMaxFormulaElements, kMaxFormulaElements);
        count = kMaxFormulaElements;
    }
    double x = 0;
    const math_expr_variable variables[] = {{"x", &x, MATH_EXPR_VARIABLE, nullptr},
                                            {"X", &x, MATH_EXPR_VARIABLE, nullptr}};
    int error = 0;
    math_expr* expr = math_expr_compile(formula.c_str(), variables, 2, &error);
    if (!expr)
        return;
    for (int i = 0; i < count; ++i) {
        // The count points split start .. end evenly, both ends included. Start 0, end 10 and
        // count 5 give 0, 2.5, 5, 7.5 and 10.
        x = i * (end - start) / (count - 1) + start;
        // A false answer from add, such as a failed creation, ends the sampling early.
        if (!add(x, math_expr_eval(expr)))
            break;
    }
    math_expr_free(expr);
}

void CChartSeriesContain::parseFormula(XMLItemA* item, ICoordList* list)
{
    TnStringA className, coord;
    if (!item->FindAttribute("class", className) || !item->FindAttribute("Coord", coord))
        return;
    // Only checked here: the elements find the system through their own "Coord".
    if (!FindCoordinateOf<CChartCoordinate>(list, coord))
        return;
    SampleFormula(item, [&](double x, double y) {
        ElementPtr element(CreateRuntimeObject<CChartElement>(className.c_str()));
        if (!element)
            return false;
        // Each sampled element gets every item attribute, "value" and "linespace" included, then
        // v1 and v2 as "%f" text, which may replace values set by those attributes.
        ForEachAttribute(item, [&](const TnStringA& name, const TnStringA& value) {
            element->ShellElementAttribute(name, value, list);
        });
        element->ShellElementAttribute("v1", NumberText(x), list);
        element->ShellElementAttribute("v2", NumberText(y), list);
        Add(std::move(element));
        return true;
    });
}

}  // namespace TNC

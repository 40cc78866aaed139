/*
 * A container node data that arranges its children inside a padded rectangle as a row, a column or
 * a stack of layers. A row or column is drawn by DrawLine, which reads each child's ElementLayout,
 * measures adapt children and stores that measurement back, sizes fixed and percent children,
 * splits the rest among fill children and hands each child its rectangle. A value child chosen by
 * m_valueIndex answers the text, compare and value requests, while hit tests and name lookups
 * search all children in order. OnParseNodeData builds children from layout-file elements, and
 * attributes set the box type, interval and padding.
 */
#include "uicontrol/CNodeDataLists.h"

#include "foundation/Char16String.h"
#include "foundation/GlobalScale.h"
#include "foundation/UtilsMath.h"
#include "foundation/UtilsStringNumeric.h"
#include "framework/FrameworkHooks.h"
#include "graphics/ISurface.h"
#include "uicontrol/CNodeDataControl.h"
#include "uicontrol/CNodeDataText.h"

#include <algorithm>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CNodeDataLists)

void CNodeDataLists::SetLayoutInterval(int gap)
{
    // A negative gap leaves the interval unchanged.
    if (gap >= 0)
        m_interval = gap;
}

void CNodeDataLists::SetPadding(int left, int top, int right, int bottom)
{
    // The storage order is left, right, top, bottom, not the argument order; each value is
    // narrowed to int16_t.
    m_padding[0] = static_cast<int16_t>(left);
    m_padding[1] = static_cast<int16_t>(right);
    m_padding[2] = static_cast<int16_t>(top);
    m_padding[3] = static_cast<int16_t>(bottom);
}

// [SECTION] Children

int CNodeDataLists::ChildCounts() { return static_cast<int>(m_children.size()); }

std::shared_ptr<CNodeData> CNodeDataLists::GetChildNode(int index)
{
    if (index < 0 || index >= ChildCounts())
        return nullptr;
    return m_children[index];
}

int CNodeDataLists::AddChildNodeData(std::shared_ptr<CNodeData> child)
{
    if (!child)
        return 0;
    m_children.push_back(std::move(child));
    return 1;
}

int CNodeDataLists::InsertChildNodeData(int index, std::shared_ptr<CNodeData> child)
{
    if (!child)
        return 0;
    // An index outside 0..count leaves the list unchanged; any non-null child returns 1.
    if (index >= 0 && index <= ChildCounts())
        m_children.insert(m_children.begin() + index, std::move(child));
    return 1;
}

int CNodeDataLists::RemoveChildNodeData(int index)
{
    if (index >= 0 && index < ChildCounts())
        m_children.erase(m_children.begin() + index);
    // Returns 1 whether or not anything was removed.
    return 1;
}

// [SECTION] Value child

CNodeData* CNodeDataLists::ValueChild() const
{
    // A negative or too large m_valueIndex, and any empty list, make the delegating methods below
    // do nothing, or return -1 for Compare.
    if (m_valueIndex < 0 || m_valueIndex >= static_cast<int>(m_children.size()))
        return nullptr;
    return m_children[m_valueIndex].get();
}

void CNodeDataLists::GetPrintText(BasicStringBufferA& out)
{
    if (CNodeData* child = ValueChild()) {
        TnStringShortA64 text;
        child->GetPrintText(text);
        out.append(text.c_str(), text.length());
    }
}

void CNodeDataLists::NodeDataToEditor(TnStringA& out)
{
    if (CNodeData* child = ValueChild())
        child->NodeDataToEditor(out);
}

void CNodeDataLists::EditorToNodeData(const TnStringA& text)
{
    if (CNodeData* child = ValueChild())
        child->EditorToNodeData(text);
}

int CNodeDataLists::Compare(const char* text, int ignoreCase)
{
    CNodeData* child = ValueChild();
    return child ? child->Compare(text, ignoreCase) : -1;
}

void CNodeDataLists::GetValueData(DataType type, ValuePack& out)
{
    if (CNodeData* child = ValueChild())
        child->GetValueData(type, out);
}

void CNodeDataLists::OnTranslateLanguage()
{
    // Every child is translated, not only the value child.
    for (auto& child : m_children)
        child->OnTranslateLanguage();
}

CControlUI* CNodeDataLists::HitTestCellControl(POINT pt)
{
    // The first child in list order that reports a control wins.
    for (auto& child : m_children)
        if (CControlUI* control = child->HitTestCellControl(pt))
            return control;
    return nullptr;
}

CControlUI* CNodeDataLists::FindCellControl(const char* name)
{
    for (auto& child : m_children)
        if (CControlUI* control = child->FindCellControl(name))
            return control;
    return nullptr;
}

// [SECTION] Sizes and layout

unsigned int CNodeDataLists::GetNodeAdaptWidth(const GFont* font)
{
    unsigned int sum = 0;
    for (auto& child : m_children) {
        ElementLayout layout;
        child->GetElementLayout(layout);
        // Only adapt and fixed children add to the sum; fill and percent sizes depend on the space
        // given. Interval, padding, DPI scale and an adapt child's own value are not added.
        // Example: an adapt child measuring 40, a fixed 30 and a fill give 70.
        if (layout.widthMode == SizeMode_Adapt)
            sum += child->GetNodeAdaptWidth(font);
        else if (layout.widthMode == SizeMode_Fixed)
            sum += layout.width;
    }
    return sum;
}

unsigned int CNodeDataLists::GetNodeAdaptHeight(const GFont* font)
{
    unsigned int sum = 0;
    for (auto& child : m_children) {
        ElementLayout layout;
        child->GetElementLayout(layout);
        if (layout.heightMode == SizeMode_Adapt)
            sum += child->GetNodeAdaptHeight(font);
        else if (layout.heightMode == SizeMode_Fixed)
            sum += layout.height;
    }
    return sum;
}

void CNodeDataLists::OnDrawNodeData(ISurface* surface, int state, RECT rect, unsigned long colour,
                                    unsigned int format, PathTransInfo* trans)
{
    if (m_children.empty())
        return;
    // m_padding holds left, right, top, bottom, so [1] is the right side and [2] the top.
    const RECT content{rect.left + m_padding[0], rect.top + m_padding[2], rect.right - m_padding[1],
                       rect.bottom - m_padding[3]};
    // Padding that leaves no positive content area skips every child.
    if (content.right <= content.left || content.bottom <= content.top)
        return;
    switch (m_boxType) {
    case LayoutBox_Horizontal:
        DrawLine(surface, state, content, colour, format, trans, false);
        break;
    case LayoutBox_Vertical:
        DrawLine(surface, state, content, colour, format, trans, true);
        break;
    case LayoutBox_Layered:
        // Each layer gets the whole content rectangle; later children draw over earlier ones.
        for (auto& child : m_children)
            child->OnDrawNodeData(surface, state, content, colour, format, trans);
        break;
    }
}

// A row, or a column with the axes exchanged: "main" runs along the line, "cross" across it.
struct CNodeDataLists::Axis {
    bool vertical;
    int mainStart, mainLength, crossStart, crossLength;
    unsigned mainFar, mainCentre, crossFar, crossCentre;

    // In a row, 0x2 pushes the children to the far end and 0x1 centres them along it, while 0x8
    // and 0x4 put each child at the bottom or middle of the cross size; a column exchanges the two
    // pairs.
    Axis(const RECT& r, bool isVertical)
        : vertical(isVertical),
          mainStart(isVertical ? r.top : r.left),
          mainLength(isVertical ? r.bottom - r.top : r.right - r.left),
          crossStart(isVertical ? r.left : r.top),
          crossLength(isVertical ? r.right - r.left : r.bottom - r.top),
          mainFar(isVertical ? 0x8 : 0x2),
          mainCentre(isVertical ? 0x4 : 0x1),
          crossFar(isVertical ? 0x2 : 0x8),
          crossCentre(isVertical ? 0x1 : 0x4)
    {
    }
    int MainValue(const ElementLayout& l) const { return vertical ? l.height : l.width; }
    SizeMode MainMode(const ElementLayout& l) const { return vertical ? l.heightMode : l.widthMode; }
    int CrossValue(const ElementLayout& l) const { return vertical ? l.width : l.height; }
    SizeMode CrossMode(const ElementLayout& l) const { return vertical ? l.widthMode : l.heightMode; }
    unsigned MainMeasure(CNodeData& child, const GFont* font) const
    {
        return vertical ? child.GetNodeAdaptHeight(font) : child.GetNodeAdaptWidth(font);
    }
    unsigned CrossMeasure(CNodeData& child, const GFont* font) const
    {
        return vertical ? child.GetNodeAdaptWidth(font) : child.GetNodeAdaptHeight(font);
    }
    // Writes through the child's layout record, which does nothing when the child has none.
    void StoreMeasure(CNodeData& child, unsigned measured) const
    {
        if (vertical)
            child.StorageNodeAdaptHeight(measured);
        else
            child.StorageNodeAdaptWidth(measured);
    }
    RECT Place(int main, int cross, int mainSize, int crossSize) const
    {
        return vertical ? RECT{cross, main, cross + crossSize, main + mainSize}
                        : RECT{main, cross, main + mainSize, cross + crossSize};
    }
};

void CNodeDataLists::DrawLine(ISurface* surface, int state, const RECT& content, unsigned long colour,
                              unsigned int format, PathTransInfo* trans, bool vertical)
{
    const Axis axis(content, vertical);
    // Fixed sizes and adapt values are multiplied by the system DPI scale; percent sizes come from
    // the available length instead.
    const double scale = get_system_point_dpi_scale();
    // With no surface, adapt children are measured with a null font.
    GFont* font = surface ? surface->GetCurrentFontObject() : nullptr;
    const size_t count = m_children.size();
    std::vector<ElementLayout> layouts(count);
    std::vector<int64_t> measured(count, 0);

    // Children that take space: adapt ones with content or margin, sized ones with a size, fills.
    int64_t taking = static_cast<int64_t>(count);
    for (size_t i = 0; i < count; ++i) {
        m_children[i]->GetElementLayout(layouts[i]);
        const SizeMode mode = axis.MainMode(layouts[i]);
        const int value = axis.MainValue(layouts[i]);
        if (mode == SizeMode_Adapt) {
            measured[i] = axis.MainMeasure(*m_children[i], font);
            // An adapt child whose measurement plus value is zero or less is not counted, so no
            // interval is reserved for it.
            if (measured[i] + value <= 0)
                --taking;
        } else if ((mode == SizeMode_Fixed || mode == SizeMode_Percent) && value <= 0) {
            // Fixed or percent children without a positive value reserve no interval either; fill
            // children always count.
            --taking;
        }
    }
    // Example: length 200, three children that take space and interval 5 leave 200 - 2 * 5 = 190.
    const int available = TruncateToInt(axis.mainLength - double(taking - 1) * m_interval);

    // The lengths the sized children take, and how many fill children share the rest.
    int taken = 0, fills = 0;
    for (size_t i = 0; i < count; ++i) {
        const int value = axis.MainValue(layouts[i]);
        switch (axis.MainMode(layouts[i])) {
        case SizeMode_Adapt:
            axis.StoreMeasure(*m_children[i], static_cast<unsigned>(measured[i]));
            // Example: value 4 at scale 1.5 with a measurement of 30 adds 36.
            taken = TruncateToInt(value * scale + double(measured[i]) + taken);
            break;
        case SizeMode_Fixed:
            taken = TruncateToInt(value * scale + taken);
            break;
        case SizeMode_Percent:
            // Example: 25 percent of 190 adds 47, the 47.5 truncated.
            taken = TruncateToInt(0.01 * double(int64_t(value) * available) + taken);
            break;
        // Fill, and any other mode, counts as a fill child.
        default:
            ++fills;
            break;
        }
    }

    int main = axis.mainStart, share = 0, extra = 0;
    const int64_t free = int64_t(available) - taken;
    // Fill children share only a positive remainder. Without one, or without fills, the free
    // length, which may be negative, moves the start for far or centre alignment. Example: free 10
    // among three fills gives share 3 and extra 1.
    if (fills > 0 && free > 0) {
        share = static_cast<int>(free / fills);
        extra = static_cast<int>(free % fills);
    } else if (format & axis.mainFar) {
        main = UtilsMath::ClampCoord(double(main) + double(free));
    } else if (format & axis.mainCentre) {
        main = UtilsMath::ClampCoord(double(main) + double(free >> 1));
    }

    const int crossLength = axis.crossLength;
    for (size_t i = 0; i < count; ++i) {
        const ElementLayout& layout = layouts[i];
        const int value = axis.MainValue(layout);
        int size = 0;
        switch (axis.MainMode(layout)) {
        case SizeMode_Adapt:
            // Each child's size is recomputed with the same formulas as the reserving pass.
            size = TruncateToInt(value * scale + double(measured[i]));
            break;
        case SizeMode_Fixed:
            size = TruncateToInt(value * scale);
            break;
        case SizeMode_Percent:
            size = TruncateToInt(value * 0.01 * available);
            break;
        default:
            // The remainder goes one pixel at a time to the earliest fill children, so with extra
            // 1 the first fill gets 4 and the others 3.
            size = share + (extra > 0 ? 1 : 0);
            extra -= extra > 0;
            break;
        }
        // Held in the coordinate range, so the place and the advance below cannot overflow.
        size = UtilsMath::ClampCoord(std::max(size, 0));

        const int crossValue = axis.CrossValue(layout);
        int across = 0;
        switch (axis.CrossMode(layout)) {
        case SizeMode_Adapt:
            across = static_cast<int>(axis.CrossMeasure(*m_children[i], font));
            // An adapt child that measures nothing across stretches to the full cross length.
            if (across <= 0)
                across = crossLength;
            break;
        case SizeMode_Fill:
            across = crossLength;
            break;
        case SizeMode_Fixed:
            across = TruncateToInt(crossValue * scale);
            break;
        case SizeMode_Percent:
            across = TruncateToInt(0.01 * double(int64_t(crossValue) * crossLength));
            break;
        }
        across = UtilsMath::ClampCoord(across);
        int cross = axis.crossStart;
        // Example: crossStart 10, length 40 and child 20 centre to (20 - 20 + 40) * 0.5 = 20,
        // leaving 10 on each side.
        if (format & axis.crossFar)
            cross = axis.crossStart + crossLength - across;
        else if (format & axis.crossCentre)
            cross = TruncateToInt((2.0 * axis.crossStart - across + crossLength) * 0.5);

        // A negative cross size (a negative value set by code) would hand out an inverted rectangle.
        if (size > 0 && across > 0) {
            m_children[i]->OnDrawNodeData(surface, state, axis.Place(main, cross, size, across), colour, format,
                                          trans);
            // After drawing, each child's clip is set to the whole content rectangle; for a hosted
            // control this replaces the slot-sized clip its draw set.
            RECT clip = content;
            m_children[i]->SetClipRect(clip);
        }
        // A zero-size child advances nothing, so no interval follows it; a child with a size but
        // no cross size still advances.
        if (size > 0)
            main = UtilsMath::ClampCoord(static_cast<long long>(main) + size + m_interval);
    }
}

// [SECTION] Layout files

void CNodeDataLists::OnParseNodeData(XMLItemA* item, CControlUI* host)
{
    if (!item)
        return;
    const char* tag = item->LabelPair().first.c_str();
    // Tags match by substring, ignoring case: "element" makes a node data by class, "Control" a
    // hosted control, and any other tag is skipped.
    const bool element = stristr(tag, "element", 0) != nullptr;
    if (!element && !stristr(tag, "Control", 0))
        return;
    // repeat defaults to 1 and is capped at kMaxRepeat; zero or a negative value adds nothing.
    int repeat = item->FindAttributeInt("repeat", 1);
    if (repeat > kMaxRepeat)
        repeat = kMaxRepeat;
    TnStringA className;
    item->FindAttribute("class", className);
    // Each child counts against the build's budget: lists repeated inside lists multiply.
    for (int i = 0; i < repeat && SpendLayoutWork(1); ++i) {
        std::shared_ptr<CNodeData> child;
        if (!element)
            child = std::make_shared<CNodeDataControl>();
        else if (!className.is_empty())
            child.reset(CreateNodeData(nullptr, nullptr, className.c_str()));
        // An element without a class, or with one CreateNodeData rejects, becomes a text node
        // data.
        if (!child)
            child = std::make_shared<CNodeDataText>();
        // Every attribute, "class" and "repeat" included, is offered to each copy.
        for (unsigned a = 0; a < item->AttrbuteCount(); ++a) {
            const auto& pair = item->AttrbuteTextPair(a);
            child->ShellNodeDataAttribute(pair.first, pair.second);
        }
        if (element) {
            // Sub-elements parse into the new child, so nested lists are built recursively.
            for (auto* sub = item->FirstChild(); sub; sub = sub->NextSibling())
                child->OnParseNodeData(sub, host);
        } else {
            // The hosted control is built from this same element.
            child->OnParseNodeData(item, host);
        }
        // Each repeat builds and adds a separate child.
        AddChildNodeData(std::move(child));
    }
}

void CNodeDataLists::ShellNodeDataAttribute(const TnStringA& name, const TnStringA& value)
{
    if (name.compare_no_case("box-type") == 0) {
        // An unrecognised box-type value keeps the current type.
        if (value.compare_no_case("horizontal") == 0 || value.compare_no_case("x") == 0)
            m_boxType = LayoutBox_Horizontal;
        else if (value.compare_no_case("vertical") == 0 || value.compare_no_case("y") == 0)
            m_boxType = LayoutBox_Vertical;
        else if (value.compare_no_case("Layered") == 0 || value.compare_no_case("z") == 0)
            m_boxType = LayoutBox_Layered;
    } else if (name.compare_no_case("interval") == 0) {
        // The value is clamped to the coordinate range and, unlike in SetLayoutInterval, may be
        // negative here.
        m_interval = UtilsMath::ClampCoord(value.toInt(true));
    } else if (name.compare_no_case("padding") == 0) {
        NumericalValueList numbers(0);
        numbers.ParseText(value.c_str(), ",");
        // Padding is written left, top, right, bottom; "4,2" gives left 4 and top 2, and the
        // missing numbers count 0.
        SetPadding(TruncateToInt(numbers[0]), TruncateToInt(numbers[1]), TruncateToInt(numbers[2]), TruncateToInt(numbers[3]));
    } else {
        CNodeData::ShellNodeDataAttribute(name, value);
    }
}

}  // namespace TNC

// Sections: building the list, settings, queries and messages, layered selection, layout pass
// (sharing and placing), measuring.
#include "framework/CLayoutBox.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <atomic>
#include <new>
#include <optional>

#include "foundation/GlobalScale.h"
#include "foundation/StrtodC.h"
#include "foundation/UtilsMath.h"
#include "foundation/UtilsStringNumeric.h"
#include "framework/CLayoutControl.h"
#include "framework/CLayoutSpacer.h"
#include "framework/IdleDeletion.h"
#include "framework/UIMessage.h"
#include "win32/WinRuntime.h"

namespace TNC {

namespace {

LayoutType TypeOfBox(int type)
{
    switch (type) {
    case LayoutBox_Horizontal:
        return LayoutType_Horizontal;
    case LayoutBox_Vertical:
        return LayoutType_Vertical;
    default:
        return LayoutType_Layered;
    }
}

// A declared size that needs no measuring: fill gives fillSize, fixed is points times the scale,
// percent a share of available; adapt and unknown modes give 0.
int DeclaredSize(SizeMode mode, int value, double scale, int available, int fillSize)
{
    switch (mode) {
    case SizeMode_Fill:
        return fillSize;
    case SizeMode_Fixed:
        return UtilsMath::ClampCoord(value * scale);
    case SizeMode_Percent:
        return UtilsMath::ClampCoord(static_cast<double>(value) * available * 0.01);
    default:
        return 0;
    }
}

// Raised to the minimum when that is larger, else lowered to a positive, smaller maximum.
int ApplyLimits(ILayout* layout, bool height, int size, int available)
{
    int minimum = height ? layout->GetHeightMin(available) : layout->GetWidthMin(available);
    if (minimum > size)
        return minimum;
    int maximum = height ? layout->GetHeightMax(available) : layout->GetWidthMax(available);
    return maximum > 0 && maximum < size ? maximum : size;
}

bool ContainsNoCase(const char* text, const char* word)
{
    size_t length = strlen(word);
    for (; *text; ++text) {
        if (_strnicmp(text, word, length) == 0)
            return true;
    }
    return false;
}

int TruncateToInt(double value)
{
    if (!(value > INT_MIN))
        return value != value ? 0 : INT_MIN;
    return value < INT_MAX ? static_cast<int>(value) : INT_MAX;
}

// Numbers separated by "," in the order left, top, right, bottom; missing ones are 0.
void ParsePadding(const char* text, int out[4])
{
    const char* cursor = text;
    for (int i = 0; i < 4; ++i) {
        char* end = nullptr;
        out[i] = TruncateToInt(StrtodC(cursor, &end));
        const char* comma = strchr(cursor, ',');
        if (!comma) {
            for (++i; i < 4; ++i)
                out[i] = 0;
            return;
        }
        cursor = comma + 1;
    }
}

struct BoxAttributeRow {
    const char* name;
    void (*apply)(CLayoutBox& box, const char* value);
};

const BoxAttributeRow kBoxAttributes[] = {
    {"box-type",
     [](CLayoutBox& box, const char* v) {
         if (_stricmp(v, "horizontal") == 0 || _stricmp(v, "x") == 0)
             box.SetLayoutType(LayoutBox_Horizontal);
         else if (_stricmp(v, "vertical") == 0 || _stricmp(v, "y") == 0)
             box.SetLayoutType(LayoutBox_Vertical);
         else if (_stricmp(v, "layered") == 0 || _stricmp(v, "z") == 0)
             box.SetLayoutType(LayoutBox_Layered);
     }},
    {"cursel", [](CLayoutBox& box, const char* v) { box.SetLayoutCurSel(UtilsString::ParserToInt(v, 10)); }},
    {"interval",
     [](CLayoutBox& box, const char* v) {
         int interval = UtilsString::ParserToInt(v, 10);
         if (interval > 0)
             box.OnLayoutMessageProc(UIMSG_LAYOUT_INTERVAL, static_cast<WPARAM>(interval), 0);
     }},
    {"padding",
     [](CLayoutBox& box, const char* v) {
         int ltrb[4];
         ParsePadding(v, ltrb);
         box.SetPadding(ltrb[0], ltrb[2], ltrb[1], ltrb[3]);
     }},
    {"layout-align",
     [](CLayoutBox& box, const char* v) {
         // Later words override earlier ones, so "left right" ends as right.
         AlignmentStyle horizontal = box.HorAlign();
         AlignmentStyle vertical = box.VerAlign();
         if (ContainsNoCase(v, "left"))
             horizontal = AlignmentStyle_Left;
         if (ContainsNoCase(v, "right"))
             horizontal = AlignmentStyle_Right;
         if (ContainsNoCase(v, "hcenter"))
             horizontal = AlignmentStyle_Center;
         if (ContainsNoCase(v, "top"))
             vertical = AlignmentStyle_Top;
         if (ContainsNoCase(v, "bottom"))
             vertical = AlignmentStyle_Bottom;
         if (ContainsNoCase(v, "vcenter"))
             vertical = AlignmentStyle_Center;
         box.SetAlignment(horizontal, vertical);
     }},
};

}  // namespace

CLayoutBox::CLayoutBox() : CLayoutBox(LayoutBox_Vertical) {}

CLayoutBox::CLayoutBox(LayoutBoxType type) { m_layoutType = TypeOfBox(type); }

CLayoutBox::~CLayoutBox()
{
    for (CLayoutBase* child = FirstChild(); child; child = NextChild(child))
        child->OnLayoutMessageProc(UIMSG_LAYOUT_SETPARENT, 0, 0);
    RemoveAllLayout();
}

// [SECTION] Building the list

int CLayoutBox::AddLayout(CLayoutBase* child, int owned)
{
    if (!child)
        return 0;
    if (child->m_link.IsLinked())
        child->m_link.Unlink();
    child->m_link.owned = owned;
    child->m_parent = this;
    child->m_link.InsertBefore(&m_children);
    ForgetPassMeasurements();
    return 1;
}

template <class BoxKind>
BoxKind* CLayoutBox::AddOwned(BoxKind* child, int width, int height, SizeMode widthMode, SizeMode heightMode)
{
    if (!child)
        return nullptr;
    child->SetLayoutInfo(width, height, widthMode, heightMode);
    AddLayout(child, 1);
    return child;
}

CLayoutBox* CLayoutBox::AddHorLayout(int width, int height, SizeMode widthMode, SizeMode heightMode)
{
    return AddOwned(new (std::nothrow) CLayoutBox(LayoutBox_Horizontal), width, height, widthMode, heightMode);
}

CLayoutBox* CLayoutBox::AddVerLayout(int width, int height, SizeMode widthMode, SizeMode heightMode)
{
    return AddOwned(new (std::nothrow) CLayoutBox(LayoutBox_Vertical), width, height, widthMode, heightMode);
}

CLayoutBox* CLayoutBox::AddLayeredLayout(int width, int height, SizeMode widthMode, SizeMode heightMode)
{
    return AddOwned(new (std::nothrow) CLayoutBox(LayoutBox_Layered), width, height, widthMode, heightMode);
}

CLayoutControl* CLayoutBox::AddLayoutCtrl(IControlUI* control, int width, int height, SizeMode widthMode, SizeMode heightMode)
{
    return AddOwned(new (std::nothrow) CLayoutControl(control), width, height, widthMode, heightMode);
}

CLayoutSpacer* CLayoutBox::AddSpacer(int width, int height, SizeMode widthMode, SizeMode heightMode)
{
    if (m_layoutType != LayoutType_Horizontal && m_layoutType != LayoutType_Vertical)
        return nullptr;
    return AddOwned(new (std::nothrow) CLayoutSpacer(), width, height, widthMode, heightMode);
}

// A kept child forgets this box as its parent: its later rebuilds must not climb into a box
// that no longer holds it and may already be gone.
void CLayoutBox::RemoveAllLayout()
{
    ForgetPassMeasurements();
    LayoutLinkNode* node = m_children.next;
    while (node != &m_children) {
        LayoutLinkNode* next = node->next;
        CLayoutBase* child = node->owner;
        node->Unlink();
        node->MakeSelf();
        if (node->owned)
            delete child;
        else if (child->m_parent == this)
            child->m_parent = nullptr;
        node = next;
    }
}

void CLayoutBox::GetAllLayout(std::vector<CLayoutBase*>& out)
{
    for (CLayoutBase* child = FirstChild(); child; child = NextChild(child))
        out.push_back(child);
}

int CLayoutBox::GetCounts(int onlyVisible)
{
    int count = 0;
    for (CLayoutBase* child = FirstChild(); child; child = NextChild(child)) {
        if (!onlyVisible || child->IsVisibleLayout())
            ++count;
    }
    return count;
}

// [SECTION] Settings

void CLayoutBox::SetLayoutType(LayoutBoxType type) { m_layoutType = TypeOfBox(type); }

void CLayoutBox::SetCrossOffset(int offset)
{
    if (offset >= 0)
        m_crossOffset = UtilsMath::ClampCoord(offset);
}

void CLayoutBox::SetScaleFactor(double factor)
{
    CLayoutBase::SetScaleFactor(factor);
    for (CLayoutBase* child = FirstChild(); child; child = NextChild(child))
        child->SetScaleFactor(factor);
}

void CLayoutBox::EnableAutoScroll(int enabled)
{
    m_autoScroll = enabled;
    m_autoScrollOffset = 0;
}

void CLayoutBox::AddAutoScrollOffset(int delta)
{
    m_autoScrollOffset = std::max(0, UtilsMath::ClampCoord(static_cast<long long>(m_autoScrollOffset) + delta));
}

void CLayoutBox::CopyLayoutSettings(const CLayoutBox& source)
{
    m_layoutType = source.m_layoutType;
    m_width = source.m_width;
    m_height = source.m_height;
    m_widthMode = source.m_widthMode;
    m_heightMode = source.m_heightMode;
    m_horAlign = source.m_horAlign;
    m_verAlign = source.m_verAlign;
    m_paddingLeft = source.m_paddingLeft;
    m_paddingRight = source.m_paddingRight;
    m_paddingTop = source.m_paddingTop;
    m_paddingBottom = source.m_paddingBottom;
    m_widthMin = source.m_widthMin;
    m_widthMax = source.m_widthMax;
    m_heightMin = source.m_heightMin;
    m_heightMax = source.m_heightMax;
    m_interval = source.m_interval;
    m_crossOffset = source.m_crossOffset;
    m_reverse = source.m_reverse;
    m_autoScroll = source.m_autoScroll;
}

void CLayoutBox::ShellLayoutBoxAttribute(const char* name, const char* value)
{
    if (!name || !value)
        return;
    for (const auto& row : kBoxAttributes) {
        if (_stricmp(name, row.name) == 0) {
            row.apply(*this, value);
            return;
        }
    }
}

// [SECTION] Queries and messages

// Every pass asks this of each box child, so the type is read straight from the child: layout
// classes keep it in m_layoutType.
bool CLayoutBox::IsVisibleLayout()
{
    for (CLayoutBase* child = FirstChild(); child; child = NextChild(child)) {
        if (child->m_layoutType != LayoutType_Spacer && child->IsVisibleLayout())
            return true;
    }
    return false;
}

bool CLayoutBox::IsHasAdaptLayout()
{
    if (CLayoutBase::IsHasAdaptLayout())
        return true;
    for (CLayoutBase* child = FirstChild(); child; child = NextChild(child)) {
        if (child->IsHasAdaptLayout())
            return true;
    }
    return false;
}

ILayout* CLayoutBox::FindLayoutByName(const char* name)
{
    if (!name || !*name)
        return nullptr;
    if (m_name == name)
        return this;
    for (CLayoutBase* child = FirstChild(); child; child = NextChild(child)) {
        if (child->m_name.compare_no_case(name) == 0)
            return child;
    }
    for (CLayoutBase* child = FirstChild(); child; child = NextChild(child)) {
        if (ILayout* found = child->FindLayoutByName(name))
            return found;
    }
    return nullptr;
}

void CLayoutBox::GetPosition(RECT& rect) { rect = m_position; }

int CLayoutBox::ResetLayout()
{
    Layout(m_position.left - m_paddingLeft, m_position.top - m_paddingTop,
           m_position.right - m_position.left + m_paddingLeft + m_paddingRight,
           m_position.bottom - m_position.top + m_paddingTop + m_paddingBottom, 1);
    return 1;
}

int CLayoutBox::OnLayoutMessageProc(UINT message, WPARAM wparam, LPARAM lparam)
{
    ForgetPassMeasurements();
    switch (message) {
    case UIMSG_LAYOUT_SCALE:
        SetScaleFactor(static_cast<double>(static_cast<intptr_t>(wparam)));
        break;
    case UIMSG_LAYOUT_VISIBLE:
        for (CLayoutBase* child = FirstChild(); child; child = NextChild(child))
            child->OnLayoutMessageProc(message, wparam, lparam);
        break;
    case UIMSG_LAYOUT_REMOVEALL:
        RemoveAllLayout();
        break;
    case UIMSG_LAYOUT_ADD:
        return AddLayout(dynamic_cast<CLayoutBase*>(reinterpret_cast<ILayout*>(wparam)), static_cast<int>(lparam));
    case UIMSG_LAYOUT_SETBOXTYPE:
        m_layoutType = TypeOfBox(static_cast<int>(wparam));
        break;
    case UIMSG_LAYOUT_INTERVAL:
        m_interval = UtilsMath::ClampCoord(static_cast<int>(wparam));
        break;
    case UIMSG_LAYOUT_CROSSOFFSET:
        m_crossOffset = UtilsMath::ClampCoord(static_cast<int>(wparam));
        break;
    case UIMSG_LAYOUT_REVERSE:
        m_reverse = static_cast<int>(wparam);
        break;
    case UIMSG_LAYOUT_SELECT:
        SelectByText(reinterpret_cast<const char*>(lparam));
        break;
    case UIMSG_LAYOUT_SETTYPE:
        if (wparam >= 1 && wparam <= 3)
            m_layoutType = static_cast<LayoutType>(wparam);
        break;
    default:
        break;
    }
    return CLayoutBase::OnLayoutMessageProc(message, wparam, lparam);
}

// [SECTION] Layered selection

void CLayoutBox::SetLayoutCurSel(int index)
{
    if (m_layoutType != LayoutType_Layered || index < 0 || index >= GetCounts(0))
        return;
    int i = 0;
    for (CLayoutBase* child = FirstChild(); child; child = NextChild(child), ++i)
        child->OnLayoutMessageProc(UIMSG_LAYOUT_VISIBLE, i == index, 0);
    ResetLayout();
}

int CLayoutBox::GetZCurSel()
{
    if (m_layoutType != LayoutType_Layered)
        return -1;
    int i = 0;
    for (CLayoutBase* child = FirstChild(); child; child = NextChild(child), ++i) {
        if (child->IsVisibleLayout())
            return i;
    }
    return -1;
}

// An integer text selects by position, any other text by name (ignoring case).
void CLayoutBox::SelectByText(const char* text)
{
    int count = GetCounts(0);
    if (m_layoutType != LayoutType_Layered || !text || count < 2)
        return;
    if (UtilsString::IsInteger(text, -1)) {
        int index = UtilsString::ParserToInt(text, 10);
        if (index < 0 || index >= count)
            return;
        int i = 0;
        for (CLayoutBase* child = FirstChild(); child; child = NextChild(child), ++i)
            child->OnLayoutMessageProc(UIMSG_LAYOUT_VISIBLE, i == index, 0);
        return;
    }
    for (CLayoutBase* child = FirstChild(); child; child = NextChild(child))
        child->OnLayoutMessageProc(UIMSG_LAYOUT_VISIBLE, child->m_name.compare_no_case(text) == 0, 0);
}

CLayoutBase* CLayoutBox::HitTestSplit(POINT point)
{
    if (GetCounts(1) < 2)
        return nullptr;
    bool vertical = m_layoutType == LayoutType_Vertical;
    CLayoutBase* previous = nullptr;
    for (CLayoutBase* child = FirstChild(); child; child = NextChild(child)) {
        if (!child->IsVisibleLayout())
            continue;
        if (previous) {
            RECT gap{0, 0, 0, 0};
            RECT next{0, 0, 0, 0};
            previous->GetPosition(gap);
            child->GetPosition(next);
            if (vertical) {
                gap.top = gap.bottom;
                gap.bottom = next.top;
            } else {
                gap.left = gap.right;
                gap.right = next.left;
            }
            if (point.x >= gap.left && point.x < gap.right && point.y >= gap.top && point.y < gap.bottom)
                return previous;
        }
        previous = child;
    }
    return nullptr;
}

// [SECTION] Layout pass

namespace {

// One visible child of a box in a pass. A box reads what it needs of each child once into these,
// shares its space and places from them; nested boxes stack theirs on the same per-thread
// storage, so a pass allocates nothing once the storage has grown. The storage may move while a
// child is measured or laid out, so slots are addressed by index across such calls.
struct ChildSlot {
    CLayoutBase* child;
    int main = 0;         // placed size along the box's axis
    int cross = 0;        // placed size across it
    int splitAdjust = 0;  // correction from neighbouring split bars
    int minimum = 0;      // a fill child's pixel limits along the axis; 0 or less is none
    int maximum = 0;
    bool fill = false;
};

thread_local std::vector<ChildSlot> t_slots;

// The slots of one box's pass, dropped when it returns. The storage is kept for the next pass
// (32 bytes a visible child) unless a huge box grew it past kKeptSlots.
class SlotFrame {
public:
    SlotFrame() : base(t_slots.size()) {}
    ~SlotFrame()
    {
        t_slots.resize(base);
        if (base == 0 && t_slots.capacity() > kKeptSlots)
            std::vector<ChildSlot>().swap(t_slots);
    }
    SlotFrame(const SlotFrame&) = delete;
    SlotFrame& operator=(const SlotFrame&) = delete;

    const size_t base;

private:
    static constexpr size_t kKeptSlots = 64 * 1024;
};

// A pass visits boxes, items and controls in the order they were built (a layout file builds
// them depth-first, as a pass walks them), so it reads the heap mostly upwards, about a
// kilobyte a control. The processor's own prefetchers stop at every 4 KB page, and the tree of
// a large window does not stay in the caches between passes, so the pass streams ahead itself:
// each visit makes sure the memory up to kStreamAhead bytes above it is on its way, each line
// once. A small tree is still in the caches from its last pass, and streaming past its end would
// only ask for memory nobody reads (often not even mapped, which is slow to refuse), so the
// first kQuietVisits visits of a pass stream nothing. Prefetching never faults; where the order
// differs the lines fetched go unused.
constexpr uintptr_t kStreamAhead = 32 * 1024;
constexpr uintptr_t kStreamBurst = 2 * 1024;  // the most one visit asks for
constexpr uintptr_t kCacheLine = 64;
constexpr unsigned kQuietVisits = 512;

struct PassStream {
    uintptr_t end = 0;    // the memory asked for ends here
    unsigned visits = 0;  // in the thread's current outermost pass
};
thread_local PassStream t_stream;

// The stamp of the pass this thread runs (0 outside any pass) and the source of new stamps,
// shared by every thread so that no two passes share one.
thread_local uint32_t t_passStamp = 0;
std::atomic<uint32_t> g_passStamps{0};
thread_local uint64_t t_measurements = 0;

uint32_t NewPassStamp()
{
    uint32_t stamp = g_passStamps.fetch_add(1, std::memory_order_relaxed) + 1;
    return stamp != 0 ? stamp : g_passStamps.fetch_add(1, std::memory_order_relaxed) + 1;
}

// The outermost box of a pass stamps it; nested passes (a control laying out its own box) share it.
// The outermost box also counts the pass as a run of UI code, so a control deleted during the
// pass goes when the pass is over; nested boxes run within it and need no run of their own (a
// box a level costs one run less).
class PassScope {
public:
    PassScope() : m_outermost(t_passStamp == 0)
    {
        if (m_outermost) {
            m_run.emplace();
            t_passStamp = NewPassStamp();
        }
    }
    ~PassScope()
    {
        if (m_outermost)
            t_passStamp = 0;
    }
    PassScope(const PassScope&) = delete;
    PassScope& operator=(const PassScope&) = delete;

private:
    std::optional<UIRun> m_run;  // ends after the stamp: what it deletes finds no pass under way
    const bool m_outermost;
};

void StreamAhead(const void* visited)
{
    if (++t_stream.visits <= kQuietVisits)
        return;
    const uintptr_t target = reinterpret_cast<uintptr_t>(visited) + kStreamAhead;
    const uintptr_t end = t_stream.end;
    if (end >= target && end - target <= kStreamAhead)
        return;
    // Continue the stream when it is close behind, else start it again at the target.
    uintptr_t line = end < target && target - end <= kStreamBurst ? end : target - kCacheLine;
    for (line &= ~(kCacheLine - 1); line < target; line += kCacheLine)
        __builtin_prefetch(reinterpret_cast<const void*>(line));
    t_stream.end = line;
}

}  // namespace

void CLayoutBox::StorePosition(int x, int y, int w, int h) { m_position = RECT{x, y, x + w, y + h}; }

// Padding larger than the rectangle leaves an empty inner rectangle rather than a negative one.
void CLayoutBox::Layout(int x, int y, int w, int h, unsigned flags)
{
    if (w <= 0 || h <= 0)
        return;
    x = UtilsMath::ClampCoord(x);
    y = UtilsMath::ClampCoord(y);
    w = UtilsMath::ClampCoord(w);
    h = UtilsMath::ClampCoord(h);
    PassScope pass;
    SlotFrame frame;
    if (frame.base == 0)
        t_stream.visits = 0;
    StreamAhead(this);
    // A box child answers visibility from its own children, so each child is asked once a pass.
    std::vector<ChildSlot>& slots = t_slots;
    for (CLayoutBase* child = FirstChild(); child; child = NextChild(child)) {
        if (child->IsVisibleLayout())
            slots.push_back(ChildSlot{child});
    }
    const int n = static_cast<int>(slots.size() - frame.base);
    if (n == 0)
        return;
    m_scale = get_system_point_dpi_scale();
    int innerX = x + m_paddingLeft;
    int innerY = y + m_paddingTop;
    int innerWidth = std::max(0, w - m_paddingLeft - m_paddingRight);
    int innerHeight = std::max(0, h - m_paddingTop - m_paddingBottom);
    StorePosition(innerX, innerY, innerWidth, innerHeight);
    if (m_layoutType == LayoutType_Horizontal || m_layoutType == LayoutType_Vertical) {
        bool vertical = m_layoutType == LayoutType_Vertical;
        if (SizesInTurn(vertical, frame.base, n)) {
            SizeAndPlaceInTurn(vertical, frame.base, n, innerX, innerY, innerWidth, innerHeight, flags);
            return;
        }
        ShareSpace(vertical, frame.base, n, innerWidth, innerHeight);
        PlaceChildren(vertical, frame.base, n, innerX, innerY, innerWidth, innerHeight, flags);
        return;
    }
    for (CLayoutBase* child = FirstChild(); child; child = NextChild(child))
        child->Layout(innerX, innerY, innerWidth, innerHeight, flags);
}

// The steps of a row or column pass below are declared inline: only this file calls them, and
// the library's position-independent build would otherwise call each one through the PLT for
// every child instead of folding it into the pass.

// The split adjustment of each visible child: the next visible sibling's split offset minus the
// previous one's.
inline void CLayoutBox::SetSplitAdjustments(bool vertical, size_t base, int n)
{
    std::vector<ChildSlot>& slots = t_slots;
    int beforePrevious = 0;
    int previousOffset = 0;
    for (int i = 0; i < n; ++i) {
        CLayoutBase* child = slots[base + i].child;
        int offset = UtilsMath::ClampCoord(vertical ? child->GetSplitOffsetH() : child->GetSplitOffsetW());
        if (i > 0) {
            slots[base + i - 1].splitAdjust = offset - beforePrevious;
            beforePrevious = previousOffset;
        }
        previousOffset = offset;
    }
    slots[base + n - 1].splitAdjust = -beforePrevious;
}

// The main and cross size of one visible child from its declaration or its measured content; a
// fill child along the axis gets its pixel limits instead of a main size. "Main" is the box's
// axis: widths in a horizontal box, heights in a vertical one; space is what the axis has after
// the gaps.
inline void CLayoutBox::SizeChild(bool vertical, size_t index, int space, int innerWidth, int innerHeight)
{
    const int crossExtent = vertical ? innerWidth : innerHeight;
    CLayoutBase* child = t_slots[index].child;
    SizeMode mainMode = vertical ? child->m_heightMode : child->m_widthMode;
    int mainValue = vertical ? child->m_height : child->m_width;
    int main = 0;
    if (mainMode == SizeMode_Adapt)
        main = vertical ? child->GetAdaptHeight(0, space) : child->GetAdaptWidth(space, innerHeight);
    else if (mainMode == SizeMode_Percent)
        main = ApplyLimits(child, vertical, DeclaredSize(mainMode, mainValue, m_scale, space, 0), space);
    else
        main = DeclaredSize(mainMode, mainValue, m_scale, space, 0);

    SizeMode crossMode = vertical ? child->m_widthMode : child->m_heightMode;
    int crossValue = vertical ? child->m_width : child->m_height;
    int cross = 0;
    if (crossMode == SizeMode_Adapt)
        cross = vertical ? child->GetAdaptWidth(innerWidth, space) : child->GetAdaptHeight(main, innerHeight);
    else if (crossMode == SizeMode_Fill || crossMode == SizeMode_Percent)
        cross = ApplyLimits(child, !vertical, DeclaredSize(crossMode, crossValue, m_scale, crossExtent, crossExtent), crossExtent);
    else
        cross = DeclaredSize(crossMode, crossValue, m_scale, crossExtent, crossExtent);

    main = UtilsMath::ClampCoord(main);
    cross = UtilsMath::ClampCoord(cross);
    // Taken after the calls above: measuring a child may lay out and move the slots.
    ChildSlot& slot = t_slots[index];
    // A vertical box keeps its cross size as computed, a horizontal one floors it at 0.
    slot.cross = vertical ? cross : std::max(cross, 0);
    if (mainMode != SizeMode_Fill) {
        slot.main = main;
        return;
    }
    slot.fill = true;
    slot.minimum = UtilsMath::ClampCoord(vertical ? child->GetHeightMin(space) : child->GetWidthMin(space));
    slot.maximum = UtilsMath::ClampCoord(vertical ? child->GetHeightMax(space) : child->GetWidthMax(space));
}

inline int CLayoutBox::MainSpace(bool vertical, int n, int innerWidth, int innerHeight) const
{
    const int mainExtent = vertical ? innerHeight : innerWidth;
    return UtilsMath::ClampCoord(mainExtent - (n - 1) * static_cast<double>(m_interval) * m_scale);
}

// Sets every visible child's placed main and cross size and its split adjustment.
void CLayoutBox::ShareSpace(bool vertical, size_t base, int n, int innerWidth, int innerHeight)
{
    const int space = MainSpace(vertical, n, innerWidth, innerHeight);
    SetSplitAdjustments(vertical, base, n);

    // Pass 1: sizes that need no sharing, and the limits of fill children.
    long long fixedSum = 0;  // of clamped sizes, so it cannot overflow
    int fills = 0;
    bool limited = false;
    for (int i = 0; i < n; ++i) {
        SizeChild(vertical, base + i, space, innerWidth, innerHeight);
        const ChildSlot& slot = t_slots[base + i];
        if (!slot.fill) {
            fixedSum += slot.main;
            continue;
        }
        ++fills;
        limited = limited || slot.minimum > 0 || slot.maximum > 0;
    }
    if (fills == 0)
        return;
    ChildSlot* const row = t_slots.data() + base;  // nothing below calls out of the box

    // A fill child is clamped when its maximum is no more than the share, or its minimum no less.
    auto clamped = [](const ChildSlot& slot, int share, int& size) {
        if (slot.maximum > 0 && slot.maximum <= share) {
            size = slot.maximum;
            return true;
        }
        if (slot.minimum > 0 && slot.minimum >= share) {
            size = slot.minimum;
            return true;
        }
        return false;
    };
    // Pass 2: the equal share, then clamping rounds that share what the clamped children leave.
    // Two clamped sets can alternate for ever, so the rounds are capped at fills + 1.
    int share = 0;
    int rest = 0;
    if (fixedSum < space) {
        share = static_cast<int>((space - fixedSum) / fills);
        rest = static_cast<int>((space - fixedSum) % fills);
    }
    if (limited) {
        long long previousTotal = -1;
        int previousCount = -1;
        for (int round = 0; round <= fills; ++round) {
            long long total = 0;
            int count = 0;
            for (int i = 0; i < n; ++i) {
                int size = 0;
                if (row[i].fill && clamped(row[i], share, size)) {
                    total += size;
                    ++count;
                }
            }
            if (total == 0 || count == 0 || count >= fills || total + fixedSum >= space ||
                (count == previousCount && total == previousTotal))
                break;
            share = static_cast<int>((space - total - fixedSum) / (fills - count));
            rest = static_cast<int>((space - total - fixedSum) % (fills - count));
            previousTotal = total;
            previousCount = count;
        }
    }

    // Pass 3: clamped children take their limit, the first unclamped ones one leftover pixel each.
    for (int i = 0; i < n; ++i) {
        if (!row[i].fill)
            continue;
        int size = 0;
        if (!clamped(row[i], share, size)) {
            size = rest > 0 ? share + 1 : share;
            --rest;
        }
        row[i].main = size;
    }
}

namespace {

// A placed child's size along the axis, with the split adjustment.
int PlacedMainSize(const ChildSlot& slot)
{
    return std::max(0, UtilsMath::ClampCoord(static_cast<long long>(slot.main) + slot.splitAdjust));
}

}  // namespace

// Where the next child goes along the axis: from the near end, or from the far end when reversed.
struct CLayoutBox::Cursor {
    long long pos;  // runs past the coordinate range in huge boxes
    int gap;
};

inline CLayoutBox::Cursor CLayoutBox::StartCursor(bool vertical, int x, int y, int innerWidth, int innerHeight) const
{
    const int start = vertical ? y : x;
    const int extent = vertical ? innerHeight : innerWidth;
    return Cursor{m_reverse ? static_cast<long long>(start) + extent : start, UtilsMath::ClampCoord(m_interval * m_scale)};
}

// Lays out one sized child at the cursor and moves the cursor past it; split bars (the
// adjustments of the sharing pass) widen the child before them and narrow the one after.
inline void CLayoutBox::PlaceChild(bool vertical, size_t index, Cursor& cursor, int x, int y, int innerWidth, int innerHeight,
                            unsigned flags)
{
    const ChildSlot slot = t_slots[index];  // a copy: the child's pass may move the slots
    CLayoutBase* child = slot.child;
    StreamAhead(child);
    int size = PlacedMainSize(slot);
    int cross = slot.cross;
    int crossPos;
    if (vertical) {
        AlignmentStyle align = child->m_horAlign;
        crossPos = align == AlignmentStyle_Center  ? static_cast<int>((2.0 * x - cross + innerWidth) * 0.5)
                   : align == AlignmentStyle_Right ? x + innerWidth - cross
                                                   : x;
    } else {
        AlignmentStyle align = child->m_verAlign;
        crossPos = align == AlignmentStyle_Center   ? static_cast<int>((2.0 * y - cross + innerHeight) * 0.5)
                   : align == AlignmentStyle_Bottom ? y + innerHeight - cross
                                                    : y;
    }
    int at;
    if (!m_reverse) {
        at = UtilsMath::ClampCoord(cursor.pos);
        cursor.pos += size + (size > 0 ? cursor.gap : 0);
    } else {
        cursor.pos -= size;
        at = UtilsMath::ClampCoord(cursor.pos);
        cursor.pos -= size > 0 ? cursor.gap : 0;
    }
    if (vertical)
        child->Layout(crossPos, at, cross, size, flags);
    else
        child->Layout(at, crossPos, size, cross, flags);
    cursor.pos += m_reverse ? m_crossOffset : -m_crossOffset;
}

// Places the visible children in turn once every one is sized.
void CLayoutBox::PlaceChildren(bool vertical, size_t base, int n, int x, int y, int innerWidth, int innerHeight,
                               unsigned flags)
{
    Cursor cursor = StartCursor(vertical, x, y, innerWidth, innerHeight);
    // Auto-scroll moves the whole run towards the near end (the far end when reversed); once it
    // has passed completely it comes in again from the other side.
    if (m_autoScroll && m_autoScrollOffset > 0) {
        const int extent = vertical ? innerHeight : innerWidth;
        long long length = 0;
        for (int i = 0; i < n; ++i) {
            int size = PlacedMainSize(t_slots[base + i]);
            length += size + (size > 0 ? cursor.gap : 0) - m_crossOffset;
        }
        long long period = length + extent;
        if (period > 0) {
            long long travelled = m_autoScrollOffset % period;
            long long shift = travelled <= length ? -travelled : period - travelled;
            cursor.pos += m_reverse ? -shift : shift;
        }
    }
    for (int i = 0; i < n; ++i)
        PlaceChild(vertical, base + i, cursor, x, y, innerWidth, innerHeight, flags);
}

namespace {
std::atomic<bool> g_sizeAndPlaceInTurn{true};
}  // namespace

bool CLayoutBox::SetSizeAndPlaceInTurn(bool enabled)
{
    return g_sizeAndPlaceInTurn.exchange(enabled, std::memory_order_relaxed);
}

// Without fill children along the axis no child's size depends on a later sibling, and without
// auto-scroll no place depends on the whole run's length: each child can be sized and placed in
// turn. A box then walks each child's subtree twice in a row (measuring, then laying it out),
// while the subtree is still in the caches, instead of measuring every subtree before laying
// out the first: in a window of thousands of controls the tree does not stay in the caches
// between the two walks, and a content-sized column of rows cost two trips to memory a node.
inline bool CLayoutBox::SizesInTurn(bool vertical, size_t base, int n) const
{
    if (!g_sizeAndPlaceInTurn.load(std::memory_order_relaxed) || (m_autoScroll && m_autoScrollOffset > 0))
        return false;
    for (int i = 0; i < n; ++i) {
        const CLayoutBase* child = t_slots[base + i].child;
        if ((vertical ? child->m_heightMode : child->m_widthMode) == SizeMode_Fill)
            return false;
    }
    return true;
}

void CLayoutBox::SizeAndPlaceInTurn(bool vertical, size_t base, int n, int x, int y, int innerWidth, int innerHeight,
                                    unsigned flags)
{
    const int space = MainSpace(vertical, n, innerWidth, innerHeight);
    SetSplitAdjustments(vertical, base, n);
    Cursor cursor = StartCursor(vertical, x, y, innerWidth, innerHeight);
    for (int i = 0; i < n; ++i) {
        SizeChild(vertical, base + i, space, innerWidth, innerHeight);
        PlaceChild(vertical, base + i, cursor, x, y, innerWidth, innerHeight, flags);
    }
}

// [SECTION] Measuring

int CLayoutBox::GetAdaptWidth(int availableWidth, int availableHeight)
{
    return MeasureContent(false, availableWidth, availableHeight);
}

int CLayoutBox::GetAdaptHeight(int width, int availableHeight) { return MeasureContent(true, width, availableHeight); }

// The box's own size along one dimension: fixed and percent from the declaration, adapt and fill
// from the content. A box arranged along that dimension adds its children, its gaps and its
// padding on that dimension; otherwise it keeps the largest child.
void CLayoutBase::ForgetPassMeasurements()
{
    if (t_passStamp != 0)
        t_passStamp = NewPassStamp();
}

namespace {

// The measuring under way on this thread: whether its answer depended on the sizes asked
// with, and whether a target asked inside has spoken for its own answer.
struct MeasureTrace {
    bool dependent = false;
    bool answered = false;
};
thread_local MeasureTrace t_trace;

}  // namespace

void CLayoutBase::AnswerIgnoresArgument() { t_trace.answered = true; }

CLayoutBase::MeasureScope::MeasureScope() : m_dependent(t_trace.dependent)
{
    t_trace = MeasureTrace{};
}

// The outer measuring depends on whatever this one depended on (unless discarded), and has
// had its answer.
CLayoutBase::MeasureScope::~MeasureScope()
{
    t_trace = MeasureTrace{m_dependent || (!m_discarded && t_trace.dependent), true};
}

void CLayoutBase::MeasureScope::Depends() { t_trace.dependent = true; }

void CLayoutBase::MeasureScope::Discard() { m_discarded = true; }

bool CLayoutBase::MeasureScope::DependsSoFar() const { return t_trace.dependent; }

void CLayoutBase::MeasureScope::EndTarget()
{
    if (!t_trace.answered)
        t_trace.dependent = true;
}

uint64_t CLayoutBox::MeasurementsOnThread() { return t_measurements; }

int CLayoutBox::MeasureContent(bool measureHeight, int availableWidth, int availableHeight)
{
    Measured& measured = m_measured[measureHeight ? 1 : 0];
    const uint32_t stamp = t_passStamp;
    MeasureScope scope;
    if (stamp != 0 && measured.stamp == stamp &&
        (!measured.dependent ||
         (measured.availableWidth == availableWidth && measured.availableHeight == availableHeight))) {
        if (measured.dependent)
            scope.Depends();
        return measured.size;
    }
    const int size = MeasureSubtree(measureHeight, availableWidth, availableHeight, scope);
    ++t_measurements;
    // Stored only if nothing changed while measuring (a stale stamp never matches again).
    measured = Measured{t_passStamp == stamp ? stamp : 0, scope.DependsSoFar(), availableWidth, availableHeight, size};
    return size;
}

int CLayoutBox::MeasureSubtree(bool measureHeight, int availableWidth, int availableHeight, MeasureScope& scope)
{
    m_scale = get_system_point_dpi_scale();
    const int n = GetCounts(1);
    const bool vertical = m_layoutType == LayoutType_Vertical;
    const double gaps = n > 1 ? (n - 1) * static_cast<double>(m_interval) * m_scale : 0.0;
    if (gaps != 0.0) {
        if (vertical)
            availableHeight = UtilsMath::ClampCoord(availableHeight - gaps);
        else
            availableWidth = UtilsMath::ClampCoord(availableWidth - gaps);
    }
    const SizeMode mode = measureHeight ? m_heightMode : m_widthMode;
    const int value = measureHeight ? m_height : m_width;
    const int available = measureHeight ? availableHeight : availableWidth;
    int result;
    if (mode == SizeMode_Adapt || mode == SizeMode_Fill) {
        const bool sums = measureHeight ? vertical : m_layoutType == LayoutType_Horizontal;
        long long content = 0;
        for (CLayoutBase* child = FirstChild(); child; child = NextChild(child)) {
            if (!child->IsVisibleLayout())
                continue;
            child->CLayoutBase::SetScaleFactor(m_scale);
            int size;
            if (!measureHeight && child->m_widthMode == SizeMode_Adapt) {
                int h;
                {
                    // Only the width is the answer: it says itself whether it depends on what
                    // it is asked with, the height among it.
                    MeasureScope across;
                    h = child->m_heightMode == SizeMode_Adapt
                            ? child->GetAdaptHeight(availableWidth, availableHeight)
                            : DeclaredSize(child->m_heightMode, child->m_height, m_scale, availableHeight, availableHeight);
                    across.Discard();
                }
                size = child->GetAdaptWidth(availableWidth, h);
            } else if (measureHeight && child->m_heightMode == SizeMode_Adapt) {
                int w;
                {
                    MeasureScope across;
                    w = child->m_widthMode == SizeMode_Adapt
                            ? child->GetAdaptWidth(availableWidth, availableHeight)
                            : DeclaredSize(child->m_widthMode, child->m_width, m_scale, availableWidth, availableWidth);
                    across.Discard();
                }
                size = child->GetAdaptHeight(w, availableHeight);
            } else if (measureHeight) {
                size = DeclaredSize(child->m_heightMode, child->m_height, m_scale, availableHeight, 0);
                if (child->m_heightMode == SizeMode_Percent)
                    scope.Depends();
            } else {
                size = DeclaredSize(child->m_widthMode, child->m_width, m_scale, availableWidth, 0);
                if (child->m_widthMode == SizeMode_Percent)
                    scope.Depends();
            }
            content = sums ? content + size : std::max<long long>(content, size);
        }
        double total = std::trunc(value * m_scale + static_cast<double>(content));
        if (sums && n >= 1)
            total += std::trunc(gaps) + (measureHeight ? m_paddingTop + m_paddingBottom : m_paddingLeft + m_paddingRight);
        result = UtilsMath::ClampCoord(total);
    } else {
        result = DeclaredSize(mode, value, m_scale, available, 0);
    }
    if (mode == SizeMode_Percent)
        scope.Depends();
    if (mode == SizeMode_Fill || mode == SizeMode_Percent)
        result = ApplyLimits(this, measureHeight, result, available);
    return UtilsMath::ClampCoord(result);
}

}  // namespace TNC

#include "chart/CChartSeriesTree.h"

#include "foundation/GlobalScale.h"
#include "foundation/UtilsMath.h"
#include "framework/UIMessage.h"
#include "graphics/ISurface.h"
#include "surface/ClipBoxSurface.h"
#include "uicontrol/CNodeData.h"
#include "uicontrol/CNodeDataControl.h"
#include "uicontrol/CNodeDataText.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CChartEleTree)
UI_IMPLEMENT_RUNTIME_CLASS(CChartSeriesTree)

namespace {

bool SameTag(const XMLItemA* item, const char* tag) { return item->LabelPair().first.compare_no_case(tag) == 0; }

constexpr double kDegree = 3.14159265358979323846 / 180;

// Levels run along y and siblings along x for the top-down types, the other way round for the
// sideways ones; a node's extent is its size along the sibling axis.
struct Axes {
    bool sideways;
    int Sibling(const CChartEleTree* n) const { return sideways ? n->GetY() : n->GetX(); }
    int Extent(const CChartEleTree* n) const { return sideways ? n->GetHeight() : n->GetWidth(); }
    void SetSibling(CChartEleTree* n, int s) const
    {
        sideways ? n->SetPosition(n->GetX(), s) : n->SetPosition(s, n->GetY());
    }
    void SetLevel(CChartEleTree* n, int l) const
    {
        sideways ? n->SetPosition(l, n->GetY()) : n->SetPosition(n->GetX(), l);
    }
    void Move(CChartEleTree* n, int by) const { sideways ? n->MovePosition(0, by) : n->MovePosition(by, 0); }
};

// A link's cubic Bezier curve, in pixels.
struct Cubic {
    double x[4], y[4];
    double Left() const { return std::min({x[0], x[1], x[2], x[3]}); }
    double Right() const { return std::max({x[0], x[1], x[2], x[3]}); }
    double Top() const { return std::min({y[0], y[1], y[2], y[3]}); }
    double Bottom() const { return std::max({y[0], y[1], y[2], y[3]}); }
};

// The two pieces of c on either side of parameter t (de Casteljau).
void Split(const Cubic& c, double t, Cubic& before, Cubic& after)
{
    auto split = [t](const double (&p)[4], double (&a)[4], double (&b)[4]) {
        const double p01 = p[0] + (p[1] - p[0]) * t, p12 = p[1] + (p[2] - p[1]) * t, p23 = p[2] + (p[3] - p[2]) * t;
        const double q0 = p01 + (p12 - p01) * t, q1 = p12 + (p23 - p12) * t, m = q0 + (q1 - q0) * t;
        a[0] = p[0], a[1] = p01, a[2] = q0, a[3] = m;
        b[0] = m, b[1] = q1, b[2] = p23, b[3] = p[3];
    };
    split(c.x, before.x, after.x);
    split(c.y, before.y, after.y);
}

// Widens [lo, hi] by the parameters of c's pieces (c covering t0 .. t1 of the whole curve) that
// may meet the area: a piece whose control points lie outside it is left out, one inside it or
// smaller than a pixel is kept whole, any other is halved.
void VisibleSpan(const Cubic& c, double t0, double t1, const RECT& area, int depth, double& lo, double& hi)
{
    const double left = c.Left(), right = c.Right(), top = c.Top(), bottom = c.Bottom();
    if (right < area.left || left > area.right || bottom < area.top || top > area.bottom)
        return;
    const bool inside = left >= area.left && right <= area.right && top >= area.top && bottom <= area.bottom;
    if (inside || depth == 0 || (right - left < 1 && bottom - top < 1)) {
        lo = std::min(lo, t0);
        hi = std::max(hi, t1);
        return;
    }
    Cubic a, b;
    Split(c, 0.5, a, b);
    const double mid = (t0 + t1) / 2;
    VisibleSpan(a, t0, mid, area, depth - 1, lo, hi);
    VisibleSpan(b, mid, t1, area, depth - 1, lo, hi);
}

// The part of a link that may show in the area, as the surface takes it; false when none does.
// A link much larger than the area is cut to that part: the surface flattens a curve along its
// whole length, and a wide tree's links from the root reach hundreds of thousands of pixels out.
bool VisibleLink(POINT (&points)[4], const RECT& area)
{
    Cubic c;
    for (int i = 0; i < 4; ++i)
        c.x[i] = points[i].x, c.y[i] = points[i].y;
    const double left = c.Left(), right = c.Right(), top = c.Top(), bottom = c.Bottom();
    if (right < area.left || left > area.right || bottom < area.top || top > area.bottom)
        return false;
    const double reach = std::max(area.right - area.left, area.bottom - area.top);
    if (left >= area.left - reach && right <= area.right + reach && top >= area.top - reach &&
        bottom <= area.bottom + reach)
        return true;
    double lo = 1, hi = 0;
    VisibleSpan(c, 0, 1, area, 30, lo, hi);
    if (lo > hi)
        return false;
    Cubic head, rest, before, shown;
    Split(c, hi, head, rest);
    Split(head, hi > 0 ? lo / hi : 0, before, shown);
    for (int i = 0; i < 4; ++i)
        points[i] = POINT{UtilsMath::ClampCoord(std::round(shown.x[i])), UtilsMath::ClampCoord(std::round(shown.y[i]))};
    return true;
}

}  // namespace

// [SECTION] The node: structure

CChartEleTree::CChartEleTree()
{
    SetMarkStyle(MarkShapeDiamond);  // shape 7: the tool tip's hit shape
    SetMarkSize(10);
    SetMarkColor(0x1313EC);
}

CChartEleTree::~CChartEleTree() { Clear(); }

CChartEleTree* CChartEleTree::InsertChild(CChartEleTree* after, std::shared_ptr<CNodeData>& content)
{
    if (after && after->m_parent != this)
        return nullptr;
    auto* node = new CChartEleTree();
    node->SetNodeData(content);
    node->m_parent = this;
    node->m_prev = after;
    node->m_next = after ? after->m_next : m_firstChild;
    (node->m_prev ? node->m_prev->m_next : m_firstChild) = node;
    (node->m_next ? node->m_next->m_prev : m_lastChild) = node;
    return node;
}

void CChartEleTree::Clear()
{
    // Unlinked first and deleted deepest first, so no destructor walks a subtree again.
    std::vector<CChartEleTree*> all;
    ForEachDescendant([&](CChartEleTree* node, int) { all.push_back(node); });
    for (CChartEleTree* node : all)
        node->m_parent = node->m_firstChild = node->m_lastChild = node->m_prev = node->m_next = nullptr;
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        delete *it;
    m_firstChild = m_lastChild = nullptr;
}

void CChartEleTree::MovePosition(int dx, int dy)
{
    ForEachInSubtree([&](CChartEleTree* node) {
        node->m_x += dx;
        node->m_y += dy;
    });
}

void CChartEleTree::TransPos(TreeLayoutType type, int, int)
{
    if (type == TreeLayoutBottomUp)
        ForEachInSubtree([](CChartEleTree* node) { node->m_y = -node->m_y; });
    else if (type == TreeLayoutRightLeft)
        ForEachInSubtree([](CChartEleTree* node) { node->m_x = -node->m_x; });
    else if (type == TreeLayoutRadial)
        ForEachInSubtree([](CChartEleTree* node) {
            const double angle = node->m_x * kDegree, radius = node->m_y;
            node->m_x = int(std::cos(angle) * radius);
            node->m_y = int(std::sin(angle) * radius);
        });
}

// [SECTION] The node: sizes

SIZE CChartEleTree::GetNodeSize(ISurface* surface)
{
    CNodeData* content = GetNodeData().get();
    if (!content)
        return SIZE{10, 10};
    ElementLayout layout;
    content->GetElementLayout(layout);
    const GFont* font = surface ? surface->GetCurrentFontObject() : nullptr;
    auto side = [](SizeMode mode, int fixed, unsigned measured) {
        if (mode == SizeMode_Fixed)
            return fixed;
        return measured > 0 && measured < unsigned(INT_MAX / 2) ? int(measured) + fixed : 10;
    };
    return SIZE{side(layout.widthMode, layout.width, content->GetNodeAdaptWidth(font)),
                side(layout.heightMode, layout.height, content->GetNodeAdaptHeight(font))};
}

void CChartEleTree::CalculateDimensions(ISurface* surface)
{
    ForEachInSubtree([surface](CChartEleTree* node) {
        const SIZE size = node->GetNodeSize(surface);
        node->m_width = size.cx;
        node->m_height = size.cy;
    });
}

int CChartEleTree::GetChildNodeDistance(ISurface* surface)
{
    int distance = m_nodeSize;
    if (m_layoutType == TreeLayoutTopDown || m_layoutType == TreeLayoutBottomUp)
        distance = GetNodeSize(surface).cx;
    else if (m_layoutType == TreeLayoutLeftRight || m_layoutType == TreeLayoutRightLeft)
        distance = GetNodeSize(surface).cy;
    return distance > 0 ? distance : m_nodeSize;
}

int CChartEleTree::CenterPosOfChilds() const
{
    if (!m_firstChild)
        return 0;
    if (m_firstChild == m_lastChild)
        return m_firstChild->m_x;
    return (m_firstChild->m_x + m_lastChild->m_x) >> 1;
}

void CChartEleTree::TreeLimitRange(POINT& low, POINT& high)
{
    ForEachInSubtree([&](CChartEleTree* node) {
        low.x = std::min<LONG>(low.x, node->m_x);
        high.x = std::max<LONG>(high.x, node->m_x);
        high.y = std::max<LONG>(high.y, node->m_y);
    });
}

void CChartEleTree::TreeToList(std::map<int, std::vector<CChartEleTree*>>& levels, int depth, TreeLayoutType)
{
    ForEachDescendant([&](CChartEleTree* node, int below) { levels[depth + below].push_back(node); });
}

// [SECTION] The node: layout

void CChartEleTree::GenerateCoordinates(int x0, int y0, int levelStep, int gap, int groupGap)
{
    std::map<int, std::vector<CChartEleTree*>> levels;
    TreeToList(levels, 0, m_layoutType);
    SetPosition(x0, y0);
    if (m_layoutType < TreeLayoutTopDown || m_layoutType > TreeLayoutRightLeft)
        return;
    const Axes axes{m_layoutType == TreeLayoutLeftRight || m_layoutType == TreeLayoutRightLeft};
    // Pass 1: each level one step further; siblings side by side, groups a little further apart.
    for (auto& [k, level] : levels) {
        int s = axes.sideways ? y0 : x0;
        for (size_t i = 0; i < level.size(); ++i) {
            const int half = axes.Extent(level[i]) >> 1;
            if (i > 0)
                s += half + (level[i]->Parent() != level[i - 1]->Parent() ? groupGap : 0);
            axes.SetSibling(level[i], s);
            axes.SetLevel(level[i], (axes.sideways ? x0 : y0) + k * levelStep);
            s += gap + half;
        }
    }
    // Pass 2, from the last level but one up: parents over their children, leaves between two
    // parents spread evenly, then groups that overlap their left neighbour pushed apart.
    for (auto it = levels.rbegin(); it != levels.rend(); ++it) {
        if (it == levels.rbegin())
            continue;  // the deepest level stays as placed
        std::vector<CChartEleTree*>& level = it->second;
        const int count = int(level.size());
        int m = -1;
        int shift = 0;  // how far the last parent of this group moved; its later leaves follow
        for (int i = 0; i < count; ++i) {
            CChartEleTree* node = level[size_t(i)];
            if (i > 0 && node->Parent() != level[size_t(i - 1)]->Parent())
                shift = 0;
            if (!node->FirstChild()) {
                axes.SetSibling(node, axes.Sibling(node) + shift);
                continue;
            }
            const int centre = (axes.Sibling(node->LastChild()) + axes.Sibling(node->FirstChild())) >> 1;
            shift = centre - axes.Sibling(node);  // parents were not shifted, only leaves
            axes.SetSibling(node, centre);
            if (m >= 0 && i - m >= 2 && level[size_t(m)]->Parent() == node->Parent()) {
                const CChartEleTree* left = level[size_t(m)];
                int free = (centre - axes.Extent(node) / 2) - (axes.Sibling(left) + axes.Extent(left) / 2);
                for (int j = m + 1; j < i; ++j)
                    free -= axes.Extent(level[size_t(j)]);
                const int spread = free / (i - m);
                int at = axes.Sibling(left) + axes.Extent(left) / 2;
                for (int j = m + 1; j < i; ++j) {
                    const int half = axes.Extent(level[size_t(j)]) / 2;
                    at += spread + half;
                    axes.SetSibling(level[size_t(j)], at);
                    at += half;
                }
            }
            m = i;
        }
        // A node overlapping its left neighbour moves right with its subtree, and the rest of
        // its group with it: to gap + groupGap from a neighbour of another parent, to gap from
        // a sibling (a parent centred over its children may have moved onto its siblings).
        int carry = 0;
        for (int i = 0; i < count; ++i) {
            CChartEleTree* node = level[size_t(i)];
            const CChartEleTree* before = i > 0 ? level[size_t(i - 1)] : nullptr;
            const bool newGroup = before && node->Parent() != before->Parent();
            if (newGroup)
                carry = 0;
            if (carry)
                axes.Move(node, carry);
            if (!before)
                continue;
            const int overlap =
                (axes.Sibling(node) - axes.Extent(node) / 2) - (axes.Sibling(before) + axes.Extent(before) / 2);
            if (overlap >= 0)
                continue;
            const int by = (newGroup ? gap + groupGap : gap) - overlap;
            axes.Move(node, by);
            carry += by;
        }
    }
}

void CChartEleTree::TreePreLayoutCircle(ISurface*, int angle, int radius, double arc, int step)
{
    SetPosition(angle, radius);
    // Pre-order: a node's polar place is set before its children are spread around it.
    ForEachInSubtree([&](CChartEleTree* node) {
        int k = 0;
        for (CChartEleTree* child = node->m_firstChild; child; child = child->m_next)
            ++k;
        if (!k)
            return;
        const double e = std::atan2(arc, double(node->m_y) + step) / kDegree;
        double a = node->m_x - (k - 1) * e / 2;
        for (CChartEleTree* child = node->m_firstChild; child; child = child->m_next, a += e)
            child->SetPosition(int(a), node->m_y + step);
    });
}

// [SECTION] The node: painting, messages, items

void CChartEleTree::DoPaintElement(ISurface* surface, const GColor& colour, const RECT&, RECT*)
{
    if (!surface)
        return;
    if (CNodeData* content = GetNodeData().get()) {
        // The size the layout of this paint measured.
        const RECT box{m_x - (m_width >> 1), m_y - (m_height >> 1), m_x + (m_width >> 1), m_y + (m_height >> 1)};
        content->OnDrawNodeData(surface, 0, box, colour.ToABGR(), 0x5, nullptr);
    }
    surface->FillEllipse(m_x, m_y, 4, 4, GColor(0xFFFFFFu));
    surface->Ellipse(m_x, m_y, 3, 3, 2, GColor(GetMarkColor()), nullptr);
}

int CChartEleTree::OnNotifyMessage(IEventHandler* host, UINT message, WPARAM, LPARAM lparam)
{
    // Only the node that shows the tip hides it again: every node sees every move, so hiding
    // from all the others would take the tip away at once.
    if (message == UIMSG_MOUSEMOVE) {
        const POINT p = UIUnpackPoint(lparam);
        const bool hit = GStyleMarkShape::PtInMarkShape(p, m_x, m_y, MarkShapeDiamond, m_nodeSize) != 0;
        if (hit && host) {
            SetHot(true);
            UITooltipData tip{int(p.x), int(p.y), "CChartEleTree"};
            host->OnMessageHandler(UIMSG_TOOLTIP, 1, reinterpret_cast<LPARAM>(&tip));
        } else if (SetHot(false) && host) {
            host->OnMessageHandler(UIMSG_TOOLTIP, 0, 0);
        }
    } else if (message == UIMSG_MOUSELEAVE && SetHot(false) && host) {
        host->OnMessageHandler(UIMSG_TOOLTIP, 0, 0);
    }
    return 1;
}

void CChartEleTree::ShellElementAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list)
{
    if (std::strcmp(name.c_str(), "r") == 0)
        m_nodeSize = value.toInt(true);
    else
        CChartElement::ShellElementAttribute(name, value, list);
}

void CChartEleTree::OnParseElementData(XMLItemA* item, CControlUI* host)
{
    if (!item)
        return;
    const bool isControl = SameTag(item, "Control");
    if (!isControl && !SameTag(item, "element"))
        return;
    std::shared_ptr<CNodeData> content;
    if (isControl) {
        content = std::make_shared<CNodeDataControl>();
    } else {
        TnStringA className;
        item->FindAttribute("class", className);
        if (!className.is_empty())
            content.reset(CreateNodeData(nullptr, nullptr, className.c_str()));
        if (!content)
            content = std::make_shared<CNodeDataText>();
    }
    for (uint32_t i = 0; i < item->AttrbuteCount(); ++i) {
        content->ShellNodeDataAttribute(item->AttrbuteTextPair(i).first, item->AttrbuteTextPair(i).second);
        ShellNodeCellAttribute(item->AttrbuteTextPair(i).first, item->AttrbuteTextPair(i).second);
    }
    if (isControl) {
        content->OnParseNodeData(item, host);
    } else {
        for (XMLItemA* child = item->FirstChild(); child; child = child->NextSibling())
            content->OnParseNodeData(child, host);
    }
    SetNodeData(std::move(content));
}

// [SECTION] The series

void CChartSeriesTree::SetLeafInterval(int pixels) { m_leafInterval = pixels < 0 ? -pixels : pixels; }
void CChartSeriesTree::SetGroupInterval(int pixels) { m_groupInterval = pixels < 0 ? -pixels : pixels; }

CChartElement* CChartSeriesTree::FindChartElement(const char* name)
{
    if (!name || !*name)
        return nullptr;
    CChartElement* found = nullptr;
    m_root.ForEachDescendant([&](CChartEleTree* node, int) {
        if (!found && std::strcmp(node->Name().c_str(), name) == 0)
            found = node;
    });
    return found;
}

void CChartSeriesTree::OnTranslateLanguage()
{
    m_root.ForEachDescendant([](CChartEleTree* node, int) { node->OnTranslateLanguage(); });
}

int CChartSeriesTree::OnNotifyMessage(IEventHandler* host, UINT message, WPARAM wparam, LPARAM lparam)
{
    const bool pointer = message == UIMSG_BUTTONDOWN || message == UIMSG_BUTTONUP || message == UIMSG_BUTTONDBLCLK ||
                         message == UIMSG_MOUSEMOVE;
    if (pointer)
        m_root.ForEachDescendant(
            [&](CChartEleTree* node, int) { node->OnNotifyMessage(host, message, wparam, lparam); });
    else
        for (CChartEleTree* node = m_root.FirstChild(); node; node = node->NextSibling())
            node->OnNotifyMessage(host, message, wparam, lparam);
    return 1;
}

void CChartSeriesTree::OnParseItemData(XMLItemA* item, ICoordList* list)
{
    parseTreeItem(item, &m_root, list ? list->GetHostControlUI() : nullptr);
}

void CChartSeriesTree::parseTreeItem(XMLItemA* item, CChartEleTree* parent, CControlUI* host)
{
    // The layout file's own nesting bound limits this recursion.
    TnStringA className;
    if (!item || !SameTag(item, "CChartElement") || !item->FindAttribute("class", className))
        return;
    std::shared_ptr<CNodeData> content = std::make_shared<CNodeDataText>("abc");
    CChartEleTree* node = parent->InsertChild(parent->LastChild(), content);
    for (uint32_t i = 0; i < item->AttrbuteCount(); ++i)
        node->ShellElementAttribute(item->AttrbuteTextPair(i).first, item->AttrbuteTextPair(i).second, nullptr);
    for (XMLItemA* child = item->FirstChild(); child; child = child->NextSibling())
        node->OnParseElementData(child, host);
    for (XMLItemA* child = item->FirstChild(); child; child = child->NextSibling())
        parseTreeItem(child, node, host);
}

// [SECTION] The series: layout and painting

void CChartSeriesTree::UpdateTreePosition(ISurface* surface)
{
    const double f = get_system_point_dpi_scale();
    const TreeLayoutType type = m_root.GetLayoutType();
    const int levelStep = int(m_levelDistance * f);
    m_root.CalculateDimensions(surface);
    if (type == TreeLayoutRadial)
        m_root.TreePreLayoutCircle(surface, 0, 0, levelStep * 0.5, levelStep);
    else
        m_root.GenerateCoordinates(0, 0, levelStep, int(m_leafInterval * f), int(m_groupInterval * f));
    const int b = m_root.CenterPosOfChilds();
    m_root.SetPosition(b, m_root.GetY());
    m_root.MovePosition(-b, 0);
    if (type != TreeLayoutRadial) {
        // The box of every node (the root shares the top level's line), centred on (0, 0).
        POINT low{INT_MAX, INT_MAX}, high{INT_MIN, INT_MIN};
        m_root.ForEachInSubtree([&](CChartEleTree* node) {
            low = POINT{std::min<LONG>(low.x, node->GetX()), std::min<LONG>(low.y, node->GetY())};
            high = POINT{std::max<LONG>(high.x, node->GetX()), std::max<LONG>(high.y, node->GetY())};
        });
        m_root.MovePosition(-((low.x + high.x) >> 1), -((low.y + high.y) >> 1));
    }
    m_root.TransPos(type, 0, 0);
}

void CChartSeriesTree::OnPaintSeries(ISurface* surface, const RECT& clip, RECT* dirty)
{
    if (!surface || m_root.GetLayoutType() == TreeLayoutNone || !m_root.FirstChild())
        return;
    UpdateTreePosition(surface);
    ClipBoxSurface clipBox(surface, &clip, 1);
    m_root.MovePosition(UtilsMath::ClampCoord((clip.right - clip.left) * m_centreX + clip.left),
                        UtilsMath::ClampCoord((clip.bottom - clip.top) * m_centreY + clip.top));
    paintLinks(surface, clip);
    // A wide tree lies mostly outside the chart: what cannot touch it is not drawn at all.
    const GColor black(0, 0, 0, 255);
    m_root.ForEachDescendant([&](CChartEleTree* node, int) {
        const int halfWidth = std::max(node->GetWidth() >> 1, 5), halfHeight = std::max(node->GetHeight() >> 1, 5);
        if (node->GetX() + halfWidth >= clip.left && node->GetX() - halfWidth <= clip.right &&
            node->GetY() + halfHeight >= clip.top && node->GetY() - halfHeight <= clip.bottom)
            node->DoPaintElement(surface, black, clip, dirty);
    });
}

void CChartSeriesTree::paintLinks(ISurface* surface, const RECT& clip)
{
    const TreeLayoutType type = m_root.GetLayoutType();
    LineStyle style{PenType(m_lineType), LineCapStyle(1), 1};
    const GColor colour(m_lineColour);
    const POINT origin{m_root.GetX(), m_root.GetY()};
    const double reach = m_levelDistance * 0.5;
    m_root.ForEachDescendant([&](CChartEleTree* child, int depth) {
        if (depth == 0)
            return;  // the top level hangs from the invisible root
        const CChartEleTree* parent = child->Parent();
        const POINT p{parent->GetX(), parent->GetY()}, c{child->GetX(), child->GetY()};
        POINT points[4] = {p, p, c, c};
        if (type == TreeLayoutTopDown || type == TreeLayoutBottomUp) {
            const LONG m = LONG((p.y + c.y) * 0.5);
            points[1].y = points[2].y = m;
        } else if (type == TreeLayoutLeftRight || type == TreeLayoutRightLeft) {
            const LONG m = LONG((p.x + c.x) * 0.5);
            points[1].x = points[2].x = m;
        } else {
            const double dx = c.x - origin.x, dy = c.y - origin.y;
            const double length = std::sqrt(dx * dx + dy * dy);
            const LONG vx = length > 0 ? LONG(dx / length * reach) : 0;
            const LONG vy = length > 0 ? LONG(dy / length * reach) : 0;
            points[1] = POINT{p.x + vx, p.y + vy};
            points[2] = POINT{c.x - vx, c.y - vy};
        }
        // The curve stays inside the box of its four points.
        const RECT area{clip.left - m_lineWidth, clip.top - m_lineWidth, clip.right + m_lineWidth,
                        clip.bottom + m_lineWidth};
        if (VisibleLink(points, area))
            surface->BezierDiv(points, m_lineWidth, colour, &style);
    });
}

}  // namespace TNC

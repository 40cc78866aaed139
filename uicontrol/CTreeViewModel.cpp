/*
 * Keeps a tree of nodes linked by parent, first/last child and sibling pointers under a fixed
 * root, and turns it into numbered rows for a tree view. Edits only set m_numberingDirty;
 * EnsureNumbering later runs one pre-order pass that gives each shown node a depth and row number
 * and chains the shown nodes into a ring through the root. Row lookup, hit tests, keyboard steps
 * and line drawing all read that numbering, and IsNodeShown refuses every node while it is stale.
 * A visibility mask picks the bit that counts as shown, switching between normal and search mode.
 * Check states spread up to ancestors and down to descendants, and freed nodes go back to a capped
 * pool.
 */
#include "uicontrol/CTreeViewModel.h"

#include "foundation/AttributeTable.h"
#include "foundation/Char16String.h"
#include "foundation/StringBuffer.h"
#include "foundation/UtilsMath.h"
#include "foundation/UtilsRect.h"
#include "foundation/UtilsStringSplit.h"
#include "framework/UISwitches.h"
#include "graphics/CResourceGraphics.h"
#include "graphics/GImageIconInfo.h"
#include "graphics/ISurface.h"
#include "graphics/ThemeColor.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace TNC {

namespace {

// Theme colour sets of the expand buttons and check boxes, and of the connector lines.
constexpr int kThemeItems = 4, kThemeLines = 5;
// Cell text is data: "&" is shown as typed.
constexpr unsigned kTreeCellFormat = 0x24 | 0x800;

// Multiplies by the system DPI scale and truncates toward zero: 15 at scale 1.5 gives 22, not 23.
int Scaled(int value) { return int(value * get_system_point_dpi_scale()); }

// Gives null when there is no resource registry, so an attribute naming a missing icon stores
// null.
GImageIconInfo* IconByName(const TnStringA& name)
{
    CResourceGraphics* registry = ResourceGraphics();
    return registry ? registry->GetSGImageIconInfo(name) : nullptr;
}

// Words accepted by ApplyModelFlags, matched through FindWordValue.
const WordValue<uint32_t> kModelFlagWords[] = {
    {"ShowCheckBox", ShowCheckBox},
    {"ExpandBtnTriStyle", ExpandBtnTriStyle},
    {"ShowTreeLine", ShowTreeLine},
    {"TreeNodeMovable", TreeNodeMovable},
};

// "name", "+name" set, "-name" or "~name" clear; blanks before the sign are skipped.
void ApplyModelFlags(CTreeViewModel& model, const TnStringA& value)
{
    // ';' and '|' work like ',', so "ShowCheckBox; -ShowTreeLine" splits into "ShowCheckBox" and "
    // -ShowTreeLine".
    std::string text = value.c_str();
    std::replace(text.begin(), text.end(), ';', ',');
    std::replace(text.begin(), text.end(), '|', ',');
    for (const std::string& part : UtilsString::SplitWithTextA(text.c_str(), ",")) {
        // A part made only of blanks is skipped.
        size_t i = part.find_first_not_of(" \t");
        if (i == std::string::npos)
            continue;
        // 0 sets and 1 clears, the op codes ModifyTreeViewModelFlags expects; a word with no sign
        // sets its bit.
        int op = 0;
        if (part[i] == '-' || part[i] == '~' || part[i] == '+') {
            op = part[i] == '+' ? 0 : 1;
            ++i;
        }
        std::string word = part.substr(i);
        // If only a sign was given the word is empty (npos + 1 wraps to 0, erasing everything) and
        // matches nothing.
        word.erase(word.find_last_not_of(" \t") + 1);
        uint32_t bit = 0;
        // Unknown words are ignored, and notify 0 means no repaint here.
        if (FindWordValue(kModelFlagWords, word.c_str(), bit))
            model.ModifyTreeViewModelFlags(bit, op, 0);
    }
}

using ModelRow = AttributeRow<CTreeViewModel, const TnStringA&>;

// Attribute names and their setters, tried by ShellModelAttribute through ApplyAttribute before
// its own "Interval" case.
const ModelRow kModelRows[] = {
    {"treemodel-flags", [](CTreeViewModel& m, const TnStringA& v) { ApplyModelFlags(m, v); }},
    {"sub-line-offset",
     [](CTreeViewModel& m, const TnStringA& v) { m.SetChildOffsetX(UtilsMath::ClampCoord(v.toInt(true))); }},
    {"icon-check", [](CTreeViewModel& m, const TnStringA& v) { m.SetCheckBoxImage(SelectState_Checked, IconByName(v)); }},
    {"icon-uncheck", [](CTreeViewModel& m, const TnStringA& v) { m.SetCheckBoxImage(SelectState_Unchecked, IconByName(v)); }},
    {"icon-unknowcheck", [](CTreeViewModel& m, const TnStringA& v) { m.SetCheckBoxImage(SelectState_Unknown, IconByName(v)); }},
    {"rowHeight", [](CTreeViewModel& m, const TnStringA& v) { m.SetRowHeight(v.toInt(true)); }},
    {"line-type-level", [](CTreeViewModel& m, const TnStringA& v) { m.SetLevelLineType(UtilsString::ParserPenType(v.c_str())); }},
    {"cursel",
     [](CTreeViewModel& m, const TnStringA& v) {
         // The row goes through GetRowNode, so a row out of range selects null, which clears the
         // selection.
         if (v.is_number())
             m.SelectItem(m.GetRowNode(v.toInt(false)));
     }},
};

}  // namespace

// [SECTION] Row cells

CNodeSpanCell* CTreeRowCell::GetSubCell(int index) const
{
    // Indexes outside [0, Size) give null; the pointer stays owned by the cell list.
    return index >= 0 && index < Size() ? m_cells[size_t(index)].get() : nullptr;
}

// index may equal Size, which appends; returns 1 on insert and 0 when the index is out of range.
int CTreeRowCell::InsertDataCell(int index, const Cell& cell)
{
    if (index < 0 || index > Size())
        return 0;
    m_cells.insert(m_cells.begin() + index, cell);
    return 1;
}

void CTreeRowCell::RemoveDataCell(int index)
{
    if (index >= 0 && index < Size())
        m_cells.erase(m_cells.begin() + index);
}

// Adds count default-constructed cells at index; readers such as OnDrawTreeCell and
// SetCellSelected skip cells without an object.
void CTreeRowCell::OnAllocNodeCell(int index, int count)
{
    if (index >= 0 && index <= Size() && count > 0)
        m_cells.insert(m_cells.begin() + index, size_t(count), Cell());
}

void CTreeRowCell::OnDeleteCol(int index, int count)
{
    if (count == 0 || index < 0 || index >= Size())
        return;
    // The range is cut at the end: with 5 cells, index 3 and count 10 erase cells 3 and 4.
    const int end = std::min(Size(), index + count);
    m_cells.erase(m_cells.begin() + index, m_cells.begin() + end);
}

void CTreeRowCell::OnSetNodeRect(int index, int x, int y, int width, int height)
{
    if (CNodeSpanCell* cell = GetSubCell(index))
        cell->SetRect(x, y, width, height);
}

void CTreeRowCell::OnDrawTreeCell(int index, ISurface* surface, RECT rect, unsigned long colour, unsigned format)
{
    CNodeSpanCell* cell = GetSubCell(index);
    if (cell && cell->GetNodeData())
        cell->GetNodeData()->OnDrawNodeData(surface, 0, rect, colour, format, nullptr);
}

// Sets or clears bit 0x8 in each cell's state over [first, end) and returns 1 if any state
// changed.
int CTreeRowCell::SetCellSelected(int first, int end, bool selected)
{
    if (m_cells.empty() || first < 0)
        return 0;
    // A negative or too large end means "through the last cell": on 4 cells, first 1 and end -1
    // cover cells 1 to 3.
    if (end < 0 || end > Size())
        end = Size();
    if (first >= end)
        return 0;
    int changed = 0;
    for (int i = first; i < end; ++i) {
        CNodeSpanCell* cell = m_cells[size_t(i)].get();
        if (!cell)
            continue;
        ItemState& state = cell->GetNodeState();
        const ItemState now = selected ? ItemState(state | 0x8) : ItemState(state & ~0x8);
        changed |= now != state;
        state = now;
    }
    return changed;
}

// [SECTION] Nodes

int CTreeModelNode::NodeDepth() const
{
    // Counts every parent link up to a node with no parent, so the root is counted; this differs
    // from m_depth, which ReBuildDepth gives top-level nodes as 0.
    int depth = 0;
    for (const CTreeModelNode* up = m_parent; up; up = up->m_parent)
        ++depth;
    return depth;
}

// Half-open test: the right and bottom edges miss, so the zero-size rect PlaceTreeRow gives leaf
// nodes can never be hit.
int CTreeModelNode::PtInExpandRect(POINT pt) const
{
    return pt.x >= m_expandRect.left && pt.x < m_expandRect.right && pt.y >= m_expandRect.top &&
           pt.y < m_expandRect.bottom;
}

void CTreeModelNode::OnTranslateLanguage()
{
    for (int i = 0; i < m_cells.Size(); ++i)
        if (CNodeSpanCell* cell = m_cells.GetSubCell(i))
            if (cell->GetNodeData())
                cell->GetNodeData()->OnTranslateLanguage();
}

// The visible links point back at the node itself, so it sits in no ring until ReBuildDepth chains
// it in again.
void CTreeModelNode::clearLinks()
{
    m_parent = m_firstChild = m_lastChild = m_prevSibling = m_nextSibling = nullptr;
    m_visiblePrev = m_visibleNext = this;
}

// [SECTION] Life

CTreeViewModel::CTreeViewModel()
{
    m_nodeMove.SetDragMoveEnable(0);  // until TreeNodeMovable is set
    // Loads the expand/check and line colour sets for the current theme.
    ChangeModelThemeColors(ThemeNo());
}

CTreeViewModel::~CTreeViewModel()
{
    // The check images are only referenced, so the pointers are dropped without being deleted.
    for (GImageIconInfo*& image : m_checkImages)
        image = nullptr;
    // Clear runs first so that nodes it sends back to the pool are deleted with the rest of the
    // pool.
    Clear(0);
    for (CTreeModelNode* node : m_pool)
        delete node;
    m_pool.clear();
}

// [SECTION] Building and removal

CTreeModelNode* CTreeViewModel::InsertTreeNode(CTreeModelNode* parent, CTreeModelNode* after,
                                               std::shared_ptr<CNodeSpanCell> cell)
{
    // after must be a child of parent, and null means "insert first": with children A, B, after A
    // gives A, new, B, and after null gives new, A, B. The node is made with new, not taken from
    // the pool.
    if (!parent || (after && after->m_parent != parent))
        return nullptr;
    CTreeModelNode* node = new CTreeModelNode;
    node->m_cells.AppendDataCell(cell);
    node->m_parent = parent;
    node->m_prevSibling = after;
    node->m_nextSibling = after ? after->m_nextSibling : parent->m_firstChild;
    if (node->m_nextSibling)
        node->m_nextSibling->m_prevSibling = node;
    else
        parent->m_lastChild = node;
    if (after)
        after->m_nextSibling = node;
    else
        parent->m_firstChild = node;
    // Row numbers of this and later nodes are stale until the next EnsureNumbering; nothing is
    // repainted here.
    m_numberingDirty = true;
    return node;
}

// True when node is probe itself or one of its ancestors; a null probe gives false.
bool CTreeViewModel::IsInSubtree(const CTreeModelNode* probe, const CTreeModelNode* node)
{
    for (; probe; probe = probe->m_parent)
        if (probe == node)
            return true;
    return false;
}

// Clears selection, hot and top-row pointers that point into the subtree about to be freed, so
// none of them dangles.
void CTreeViewModel::forgetReferencesInto(const CTreeModelNode* node)
{
    auto inside = [node](const CTreeModelNode* probe) { return IsInSubtree(probe, node); };
    if (inside(m_selected))
        m_selected = nullptr;
    if (inside(m_hot))
        m_hot = nullptr;
    if (inside(m_topRowNode))
        m_topRowNode = nullptr;
}

// Children before their parent, each child's next sibling read before it goes: always free the
// first child of the deepest node reached.
void CTreeViewModel::freeDetached(CTreeModelNode* node)
{
    // Trace for N with children A (child A1) and B: down to A1 and free it, back to A and free it
    // (N's first child becomes B), back to N, down to B and free it, then free N, whose null
    // parent ends the loop. Nothing recurses, so depth never grows the stack.
    CTreeModelNode* current = node;
    while (current) {
        if (current->m_firstChild) {
            current = current->m_firstChild;
            continue;
        }
        // The links of node itself are left alone: the caller must already have taken it out of
        // its parent's child list.
        CTreeModelNode* parent = current == node ? nullptr : current->m_parent;
        if (parent) {
            parent->m_firstChild = current->m_nextSibling;
            if (parent->m_firstChild)
                parent->m_firstChild->m_prevSibling = nullptr;
            else
                parent->m_lastChild = nullptr;
        }
        ReclaimTreeObject(current);
        current = parent;
    }
}

// The root can't be removed. References are dropped and OnSubtreeRemoved runs while the subtree is
// still linked; only then is it unlinked and freed. No repaint happens here.
int CTreeViewModel::RemoveItem(CTreeModelNode* node)
{
    if (!node || node == &m_root)
        return 0;
    forgetReferencesInto(node);
    OnSubtreeRemoved(node);
    if (CTreeModelNode* parent = node->m_parent) {
        if (node->m_prevSibling)
            node->m_prevSibling->m_nextSibling = node->m_nextSibling;
        else
            parent->m_firstChild = node->m_nextSibling;
        if (node->m_nextSibling)
            node->m_nextSibling->m_prevSibling = node->m_prevSibling;
        else
            parent->m_lastChild = node->m_prevSibling;
    }
    freeDetached(node);
    m_numberingDirty = true;
    return 1;
}

// The root's links are reset before freeing, so every top-level subtree is already detached; each
// next sibling is read before its subtree goes. A nonzero notify repaints the whole view (null
// rect).
void CTreeViewModel::Clear(int notify)
{
    m_selected = m_hot = m_topRowNode = nullptr;
    OnSubtreeRemoved(&m_root);
    CTreeModelNode* node = m_root.m_firstChild;
    m_root.clearLinks();
    while (node) {
        CTreeModelNode* next = node->m_nextSibling;
        freeDetached(node);
        node = next;
    }
    m_rowCount = 0;
    m_numberingDirty = true;
    if (notify)
        OnInvalidateRect(nullptr, 0);
}

// Counts descendants in pre-order. Each node reached is counted, but the walk goes into a child's
// own children only when that child has the mask bit; collapse is ignored. Children A (hidden, two
// children) and B give 2; with A shown they give 4.
int CTreeViewModel::GetNodeChildCount(const CTreeModelNode* node) const
{
    if (!node)
        return 0;
    int count = 0;
    const CTreeModelNode* current = node->m_firstChild;
    while (current) {
        ++count;
        if (current->m_firstChild && (current->m_visibility & m_visibilityMask)) {
            current = current->m_firstChild;
            continue;
        }
        // Climbs to the nearest ancestor that has a next sibling, stopping at node, so the walk
        // never leaves node's subtree.
        while (current != node && !current->m_nextSibling)
            current = current->m_parent;
        current = current == node ? nullptr : current->m_nextSibling;
    }
    return count;
}

// Reuses a pooled node when there is one, else makes a new one.
CTreeModelNode* CTreeViewModel::AllocTreeObject()
{
    if (m_pool.empty())
        return new CTreeModelNode;
    CTreeModelNode* node = m_pool.front();
    m_pool.pop_front();
    node->clearLinks();
    return node;
}

void CTreeViewModel::ReclaimTreeObject(CTreeModelNode* node)
{
    if (!node)
        return;
    // Once the pool holds m_poolLimit nodes, further nodes are deleted instead of kept.
    if (int(m_pool.size()) >= m_poolLimit) {
        delete node;
        return;
    }
    // Cells and the click action are released now, so a pooled node holds no data.
    node->m_cells.Clear();
    node->m_clickAction.reset();
    node->clearLinks();
    m_pool.push_back(node);
}

// [SECTION] Numbering and lookup

CTreeModelNode* CTreeViewModel::NextPreOrder(const CTreeModelNode* node, bool descend) const
{
    // With descend false the node's subtree is skipped; after the last node of the tree the climb
    // reaches the root and gives null.
    if (!node)
        return nullptr;
    if (descend && node->m_firstChild)
        return node->m_firstChild;
    while (node && node != &m_root) {
        if (node->m_nextSibling)
            return node->m_nextSibling;
        node = node->m_parent;
    }
    return nullptr;
}

// One pre-order pass: the shown nodes (a bit of the mask, every ancestor shown, no ancestor
// collapsed) get their depth and row number and are appended to the visible ring.
void CTreeViewModel::ReBuildDepth()
{
    m_rowCount = 0;
    // A new stamp makes every earlier shown mark stale at once, so nodes this pass doesn't reach
    // fail IsNodeShown without being visited.
    ++m_stamp;
    m_root.m_visiblePrev = m_root.m_visibleNext = &m_root;
    // -1 puts top-level nodes at depth 0. A parent's depth is always fresh, because the pass only
    // enters children of shown nodes.
    m_root.m_depth = -1;
    CTreeModelNode* node = m_root.m_firstChild;
    while (node) {
        const bool shown = (node->m_visibility & m_visibilityMask) != 0;
        if (shown) {
            node->m_depth = node->m_parent->m_depth + 1;
            node->m_row = int(m_rowCount++);
            node->m_shownStamp = m_stamp;
            node->m_visiblePrev = m_root.m_visiblePrev;
            node->m_visibleNext = &m_root;
            m_root.m_visiblePrev->m_visibleNext = node;
            m_root.m_visiblePrev = node;
        }
        // Example: A expanded with A1 and A2, then B collapsed with B1 gives rows A 0, A1 1, A2 2,
        // B 3; B1 gets no row and keeps its old stamp.
        node = NextPreOrder(node, shown && !node->m_collapsed);
    }
    m_numberingDirty = false;
}

void CTreeViewModel::EnsureNumbering()
{
    if (m_numberingDirty)
        ReBuildDepth();
}

bool CTreeViewModel::IsNodeShown(const CTreeModelNode* node) const
{
    // False while numbering is stale, so callers run EnsureNumbering first.
    return node && node != &m_root && !m_numberingDirty && node->m_shownStamp == m_stamp;
}

// 1 gives the DPI-scaled height; any other value gives the stored one.
int CTreeViewModel::GetRowHeight(int scaled) const { return scaled == 1 ? Scaled(m_rowHeight) : m_rowHeight; }

// Multiplies in 64 bits and clamps, so a large row count can't overflow the coordinate.
int CTreeViewModel::RowsExtent(long long rows) const { return UtilsMath::ClampCoord(rows * GetRowHeight(1)); }

// The hot row at once; else along the visible ring from the top row (either way), which keeps
// lookups near the page cheap; else from the ring's start.
CTreeModelNode* CTreeViewModel::GetRowNode(int row)
{
    EnsureNumbering();
    if (row < 0 || row >= int(m_rowCount))
        return nullptr;
    if (IsNodeShown(m_hot) && m_hot->m_row == row)
        return m_hot;
    CTreeModelNode* node = IsNodeShown(m_topRowNode) ? m_topRowNode : m_root.m_visibleNext;
    // With 100 rows and the top row at 50: row 10 starts at the ring's start (10 < 40), row 95
    // starts at its end (4 < 45), and row 30 walks back 20 from the top row.
    if (row < node->m_row && row < node->m_row - row) {
        node = m_root.m_visibleNext;  // nearer to the start
    } else if (row > node->m_row && int(m_rowCount) - 1 - row < row - node->m_row) {
        node = m_root.m_visiblePrev;  // nearer to the end
    }
    while (node != &m_root && node->m_row < row)
        node = node->m_visibleNext;
    while (node != &m_root && node->m_row > row)
        node = node->m_visiblePrev;
    // Null if no shown node carries that row.
    return node != &m_root && node->m_row == row ? node : nullptr;
}

CTreeModelNode* CTreeViewModel::PtInTreeNode(int y)
{
    EnsureNumbering();
    if (m_rowCount == 0)
        return nullptr;
    // A height of at least 1 avoids division by zero. y is clamped into the row range, so a point
    // above the first row gives row 0 and one below the last gives the last row.
    const int height = std::max(1, GetRowHeight(1));
    int row = y / height;
    row = std::max(0, std::min(row, int(m_rowCount) - 1));
    return GetRowNode(row);
}

// Uses stored m_row only: among a node's children it takes the last one whose row is not above the
// target and goes down into it. With child rows 1, 4 and 9, row 6 enters the child at 4.
CTreeModelNode* CTreeViewModel::FindTreeNodeByLineNum(CTreeModelNode* node, int row)
{
    while (node) {
        if (node->m_row == row)
            return node;
        CTreeModelNode* child = node->m_lastChild;
        while (child && child->m_row > row)
            child = child->m_prevSibling;
        node = child;
    }
    return nullptr;
}

// Compares only against the top row: any shown node at or below it gives 1, even past the bottom
// of the page.
int CTreeViewModel::IsInVisibleView(CTreeModelNode* node)
{
    EnsureNumbering();
    if (!IsNodeShown(m_topRowNode) || !IsNodeShown(node))
        return 0;
    return node->m_row >= m_topRowNode->m_row;
}

std::shared_ptr<CNodeData> CTreeViewModel::GetNodeData(int row, int column)
{
    CTreeModelNode* node = GetRowNode(row);
    CNodeSpanCell* cell = node ? node->m_cells.GetSubCell(column) : nullptr;
    return cell ? cell->GetNodeData() : nullptr;
}

// Reads the rect from the last PlaceTreeRow; top and bottom are left untouched for a null node.
int CTreeViewModel::GetTreeNodeCellYBound(CTreeModelNode* node, int& top, int& bottom)
{
    if (!node)
        return 0;
    top = node->m_rowRect.top;
    bottom = node->m_rowRect.bottom;
    return 1;
}

int CTreeViewModel::ScaledSpacing() const { return Scaled(m_spacing); }
int CTreeViewModel::ScaledExpand() const { return Scaled(m_expandSize); }
int CTreeViewModel::ScaledCheck() const { return Scaled(m_checkBoxSize); }
int CTreeViewModel::ScaledChildOffset() const { return Scaled(m_childOffset); }

// x0 already holds the 10-pixel margin.
int CTreeViewModel::expandCentreX(const CTreeModelNode* node, int x0) const
{
    // Each level adds h + s + o + e, plus s + c when check boxes show. With s 4, e 9, c 14 and o 0
    // (h 7) that is 20, or 38 with boxes, so depth 2 from x0 10 gives 50, or 86.
    const int s = ScaledSpacing(), e = ScaledExpand(), c = ScaledCheck(), o = ScaledChildOffset(), h = c >> 1;
    // The indent is held in the coordinate range however deep the node and wide the steps.
    const long long d = std::max(0, node->m_depth);
    long long x = x0 + d * (h + s + o + e);
    if (m_modelFlags & ShowCheckBox)
        x += d * (s + c);
    return UtilsMath::ClampCoord(x);
}

void CTreeViewModel::PlaceTreeRow(CTreeModelNode* node, int x0, int left, int y, int width)
{
    if (!node)
        return;
    const int r = GetRowHeight(1), s = ScaledSpacing(), e = ScaledExpand(), c = ScaledCheck(), h = c >> 1;
    // 10 is the left margin; the node's column comes from the same indent rule the line drawing
    // uses.
    const int x = expandCentreX(node, x0 + 10);
    // cy is the row's vertical centre, y + r / 2 rounded down.
    const int cy = (2 * y + r) >> 1;
    // With h 7 the button spans x - 5 to x + 6; a leaf gets an empty rect at the centre, so it
    // can't be clicked.
    if (node->m_firstChild)
        node->m_expandRect = RECT{x + 2 - h, cy + 2 - h, x + h - 1, cy + h - 1};
    else
        node->m_expandRect = RECT{x, cy, x, cy};
    // x2 is where the expand area ends. From x 86 with the numbers above, x2 is 102, the check box
    // starts at 106 and content at 124; without boxes content starts at 106.
    const int x2 = x + h + e;
    if (m_modelFlags & ShowCheckBox)
        node->SetCheckBoxRect(x2 + s, ((2 * y + r - c) / 2) + 1, c, c);
    else
        node->SetCheckBoxRect(0, 0, 0, 0);
    node->m_contentX = x2 + s + ((m_modelFlags & ShowCheckBox) ? s + c : 0);
    node->m_rowTop = y;
    node->m_rowRect = RECT{left, y, left + width, y + r};
}

// [SECTION] Navigation and selection

CTreeModelNode* CTreeViewModel::GetTreeUpEntry(CTreeModelNode* node)
{
    // Up goes to the previous sibling that has the mask bit and then to its last shown descendant,
    // unless that sibling is collapsed; with no such sibling it goes to the parent.
    if (!node || node == &m_root)
        return nullptr;
    CTreeModelNode* sibling = node->m_prevSibling;
    while (sibling && !(sibling->m_visibility & m_visibilityMask))
        sibling = sibling->m_prevSibling;
    if (sibling) {
        if (sibling->m_collapsed)
            return sibling;
        CTreeModelNode* leaf = GetTreeLeafEntry(sibling);
        return leaf ? leaf : sibling;
    }
    // A top-level node with nothing above it gives the root's first child, so the step never lands
    // on the root.
    return node->m_parent == &m_root ? m_root.m_firstChild : node->m_parent;
}

// Follows the last child with the mask bit down until a node with no children or a collapsed one;
// gives null when a node has children but none has the bit.
CTreeModelNode* CTreeViewModel::GetTreeLeafEntry(CTreeModelNode* node)
{
    while (node && (!(node->m_visibility & m_visibilityMask) || node->m_firstChild)) {
        CTreeModelNode* child = node->m_lastChild;
        while (child && !(child->m_visibility & m_visibilityMask))
            child = child->m_prevSibling;
        if (!child)
            return nullptr;
        node = child;
        if (node->m_collapsed)
            break;
    }
    return node;
}

CTreeModelNode* CTreeViewModel::MoveTreeNodeStep(CTreeModelNode* node, int steps)
{
    if (!node)
        return nullptr;
    // A step that finds nothing leaves the node in place, so extra steps at an end do nothing.
    // Down steps follow pre-order and enter children unless the node is collapsed.
    for (; steps < 0; ++steps)
        if (CTreeModelNode* up = GetTreeUpEntry(node))
            node = up;
    for (; steps > 0; --steps)
        if (CTreeModelNode* down = NextPreOrder(node, !node->m_collapsed))
            node = down;
    return node;
}

CTreeModelNode* CTreeViewModel::SelectItem(CTreeModelNode* node)
{
    // Gives back the old selection. Selecting the same node again fires neither OnSelectItem nor
    // the click action.
    CTreeModelNode* previous = m_selected;
    if (node == previous)
        return previous;
    // m_selected changes before OnSelectItem runs, so the handler sees the new node there and gets
    // the old one as its argument.
    m_selected = node;
    OnSelectItem(previous);
    if (node && node->m_clickAction)
        node->m_clickAction->DoAction();
    return previous;
}

// Nothing is repainted; the caller can pass the old and new nodes to RefreshTreeNode.
CTreeModelNode* CTreeViewModel::SetHighLightItem(CTreeModelNode* node)
{
    CTreeModelNode* previous = m_hot;
    m_hot = node;
    return previous;
}

// Returns 1 only when the state changes, and marks numbering stale because rows under the node
// come or go.
int CTreeViewModel::Expand(CTreeModelNode* node, int collapsed)
{
    if (!node || node->m_collapsed == collapsed)
        return 0;
    node->m_collapsed = collapsed;
    m_numberingDirty = true;
    return 1;
}

void CTreeViewModel::SetAllSelectState(bool selected)
{
    // Every node in the tree, hidden or collapsed ones included.
    for (CTreeModelNode* node = m_root.m_firstChild; node; node = NextPreOrder(node, true))
        node->m_rowFlags = selected ? uint8_t(node->m_rowFlags | CTreeModelNode::RowSelected)
                                    : uint8_t(node->m_rowFlags & ~CTreeModelNode::RowSelected);
}

// [SECTION] Check states

int CTreeViewModel::GetChildItemCheckState(CTreeModelNode* node)
{
    // 1 when all children are checked or there are none, 2 when all are unchecked, 0 when mixed or
    // for null; SetTreeItemCheckBox casts this to SelectState.
    if (!node)
        return 0;
    if (!node->m_firstChild)
        return 1;
    bool allChecked = true, allUnchecked = true;
    for (CTreeModelNode* child = node->m_firstChild; child; child = child->m_nextSibling) {
        allChecked &= child->CheckState() == SelectState_Checked;
        allUnchecked &= child->CheckState() == SelectState_Unchecked;
    }
    return allChecked ? 1 : allUnchecked ? 2 : 0;
}

// Node and every descendant, with no regard to visibility or collapse.
void CTreeViewModel::SetChildItemCheckState(CTreeModelNode* node, SelectState state)
{
    if (!node)
        return;
    node->SetCheckState(state);
    for (CTreeModelNode* current = node->m_firstChild; current;) {
        current->SetCheckState(state);
        if (current->m_firstChild) {
            current = current->m_firstChild;
            continue;
        }
        while (current != node && !current->m_nextSibling)
            current = current->m_parent;
        current = current == node ? nullptr : current->m_nextSibling;
    }
}

// The state argument is ignored; the node's current state is spread.
void CTreeViewModel::SetTreeItemCheckBox(CTreeModelNode* node, SelectState)
{
    if (!node)
        return;
    const SelectState s = node->CheckState();
    CTreeModelNode* parent = node->m_parent;
    // Ancestors are updated only when the parent's state differs from the node's. If X is now
    // checked and its sibling Y unchecked, parent P becomes Unknown, and each higher ancestor, the
    // root included, is worked out from its children.
    if (parent && parent != &m_root && parent->CheckState() != s) {
        SelectState b = s;
        for (CTreeModelNode* child = parent->m_firstChild; child; child = child->m_nextSibling)
            if (child->CheckState() != s) {
                b = SelectState_Unknown;
                break;
            }
        for (CTreeModelNode* up = parent; up;) {
            up->SetCheckState(b);
            up = up->m_parent;
            if (up)
                b = SelectState(GetChildItemCheckState(up));
        }
    }
    // Every descendant takes the node's state.
    for (CTreeModelNode* child = node->m_firstChild; child; child = child->m_nextSibling)
        SetChildItemCheckState(child, s);
    OnInvalidateRect(nullptr, 0);
}

int CTreeViewModel::PtInTreeItemCheckBox(CTreeModelNode* node, POINT pt)
{
    if (!node || !(m_modelFlags & ShowCheckBox) || !node->PtInCheckBox(pt))
        return 0;
    // Checked turns unchecked; unchecked and unknown both turn checked.
    node->SetCheckState(node->CheckState() == SelectState_Checked ? SelectState_Unchecked : SelectState_Checked);
    SetTreeItemCheckBox(node, node->CheckState());
    return 1;
}

int CTreeViewModel::PtInExpandBtn(CTreeModelNode* node, POINT pt)
{
    // Leaf nodes have no button and are never toggled.
    if (!node || !node->m_firstChild || !node->PtInExpandRect(pt))
        return 0;
    node->m_collapsed = !node->m_collapsed;
    m_numberingDirty = true;
    OnInvalidateRect(nullptr, 0);
    return 1;
}

// [SECTION] Search

void CTreeViewModel::SetSearchMode(int mode)
{
    // Nonzero mode treats the Matched bit as shown, zero the Visible bit; only a change of mask
    // makes numbering stale.
    const uint32_t mask = mode ? CTreeModelNode::Matched : CTreeModelNode::Visible;
    if (mask != m_visibilityMask)
        m_numberingDirty = true;
    m_visibilityMask = mask;
}

void CTreeViewModel::MatchTextNode(const char* text)
{
    // Empty text leaves search mode.
    if (!text || !*text) {
        SetSearchMode(0);
        return;
    }
    SetSearchMode(1);
    // Only clears every match mark, so nothing shows until ItemMatched or MarkTextMatchedNodes
    // marks nodes.
    for (CTreeModelNode* node = m_root.m_firstChild; node; node = NextPreOrder(node, true))
        node->SetCellMatched(false);
    m_numberingDirty = true;
    OnInvalidateRect(nullptr, 0);
}

void CTreeViewModel::ItemMatched(CTreeModelNode* node)
{
    // Marks the node and each ancestor up to and including the root, so the path to it stays
    // shown.
    for (; node; node = node->m_parent)
        node->SetCellMatched(true);
    m_numberingDirty = true;
}

void CTreeViewModel::ItemChildMatched(CTreeModelNode* node)
{
    if (!node)
        return;
    // Marks every descendant, not the node itself.
    for (CTreeModelNode* current = node->m_firstChild; current;) {
        current->SetCellMatched(true);
        if (current->m_firstChild) {
            current = current->m_firstChild;
            continue;
        }
        while (current != node && !current->m_nextSibling)
            current = current->m_parent;
        current = current == node ? nullptr : current->m_nextSibling;
    }
    m_numberingDirty = true;
}

// The climb to the root stops at an ancestor already marked: its own ancestors were marked with it.
int CTreeViewModel::MarkTextMatchedNodes(const char* text)
{
    if (!text || !*text)
        return 0;
    int matched = 0;
    TnStringA content;
    // Compares, without regard to case, the editor text of each node's first cell. Earlier marks
    // are not cleared, and the search mask is not switched here.
    for (CTreeModelNode* node = m_root.m_firstChild; node; node = NextPreOrder(node, true)) {
        CNodeSpanCell* cell = node->m_cells.GetSubCell(0);
        if (!cell || !cell->GetNodeData())
            continue;
        content = "";
        cell->GetNodeData()->NodeDataToEditor(content);
        if (!stristr(content.c_str(), text, 0))
            continue;
        ++matched;
        for (CTreeModelNode* up = node; up && !(up->m_visibility & CTreeModelNode::Matched); up = up->m_parent)
            up->SetCellMatched(true);
    }
    // The root is marked too, like in ItemMatched.
    m_root.SetCellMatched(true);
    m_numberingDirty = true;
    OnInvalidateRect(nullptr, 0);
    return matched;
}

// [SECTION] Flags and settings

void CTreeViewModel::ModifyTreeViewModelFlags(uint32_t bits, int op, int notify)
{
    const uint32_t old = m_modelFlags;
    // op 0 sets, op 1 clears; any other op leaves the flags as they are.
    if (op == 0)
        m_modelFlags |= bits;
    else if (op == 1)
        m_modelFlags &= ~bits;
    // Dragging is re-synced only when TreeNodeMovable is among the bits.
    if (bits & TreeNodeMovable)
        m_nodeMove.SetDragMoveEnable((m_modelFlags & TreeNodeMovable) ? 1 : 0);
    if (notify && old != m_modelFlags)
        OnInvalidateRect(nullptr, 0);
}

void CTreeViewModel::SetCheckBoxImage(int state, GImageIconInfo* image)
{
    // Only states 0 to 2 are kept; null makes DrawTreeItem draw the built-in box.
    if (state >= 0 && state <= 2)
        m_checkImages[state] = image;
}

void CTreeViewModel::SetItemRoundSize(int x, int y) { set_round_rect_radius(&m_itemRadius, x, y); }

void CTreeViewModel::ChangeModelThemeColors(int)
{
    // The argument is ignored; the sets come from ThemeNo().
    m_itemColors = GetThemeColorStyle(ThemeNo(), kThemeItems);
    m_lineColors = GetThemeColorStyle(ThemeNo(), kThemeLines);
}

void CTreeViewModel::OnTranslateLanguage()
{
    for (CTreeModelNode* node = m_root.m_firstChild; node; node = NextPreOrder(node, true))
        node->OnTranslateLanguage();
}

bool CTreeViewModel::ShellModelAttribute(const TnStringA& name, const TnStringA& value)
{
    if (ApplyAttribute(kModelRows, *this, name.c_str(), value))
        return true;
    // Matched without regard to case after the table; the spacing is kept unscaled, and
    // ScaledSpacing scales it when used.
    if (name.compare_no_case("Interval") == 0) {  // stored as given
        m_spacing = UtilsMath::ClampCoord(value.toInt(true));
        return true;
    }
    return false;
}

void CTreeViewModel::storeSize(int& field, double value)
{
    // Values not above zero are ignored; 2.5 rounds to 3.
    if (value > 0)
        field = int(std::lround(value));
}

void CTreeViewModel::SetRowHeight(int height)
{
    // Heights not above zero are ignored; no repaint here.
    if (height > 0) {
        m_rowHeight = UtilsMath::ClampCoord(height);
        m_numberingDirty = true;
    }
}

// [SECTION] Drawing

void CTreeViewModel::DrawTreeItem(ISurface* surface, RECT*, CTreeModelNode* node, uint32_t colour, int dx)
{
    if (!surface || !node)
        return;
    const GColor paint(colour);
    if (node->m_firstChild) {
        const RECT& r = node->m_expandRect;
        // dx shifts the drawing sideways; the stored rects don't move.
        const POINT centre{(r.left + r.right + 2 * dx) / 2, (r.top + r.bottom) / 2};
        // Half the unscaled box size minus 2, scaled and made even: box 14 at scale 1.5 gives 7.5,
        // truncated to 7, then 8. The triangle style gets one more.
        int n = int((m_checkBoxSize / 2 - 2) * get_system_point_dpi_scale());
        if (n > 0 && (n & 1))
            ++n;
        if (m_modelFlags & ExpandBtnTriStyle)
            surface->DrawExpandTriButton(centre, n + 1, node->m_collapsed != 0, paint);
        else
            surface->DrawExpandButton(centre, n, node->m_collapsed != 0, paint);
    }
    if (m_modelFlags & ShowCheckBox) {
        RECT box = node->CheckBoxRect();
        UtilsRect::OffsetRect(&box, dx, 0);
        const SelectState state = node->CheckState();
        // An image set for the state is used; otherwise the built-in box is drawn with the state
        // value.
        GImageIconInfo* image = state >= 0 && state <= 2 ? m_checkImages[state] : nullptr;
        if (image)
            image->DoPaintImageRect(surface, 0, box, 1.0, 1.0);
        else
            surface->DrawCheckBox(box, paint, unsigned(state), 8);
    }
}

void CTreeViewModel::DrawTreeItemLevelLine(ISurface* surface, RECT& clip, CTreeModelNode* node, uint32_t colour,
                                           int textHeight, int firstRow, int xOrigin, int yOrigin)
{
    if (!surface || !node)
        return;
    const double scale = get_system_point_dpi_scale();
    const int r = GetRowHeight(1), s = ScaledSpacing(), e = ScaledExpand(), c = ScaledCheck(),
              o = ScaledChildOffset(), h = c >> 1;
    LineStyle style;
    style.penTypeOfStyle = m_levelLine;
    const int width = std::max(1, int(std::lround(scale)));
    const GColor paint(colour);
    // Vertical positions come from row number times row height, not from the stored row rect.
    const int yc = r * node->m_row + r / 2 + yOrigin;
    const int x = expandCentreX(node, xOrigin);
    const bool parent = node->m_firstChild != nullptr;
    auto centreOf = [&](const CTreeModelNode* other) {
        // For a node with children the end is raised by 2 + h so the line stops at the top of its
        // button.
        return r * other->m_row + r / 2 + yOrigin - (other->m_firstChild ? 2 + h : 0);
    };
    // Pass 1: the stub towards the content.
    if (node->m_row >= firstRow) {
        const RECT& er = node->m_expandRect;
        // For a parent the stub starts at the button's right edge, not its centre.
        const int from = (er.left + er.right) / 2 + (parent ? h : 0);
        const int to = er.right + h - 2 * int(std::lround(2 * scale)) + e;
        surface->Line(from, yc, to, yc, width, paint, &style);
    }
    // Pass 2: down to the next shown sibling.
    if (x >= clip.left && x <= clip.right) {
        CTreeModelNode* next = node->m_nextSibling;
        while (next && !(next->m_visibility & m_visibilityMask))
            next = next->m_nextSibling;
        if (next && next->m_row >= firstRow) {
            const int ys = centreOf(next);
            if (ys > clip.top) {
                // For a parent the line starts below its own button.
                const int from = std::max(int(clip.top), yc + (parent ? 2 + h : 0));
                surface->Line(x, from, x, std::min(ys, int(clip.bottom)), width, paint, &style);
            }
        }
    }
    // Pass 3: down to the first shown child.
    if (!node->m_collapsed) {
        CTreeModelNode* child = node->m_firstChild;
        while (child && !(child->m_visibility & m_visibilityMask))
            child = child->m_nextSibling;
        if (child && child->m_row >= firstRow) {
            const int yk = centreOf(child);
            const int content = x + h + e + s + ((m_modelFlags & ShowCheckBox) ? s + c : 0);
            // This is the child's own expand centre: content + o equals x + h + s + o + e, plus s
            // + c with boxes, one indent step past x.
            const int lx = content + o;
            if (lx >= clip.left && lx <= clip.right && yk > clip.top) {
                // Starts half a text height plus 2 below the row centre.
                const int from = std::max(int(clip.top), yc + textHeight / 2 + 2);
                surface->Line(lx, from, lx, std::min(yk, int(clip.bottom)), width, paint, &style);
            }
        }
    }
}

// Lines that cross the page start at the page's rows, at the ancestors of the top row (their
// sibling and child lines run through it) and at the top row's previous shown sibling; no other
// node above the page draws anything there, so the walk need not start at the first row.
void CTreeViewModel::DrawShownLevelLines(ISurface* surface, RECT& clip, uint32_t colour, int textHeight, int first,
                                         int last, int xOrigin, int yOrigin)
{
    auto draw = [&](CTreeModelNode* node) {
        DrawTreeItemLevelLine(surface, clip, node, colour, textHeight, first, xOrigin, yOrigin);
    };
    if (IsNodeShown(m_topRowNode)) {
        for (CTreeModelNode* up = m_topRowNode->Parent(); up && up != &m_root; up = up->Parent())
            draw(up);
        CTreeModelNode* before = m_topRowNode->PrevSibling();
        while (before && !before->IsVisable(m_visibilityMask))
            before = before->PrevSibling();
        if (before && IsNodeShown(before))
            draw(before);
    }
    // last is exclusive; nothing is drawn while the top row isn't shown, including while numbering
    // is stale.
    for (CTreeModelNode* node = m_topRowNode; IsNodeShown(node) && node->RowNumber() < last; node = node->VisibleNext())
        draw(node);
}

void CTreeViewModel::DrawTreeDataCell(ISurface* surface, int state, RECT*, CTreeModelNode* node, RECT rect,
                                      uint32_t colour)
{
    // Only the first cell is drawn, with the fixed cell format.
    CNodeSpanCell* cell = node ? node->m_cells.GetSubCell(0) : nullptr;
    if (surface && cell)
        cell->OnDrawNodeCell(surface, state, rect, colour, kTreeCellFormat, nullptr);
}

void CTreeViewModel::RefreshTreeNode(CTreeModelNode* a, CTreeModelNode* b, int x, int width)
{
    RECT area{0, 0, 0, 0};
    // Unites the full-width strips of both rows; a null node is skipped, and with both null
    // nothing is repainted.
    for (CTreeModelNode* node : {a, b}) {
        if (!node)
            continue;
        const RECT row{x, node->m_rowRect.top, x + width, node->m_rowRect.bottom};
        RECT united;
        if (UtilsRect::IsRectangleEmpty(&area))
            area = row;
        else if (UtilsRect::UnionRectangle(&united, &area, &row))
            area = united;
    }
    if (!UtilsRect::IsRectangleEmpty(&area))
        OnInvalidateRect(&area, 0);
}

// [SECTION] Text output

// One line per node in pre-order, collapsed and hidden nodes included. The indent of a line is
// kept as a stack of pieces, one per ancestor below the top level, so each line costs its length.
void CTreeViewModel::PrintToFile(FILE* file, const char* prefix)
{
    // With A (children A1, A2) then B this prints "A", "| |-- A1", "| `-- A2", "B", each after the
    // prefix. Extra cells follow as "| text", and a node with no cells prints ".".
    if (!file)
        return;
    if (!prefix)
        prefix = "";
    std::string indent;
    std::vector<size_t> marks;  // indent length before each open level
    char buffer[256];
    BasicStringBufferA text(buffer, int(sizeof buffer));
    CTreeModelNode* node = m_root.m_firstChild;
    int level = 0;
    while (node) {
        if (node->m_cells.Size() == 0) {
            std::fputs(".", file);
        } else {
            for (int i = 0; i < node->m_cells.Size(); ++i) {
                text.clear();
                CNodeSpanCell* cell = node->m_cells.GetSubCell(i);
                if (cell && cell->GetNodeData())
                    cell->GetNodeData()->GetPrintText(text);
                if (i > 0)
                    std::fprintf(file, "| %s", text.c_str());
                else if (level == 0)
                    std::fprintf(file, "%s%s", prefix, text.c_str());
                else
                    std::fprintf(file, "%s%s%c-- %s", prefix, indent.c_str(), node->m_nextSibling ? '|' : '`',
                                 text.c_str());
            }
        }
        std::fputs("\n", file);
        if (node->m_firstChild) {
            // The indent length is saved before the level grows, so leaving the level can cut the
            // string back.
            marks.push_back(indent.size());
            // A top-level node adds "| " only when it has a later sibling; deeper nodes add "|   "
            // or four blanks.
            if (level == 0)
                indent += node->m_nextSibling ? "| " : "";
            else
                indent += node->m_nextSibling ? "|   " : "    ";
            ++level;
            node = node->m_firstChild;
            continue;
        }
        // Each level left pops one mark; reaching the root pops none, since the root never opened
        // a level.
        while (node != &m_root && !node->m_nextSibling) {
            node = node->m_parent;
            if (node != &m_root) {
                indent.resize(marks.back());
                marks.pop_back();
                --level;
            }
        }
        node = node == &m_root ? nullptr : node->m_nextSibling;
    }
}

}  // namespace TNC

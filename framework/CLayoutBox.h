// A box: an intrusive list of child layouts arranged side by side (horizontal), one under the
// other (vertical) or all on the same rectangle (layered, one child normally visible, as tab
// pages are).
//
// Horizontal and vertical boxes share their space in one pass: fixed, percent and adaptive
// children take their sizes first, the rest is shared equally among the fill children within
// their limits, and the pixels left by the division go one each to the first unclamped fill
// children, so a box never wobbles between passes.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/CLayoutBase.h"

namespace TNC {

class IControlUI;
class CLayoutControl;
class CLayoutSpacer;

class CLayoutBox : public CLayoutBase {
public:
    // A vertical box.
    CLayoutBox();
    explicit CLayoutBox(LayoutBoxType type);
    // Children first learn their parent is gone, then owned ones are deleted.
    ~CLayoutBox() override;

    bool IsVisibleLayout() override;
    void Layout(int x, int y, int w, int h, unsigned flags) override;
    int OnLayoutMessageProc(UINT message, WPARAM wparam, LPARAM lparam) override;
    bool IsHasAdaptLayout() override;
    int GetAdaptWidth(int availableWidth, int availableHeight) override;
    int GetAdaptHeight(int width, int availableHeight) override;
    ILayout* FindLayoutByName(const char* name) override;
    // The inner rectangle of the last pass.
    void GetPosition(RECT& rect) override;
    // Lays out again in the last outer rectangle with flags 1; returns 1.
    int ResetLayout() override;

    // Unlinks the child from any list, records owned and appends it; 0 for a null child.
    int AddLayout(CLayoutBase* child, int owned);
    // Owned new children; null when allocation fails.
    CLayoutBox* AddHorLayout(int width, int height, SizeMode widthMode, SizeMode heightMode);
    CLayoutBox* AddVerLayout(int width, int height, SizeMode widthMode, SizeMode heightMode);
    CLayoutBox* AddLayeredLayout(int width, int height, SizeMode widthMode, SizeMode heightMode);
    CLayoutControl* AddLayoutCtrl(IControlUI* control, int width, int height, SizeMode widthMode, SizeMode heightMode);
    // Only in a horizontal or vertical box; null in any other.
    CLayoutSpacer* AddSpacer(int width, int height, SizeMode widthMode, SizeMode heightMode);
    void RemoveAllLayout();
    // Appends every child in list order.
    void GetAllLayout(std::vector<CLayoutBase*>& out);
    int GetCounts(int onlyVisible);

    // An unknown type gives a layered box.
    void SetLayoutType(LayoutBoxType type);
    void SetLayoutReverse(int reverse) { m_reverse = reverse; }
    int LayoutReverse() const { return m_reverse; }
    // Negative values are ignored here (UIMSG_LAYOUT_CROSSOFFSET accepts them).
    void SetCrossOffset(int offset);
    int GetCrossOffset() const { return m_crossOffset; }
    int GetInterval() const { return m_interval; }
    // To the box and each direct child; values of 0 or less change nothing.
    void SetScaleFactor(double factor);
    void EnableAutoScroll(int enabled);
    int IsAutoScroll() const { return m_autoScroll; }
    // The offset never goes below 0.
    void AddAutoScrollOffset(int delta);
    int GetAutoScrollOffset() const { return m_autoScrollOffset; }
    int GetDistance() const { return 100; }
    // Copies the declared sizes, alignment, padding, limits, type, interval, cross offset, reverse
    // and auto-scroll flag of source; children, name, parent and links stay.
    void CopyLayoutSettings(const CLayoutBox& source);

    // Layered boxes only: shows child index, hides the others, lays out again.
    void SetLayoutCurSel(int index);
    // Layered boxes: the index of the first visible child; -1 when none is or in other boxes.
    int GetZCurSel();
    // The child before the gap that holds point; null when none does.
    CLayoutBase* HitTestSplit(POINT point);

    // Layout-file attributes of boxes; nothing happens when either is null.
    void ShellLayoutBoxAttribute(const char* name, const char* value);

    // How many times boxes measured their content on this thread (answers a pass had already
    // measured are not counted): what benchmarks and tests read to see a box measured once.
    static uint64_t MeasurementsOnThread();
    // Boxes without fill children along their axis size and lay out each child in turn (one walk
    // of the subtrees); false makes them share first and place afterwards, as the other boxes
    // do, so tests can hold both ways to the same result. Returns the previous setting.
    static bool SetSizeAndPlaceInTurn(bool enabled);

protected:
    // Iteration over the intrusive list.
    CLayoutBase* FirstChild() const { return m_children.next == &m_children ? nullptr : m_children.next->owner; }
    CLayoutBase* NextChild(const CLayoutBase* child) const
    {
        return child->m_link.next == &m_children ? nullptr : child->m_link.next->owner;
    }
    void StorePosition(int x, int y, int w, int h);

private:
    template <class BoxKind>
    BoxKind* AddOwned(BoxKind* child, int width, int height, SizeMode widthMode, SizeMode heightMode);
    // The pass of a horizontal or vertical box works on the slots of its visible children from
    // base on (CLayoutBox.cpp).
    struct Cursor;
    int MainSpace(bool vertical, int n, int innerWidth, int innerHeight) const;
    void SetSplitAdjustments(bool vertical, size_t base, int n);
    void SizeChild(bool vertical, size_t index, int space, int innerWidth, int innerHeight);
    void ShareSpace(bool vertical, size_t base, int n, int innerWidth, int innerHeight);
    Cursor StartCursor(bool vertical, int x, int y, int innerWidth, int innerHeight) const;
    void PlaceChild(bool vertical, size_t index, Cursor& cursor, int x, int y, int innerWidth, int innerHeight,
                    unsigned flags);
    void PlaceChildren(bool vertical, size_t base, int n, int x, int y, int innerWidth, int innerHeight,
                       unsigned flags);
    bool SizesInTurn(bool vertical, size_t base, int n) const;
    void SizeAndPlaceInTurn(bool vertical, size_t base, int n, int x, int y, int innerWidth, int innerHeight,
                            unsigned flags);
    int MeasureContent(bool measureHeight, int availableWidth, int availableHeight);
    int MeasureSubtree(bool measureHeight, int availableWidth, int availableHeight, MeasureScope& scope);
    void SelectByText(const char* text);

    // The last measured size along each dimension (width, height) and what it was asked with,
    // valid during the pass whose stamp it carries: a box asked again within a pass, by its
    // parent's sharing and by each measuring ancestor, answers without measuring its subtree.
    struct Measured {
        uint32_t stamp = 0;
        bool dependent = false;  // on the available sizes: only the same question gets the answer
        int availableWidth = 0;
        int availableHeight = 0;
        int size = 0;
    };
    Measured m_measured[2];
    LayoutLinkNode m_children;
    int m_reverse = 0;
    int m_interval = 0;       // in points
    int m_crossOffset = 0;    // pixels each child overlaps the next
    int m_autoScroll = 0;
    int m_autoScrollOffset = 0;
    RECT m_position{0, 0, 0, 0};
};

}  // namespace TNC

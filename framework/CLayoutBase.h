// What every layout object shares: sizes and modes, padding, alignment, limits, the scale
// factor, the name, the link into the parent box's child list and the rebuild walk.
#pragma once

#include <cstdint>

#include "foundation/TnString.h"
#include "framework/ILayout.h"

namespace TNC {

class CLayoutBase;

// A link of a box's intrusive child list. A detached node and an empty list head point to
// themselves.
struct LayoutLinkNode {
    int owned = 0;                   // the parent box deletes this child when removing it
    CLayoutBase* owner = nullptr;    // null in a list head
    LayoutLinkNode* prev = this;
    LayoutLinkNode* next = this;

    LayoutLinkNode() = default;
    explicit LayoutLinkNode(CLayoutBase* ownerLayout) : owner(ownerLayout) {}
    LayoutLinkNode(const LayoutLinkNode&) = delete;
    LayoutLinkNode& operator=(const LayoutLinkNode&) = delete;

    void MakeSelf() { prev = next = this; }
    bool IsLinked() const { return prev != this || next != this; }
    // Inserting before a list head appends at the tail.
    void InsertBefore(LayoutLinkNode* node)
    {
        prev = node->prev;
        next = node;
        node->prev->next = this;
        node->prev = this;
    }
    // Joins the neighbours; this node's own pointers are left as they were.
    void Unlink()
    {
        prev->next = next;
        next->prev = prev;
    }
};

class CLayoutBase : public ILayout {
public:
    CLayoutBase();
    ~CLayoutBase() override;
    CLayoutBase(const CLayoutBase&) = delete;
    CLayoutBase& operator=(const CLayoutBase&) = delete;

    bool IsVaild() override;
    bool IsVisibleLayout() override;
    void SetLayoutInfo(int width, int height, SizeMode widthMode, SizeMode heightMode) override;
    void GetLayoutInfo(int& width, int& height, SizeMode& widthMode, SizeMode& heightMode) override;
    // Each value is truncated to 16 bits.
    void SetPadding(int left, int right, int top, int bottom) override;
    void GetPadding(int& left, int& right, int& top, int& bottom) override;
    void SetAlignment(AlignmentStyle horizontal, AlignmentStyle vertical) override;
    void Layout(int x, int y, int w, int h, unsigned flags) override;
    int OnLayoutMessageProc(UINT message, WPARAM wparam, LPARAM lparam) override;
    void RebuildLayout(bool force) override;
    bool IsHasAdaptLayout() override;
    LayoutType GetLayoutType() override;
    int GetAdaptWidth(int availableWidth, int availableHeight) override;
    int GetAdaptHeight(int width, int availableHeight) override;
    int GetSplitOffsetW() override;
    int GetSplitOffsetH() override;
    // Null for a null or empty name; this layout when its name is equal (case-sensitive).
    ILayout* FindLayoutByName(const char* name) override;
    ILayout* GetParentLayout() override;
    void SetWidthMin(SizeValue value) override;
    void SetWidthMax(SizeValue value) override;
    void SetHeightMin(SizeValue value) override;
    void SetHeightMax(SizeValue value) override;
    // The argument and the stored mode are not used.
    int GetWidthMin(int available) override;
    int GetWidthMax(int available) override;
    int GetHeightMin(int available) override;
    int GetHeightMax(int available) override;

    // Leaves the rectangle untouched here.
    virtual void GetPosition(RECT& rect);
    // The declared width and height values.
    virtual int Width();
    virtual int Height();
    // Non-zero when the layout laid itself out again; only boxes do.
    virtual int ResetLayout();

    SizeMode WidthType() const { return m_widthMode; }
    SizeMode HeightType() const { return m_heightMode; }
    AlignmentStyle HorAlign() const { return m_horAlign; }
    AlignmentStyle VerAlign() const { return m_verAlign; }
    const TnStringA& GetLayoutName() const { return m_name; }
    double GetScaleFactor() const { return m_scale; }
    // Values of 0 or less are ignored.
    void SetScaleFactor(double scale);
    // notify: rebuild (without force) when the value changed.
    void SetLayoutVisible(int visible, int notify);
    int GetLayoutVisible() const { return m_visible; }

    // Measuring keeps a trace of whether an answer depended on the sizes it was asked with, so a
    // pass asks a box again only when the answer may differ. A control's adaptive answer is
    // taken to depend on its argument unless the control says otherwise with
    // AnswerIgnoresArgument while it answers (the base control's text sizes do).
    static void AnswerIgnoresArgument();
    class MeasureScope {
    public:
        MeasureScope();
        ~MeasureScope();
        MeasureScope(const MeasureScope&) = delete;
        MeasureScope& operator=(const MeasureScope&) = delete;
        // What was measured inside depends on the sizes asked with.
        void Depends();
        bool DependsSoFar() const;
        // A target answered inside: without its word the answer counts as depending.
        void EndTarget();
        // What was measured inside is no part of the outer answer.
        void Discard();

    private:
        bool m_dependent;
        bool m_discarded = false;
    };

protected:
    friend class CLayoutBox;  // reads its children's declarations during a pass

    // The pixel size of a limit.
    int ScaledLimit(SizeValue limit) const;
    // Within a layout pass on this thread: sizes measured so far in the pass may no longer hold
    // (content, sizes or children changed), so measuring starts afresh. Outside a pass nothing is
    // kept to forget.
    static void ForgetPassMeasurements();

    ILayout* m_parent = nullptr;  // borrowed, never owning
    LayoutLinkNode m_link{this};
    LayoutType m_layoutType = LayoutType_None;
    TnStringA m_name;
    int m_visible = 1;  // stored only: items answer from their target, boxes from their children
    double m_scale;
    int m_width = 0;
    int m_height = 0;
    SizeMode m_widthMode = SizeMode_Fill;
    SizeMode m_heightMode = SizeMode_Fill;
    AlignmentStyle m_horAlign = AlignmentStyle_Left;
    AlignmentStyle m_verAlign = AlignmentStyle_Top;
    int16_t m_paddingLeft = 0;
    int16_t m_paddingRight = 0;
    int16_t m_paddingTop = 0;
    int16_t m_paddingBottom = 0;
    SizeValue m_widthMin{SizeMode_Fixed, -1};
    SizeValue m_widthMax{SizeMode_Fixed, -1};
    SizeValue m_heightMin{SizeMode_Fixed, -1};
    SizeValue m_heightMax{SizeMode_Fixed, -1};
    int m_adaptWidth = -1;   // last measured adaptive sizes of an item
    int m_adaptHeight = -1;
};

}  // namespace TNC

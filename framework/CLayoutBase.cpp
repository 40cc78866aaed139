/*
 * Keeps the state every layout shares and turns setters and layout messages into changes of that
 * state, forgetting the current pass's measurements whenever sizes, padding, visibility or any
 * message may change what was measured. Rebuilding walks up the chain of parents through
 * GetParentLayout and asks each CLayoutBase to ResetLayout until one answers non-zero. Here
 * ResetLayout always answers 0, so only derived layouts that lay themselves out stop the walk.
 * Most other virtuals here give plain defaults (0, true, nothing) for derived layouts to replace.
 */
#include "framework/CLayoutBase.h"

#include "foundation/GlobalScale.h"
#include "foundation/UtilsMath.h"
#include "framework/UIMessage.h"

namespace TNC {

namespace {

CLayoutBase* AsLayoutBase(ILayout* layout) { return dynamic_cast<CLayoutBase*>(layout); }

// Resets layouts from start upwards until one lays itself out again.
void ResetUpwards(ILayout* start)
{
    // Layouts that are not a CLayoutBase are passed over but their parents are still visited. The
    // walk ends after the root or at the first reset that answers non-zero.
    for (ILayout* layout = start; layout; layout = layout->GetParentLayout()) {
        CLayoutBase* base = AsLayoutBase(layout);
        if (base && base->ResetLayout())
            return;
    }
}

}  // namespace

// Starts at the system DPI scale, so limits come out in scaled pixels from construction on.
CLayoutBase::CLayoutBase() : m_scale(get_system_point_dpi_scale()) {}

CLayoutBase::~CLayoutBase()
{
    // Unlink leaves this node's own pointers aimed into the old list; MakeSelf afterwards makes it
    // a detached node, so IsLinked then answers false.
    if (m_link.IsLinked())
        m_link.Unlink();
    m_parent = nullptr;
    m_link.MakeSelf();
}

bool CLayoutBase::IsVaild() { return true; }
bool CLayoutBase::IsVisibleLayout() { return true; }

void CLayoutBase::SetLayoutInfo(int width, int height, SizeMode widthMode, SizeMode heightMode)
{
    m_width = UtilsMath::ClampCoord(width);
    m_height = UtilsMath::ClampCoord(height);
    m_widthMode = widthMode;
    m_heightMode = heightMode;
    ForgetPassMeasurements();
}

void CLayoutBase::GetLayoutInfo(int& width, int& height, SizeMode& widthMode, SizeMode& heightMode)
{
    width = m_width;
    height = m_height;
    widthMode = m_widthMode;
    heightMode = m_heightMode;
}

void CLayoutBase::SetPadding(int left, int right, int top, int bottom)
{
    m_paddingLeft = static_cast<int16_t>(left);
    m_paddingRight = static_cast<int16_t>(right);
    m_paddingTop = static_cast<int16_t>(top);
    m_paddingBottom = static_cast<int16_t>(bottom);
    ForgetPassMeasurements();
}

void CLayoutBase::GetPadding(int& left, int& right, int& top, int& bottom)
{
    left = m_paddingLeft;
    right = m_paddingRight;
    top = m_paddingTop;
    bottom = m_paddingBottom;
}

void CLayoutBase::SetAlignment(AlignmentStyle horizontal, AlignmentStyle vertical)
{
    m_horAlign = horizontal;
    m_verAlign = vertical;
}

void CLayoutBase::Layout(int, int, int, int, unsigned) {}

int CLayoutBase::OnLayoutMessageProc(UINT message, WPARAM wparam, LPARAM lparam)
{
    // Runs for every message, including the unknown ones that answer 0.
    ForgetPassMeasurements();
    switch (message) {
    case UIMSG_LAYOUT_SCALE:
        // wparam carries the scale as a whole number, for example 2 gives 2.0, so no fractional
        // scale arrives this way; 0 or less is ignored by SetScaleFactor.
        SetScaleFactor(static_cast<double>(static_cast<intptr_t>(wparam)));
        return 1;
    case UIMSG_LAYOUT_VISIBLE:
        SetLayoutVisible(static_cast<int>(wparam), static_cast<int>(lparam));
        return 1;
    case UIMSG_LAYOUT_SETPARENT:
        m_parent = reinterpret_cast<ILayout*>(wparam);
        return 1;
    case UIMSG_LAYOUT_SETNAME: {
        const char* name = reinterpret_cast<const char*>(wparam);
        // A null name stores the empty string, which FindLayoutByName never matches.
        m_name = name ? name : "";
        return 1;
    }
    default:
        return 0;
    }
}

// Without force the walk starts at the parent of the highest adaptive layout on the way to the
// root, since that layout's measured size is what its parent places. When the highest adaptive
// layout is the root itself, the root is reset: it holds the changed content and nothing above
// it depends on its size.
void CLayoutBase::RebuildLayout(bool force)
{
    ForgetPassMeasurements();
    if (force) {
        ResetUpwards(this);
        return;
    }
    // Example: this (adaptive), then A (fixed), then B (adaptive), then the root (fixed). The
    // highest adaptive layout is B, so the reset starts at the root. If B were the root, start is
    // null and B itself is reset. With no adaptive layout on the way, nothing is reset.
    ILayout* highest = nullptr;
    for (ILayout* layout = this; layout; layout = layout->GetParentLayout()) {
        if (layout->IsHasAdaptLayout())
            highest = layout;
    }
    if (!highest)
        return;
    ILayout* start = highest->GetParentLayout();
    ResetUpwards(start ? start : highest);
}

bool CLayoutBase::IsHasAdaptLayout() { return m_widthMode == SizeMode_Adapt || m_heightMode == SizeMode_Adapt; }
LayoutType CLayoutBase::GetLayoutType() { return m_layoutType; }
int CLayoutBase::GetAdaptWidth(int, int) { return 0; }
int CLayoutBase::GetAdaptHeight(int, int) { return 0; }
int CLayoutBase::GetSplitOffsetW() { return 0; }
int CLayoutBase::GetSplitOffsetH() { return 0; }

ILayout* CLayoutBase::FindLayoutByName(const char* name)
{
    if (!name || !*name)
        return nullptr;
    return m_name == name ? this : nullptr;
}

ILayout* CLayoutBase::GetParentLayout() { return m_parent; }

void CLayoutBase::SetWidthMin(SizeValue value) { m_widthMin = value; }
void CLayoutBase::SetWidthMax(SizeValue value) { m_widthMax = value; }
void CLayoutBase::SetHeightMin(SizeValue value) { m_heightMin = value; }
void CLayoutBase::SetHeightMax(SizeValue value) { m_heightMax = value; }

int CLayoutBase::ScaledLimit(SizeValue limit) const { return static_cast<int>(limit.value * m_scale); }
int CLayoutBase::GetWidthMin(int) { return ScaledLimit(m_widthMin); }
int CLayoutBase::GetWidthMax(int) { return ScaledLimit(m_widthMax); }
int CLayoutBase::GetHeightMin(int) { return ScaledLimit(m_heightMin); }
int CLayoutBase::GetHeightMax(int) { return ScaledLimit(m_heightMax); }

void CLayoutBase::GetPosition(RECT&) {}
int CLayoutBase::Width() { return m_width; }
int CLayoutBase::Height() { return m_height; }
int CLayoutBase::ResetLayout() { return 0; }

void CLayoutBase::SetScaleFactor(double scale)
{
    if (scale > 0)
        m_scale = scale;
}

void CLayoutBase::SetLayoutVisible(int visible, int notify)
{
    // An unchanged value returns early, so nothing is forgotten and no rebuild runs.
    if (visible == m_visible)
        return;
    m_visible = visible;
    ForgetPassMeasurements();
    if (notify)
        RebuildLayout(false);
}

}  // namespace TNC

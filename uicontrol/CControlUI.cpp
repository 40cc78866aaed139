// Life, tree, cloning, finding and texts of the base control.
#include "uicontrol/CControlUI.h"

#include "framework/CControlGC.h"
#include "framework/IdleDeletion.h"
#include "framework/ILayout.h"
#include "framework/IManageHandler.h"
#include "framework/UIMessage.h"
#include "framework/UISwitches.h"
#include "function/DebugLoger.h"
#include "graphics/GFont.h"
#include "graphics/ThemeColor.h"
#include "foundation/UtilsMath.h"
#include "uicontrol/ControlLinks.h"

#include <algorithm>
#include <utility>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CControlUI)

// [SECTION] Life

namespace {

// Destroying a tree, and telling it that its manager went away, reach every descendant. Each
// level told its children directly, one stack frame set a level, so trees built in code tens of
// thousands deep overflowed the stack. The outermost call now tells the first level and then
// works through a list of the rest, which nested calls fill instead of recursing.
struct TreeWalk {
    bool active = false;
    std::vector<CControlUI*> waiting;
};
thread_local TreeWalk t_destroying;
thread_local TreeWalk t_managerGone;

// Sends message to each control; the ones nested calls add are sent in turn. Returns at once
// (leaving them to the outer call) when a walk is already going.
void WalkTree(TreeWalk& walk, std::vector<CControlUI*> controls, UINT message)
{
    if (walk.active) {
        walk.waiting.insert(walk.waiting.end(), controls.begin(), controls.end());
        return;
    }
    walk.active = true;
    for (CControlUI* control : controls)
        control->OnMessageHandler(message, 0, 0);
    while (!walk.waiting.empty()) {
        CControlUI* control = walk.waiting.back();
        walk.waiting.pop_back();
        control->OnMessageHandler(message, 0, 0);
    }
    walk.active = false;
}

}  // namespace

CControlUI::CControlUI() : m_gcPrev(this), m_gcNext(this), m_delegatePrev(this), m_delegateNext(this)
{
    const int theme = ThemeNo();
    m_backColors = GetThemeColorStyle(theme, kThemeBack);
    m_textColors = GetThemeColorStyle(theme, kThemeText);
    m_frontColors = GetThemeColorStyle(theme, kThemeFront);
    m_borderColors = GetThemeColorStyle(theme, kThemeBorder);
    if (CControlGC* registry = GCManager())
        registry->RegisterGCObj(this);
    m_font = UtilsFont::GetDefaultFont(0, 10);
}

ControlExtras& CControlUI::Extras()
{
    if (!m_extras)
        m_extras = std::make_unique<ControlExtras>();
    return *m_extras;
}

const ControlExtras& CControlUI::NoExtras()
{
    static const ControlExtras none;
    return none;
}

CControlUI::~CControlUI()
{
    if (m_flags & DeletePending)
        CancelDeleteWhenIdle(this);
    m_textShadow.reset();
    // Deleted while a walk goes on (by a handler told of a destruction, say): it leaves the
    // walk's list, and its own children are told before it is freed, in a walk of their own.
    for (TreeWalk* walk : {&t_destroying, &t_managerGone})
        walk->waiting.erase(std::remove(walk->waiting.begin(), walk->waiting.end(), this), walk->waiting.end());
    ForgetWaitingMove(this);
    TreeWalk outer = std::exchange(t_destroying, TreeWalk{});
    OnDestory();
    t_destroying = std::move(outer);
    // The children's links to this control are cleared: a refresh of another thread that still
    // climbs through it finishes before it is freed.
    WaitForLinkReaders();
    m_eventHandler = nullptr;
    // The registry the control joined, not the one installed now: it may have been replaced.
    if (m_registry)
        m_registry->RemoveGCObj(this);
    m_script.reset();
}

int CControlUI::Create(IManageHandler* manager, const char* name, const char* text, unsigned long, RECT rect,
                       CControlUI* parent, unsigned id)
{
    // A second registration would make the manager hold the control twice (two roots, two
    // paints) and keep a pointer it never drops.
    if (m_manager)
        return 0;
    if (parent && !parent->m_manager)
        parent = nullptr;
    m_hiddenBits &= ~(HiddenSelf | HiddenByParent);
    m_disabledBits &= ~(DisabledSelf | DisabledByParent);
    StoreLink(m_parent, parent);
    StoreLink(m_manager, manager);
    if (manager)
        RegisterWithManager(manager, 1);
    m_name = name ? name : "";
    m_text = text ? text : "";
    m_id = id;
    // Held to the coordinate range like every other stored position, and never negative in size,
    // so sums made from them later cannot overflow.
    using UtilsMath::ClampCoord;
    m_x = ClampCoord(rect.left);
    m_y = ClampCoord(rect.top);
    m_width = std::max(0, ClampCoord(static_cast<long long>(rect.right) - rect.left));
    m_height = std::max(0, ClampCoord(static_cast<long long>(rect.bottom) - rect.top));
    ClientToHWNDScreen();
    updateForceParentColors(m_flags);
    if (parent) {
        if (!parent->IsEnabled())
            m_disabledBits |= DisabledByParent;
        if (!parent->IsVisible())
            m_hiddenBits |= HiddenByParent;
        parent->InsertChild(this, nullptr);
        parent->OnMessageHandler(UIMSG_CHILD_ADDED, AsWParam(this), 1);
        parent->OnMessageHandler(UIMSG_CHILD_DELEGATE, AsWParam(this), LPARAM((m_flags & DelegateChild) != 0));
    }
    OnCreate();
    ResetLayoutChilds(0);
    OnControlSize();
    OnMessageHandler(UIMSG_FONT_CHANGED, AsWParam(m_font), 0);
    doShowChanged(IsVisible());
    return 1;
}

int CControlUI::Create(IManageHandler* manager, const char* name, const char* text, unsigned long style, int x,
                       int y, int width, int height, CControlUI* parent, unsigned id)
{
    using UtilsMath::ClampCoord;
    x = ClampCoord(x);
    y = ClampCoord(y);
    const RECT rect{x, y, ClampCoord(static_cast<long long>(x) + width), ClampCoord(static_cast<long long>(y) + height)};
    return Create(manager, name, text, style, rect, parent, id);
}

void CControlUI::DeleteWhenIdle()
{
    if (m_flags & DeletePending)
        return;
    m_flags |= DeletePending;
    DeleteObjectWhenIdle(this, [](const void* control) { delete static_cast<const CControlUI*>(control); });
}


void CControlUI::OnDestory()
{
    m_eventHandler = nullptr;
    if (m_extras) {
        if (m_extras->popTip && m_extras->popTip->m_parent == this)
            m_extras->popTip.reset();
        m_extras->anchoredLayouts.clear();
    }
    if (m_attachedLayout) {
        if (ILayout* box = BoxLayoutMgr())
            box->OnLayoutMessageProc(UIMSG_LAYOUT_SETPARENT, 0, 0);
        delete m_attachedLayout;
        m_attachedLayout = nullptr;
    }
    if (m_parent) {
        if (!(m_flags & InBreakChain))
            m_parent->RemoveChild(this);
        m_parent->OnMessageHandler(UIMSG_CHILD_ADDED, AsWParam(this), 0);
    }

    // Broken-away children live in this control's delegate ring, not in its child list; they
    // are detached like the listed ones, or they would keep a pointer to a deleted parent.
    std::vector<CControlUI*> brokenAway = BrokenAwayChildren();
    if (m_delegateNext != this) {
        const bool onlyOneOther = m_delegateNext == m_delegatePrev;
        LeaveBreakChain();
        if ((m_flags & InBreakChain) && onlyOneOther)
            m_flags &= ~InBreakChain;
    }

    // Without a manager only the children that still name this control as parent are told
    // (for the same reason). Inside a walk a child is told later, after this list is gone: it
    // is unlinked first, so it finds nothing to unlink from.
    const bool nested = t_destroying.active;
    std::vector<CControlUI*> told;
    for (CControlUI* child = m_firstChild; child;) {
        CControlUI* next = child->m_nextSibling;
        if (m_manager || child->m_parent == this)
            told.push_back(child);
        if (nested)
            child->m_prevSibling = child->m_nextSibling = nullptr;
        child = next;
    }
    if (nested)
        m_firstChild = m_lastChild = nullptr;
    told.insert(told.end(), brokenAway.begin(), brokenAway.end());
    WalkTree(t_destroying, std::move(told), UIMSG_DESTROY);
    m_firstChild = m_lastChild = nullptr;
    if (m_manager) {
        RegisterWithManager(m_manager, 0);
        StoreLink(m_manager, nullptr);
    }
    StoreLink(m_parent, nullptr);
    m_font = nullptr;
    m_actions.Clear();
}

void CControlUI::NotifyMangerIsDestory()
{
    if (!m_manager)
        return;
    // Inside a walk the children are told later; they stay in this list until then, each
    // leaving it when told.
    std::vector<CControlUI*> told;
    for (CControlUI* child = m_firstChild; child; child = child->m_nextSibling)
        told.push_back(child);
    std::vector<CControlUI*> brokenAway = BrokenAwayChildren();
    told.insert(told.end(), brokenAway.begin(), brokenAway.end());
    WalkTree(t_managerGone, std::move(told), UIMSG_MANAGER_DESTROYED);
    // A parentless control must not stay in a child list: creating it again would link it twice.
    if (m_flags & InBreakChain) {
        LeaveBreakChain();
        m_flags &= ~InBreakChain;
    } else if (m_parent) {
        m_parent->RemoveChild(this);
    }
    NotifyManager(UIMSG_REGISTER_CONTROL, AsWParam(this), 0);
    if (IsShortCutVaild())
        NotifyManager(UIMSG_REGISTER_SHORTCUT, AsWParam(this), 0);
    StoreLink(m_manager, nullptr);
    StoreLink(m_parent, nullptr);
}

void CControlUI::RegisterWithManager(IManageHandler* manager, int add)
{
    manager->OnMessageHandler(UIMSG_REGISTER_CONTROL, AsWParam(this), add);
    if (m_flags & SupportTabKey)
        manager->OnMessageHandler(UIMSG_REGISTER_TABSTOP, AsWParam(this), add);
    if (IsShortCutVaild())
        manager->OnMessageHandler(UIMSG_REGISTER_SHORTCUT, AsWParam(this), add);
}

int CControlUI::NotifyManager(UINT message, WPARAM wparam, LPARAM lparam)
{
    return m_manager ? m_manager->OnMessageHandler(message, wparam, lparam) : 0;
}

// [SECTION] Tree

CControlUI* CControlUI::GetParentOnTopMost()
{
    CControlUI* top = this;
    while (top->m_parent)
        top = top->m_parent;
    return top;
}

void CControlUI::InsertChild(CControlUI* child, CControlUI* after)
{
    if (!child)
        return;
    StoreLink(child->m_parent, this);
    child->m_prevSibling = after;
    child->m_nextSibling = after ? after->m_nextSibling : m_firstChild;
    if (child->m_nextSibling)
        child->m_nextSibling->m_prevSibling = child;
    else
        m_lastChild = child;
    if (after)
        after->m_nextSibling = child;
    else
        m_firstChild = child;
}

int CControlUI::RemoveChild(CControlUI* child)
{
    if (!child || child->m_parent != this)
        return 0;
    // A child that is not in the list (broken away, or removed before) keeps stale sibling
    // pointers; unlinking it again would cut the list.
    const bool listed = child->m_prevSibling ? child->m_prevSibling->m_nextSibling == child : m_firstChild == child;
    if (!listed)
        return 0;
    if (child->m_prevSibling)
        child->m_prevSibling->m_nextSibling = child->m_nextSibling;
    else
        m_firstChild = child->m_nextSibling;
    if (child->m_nextSibling)
        child->m_nextSibling->m_prevSibling = child->m_prevSibling;
    else
        m_lastChild = child->m_prevSibling;
    return 1;
}

void CControlUI::SetParent(CControlUI* parent)
{
    if (parent == m_parent)
        return;
    NotifyManager(UIMSG_REGISTER_CONTROL, AsWParam(this), 0);
    if (m_parent)
        m_parent->RemoveChild(this);
    StoreLink(m_parent, parent);
    if (parent) {
        parent->InsertChild(this, nullptr);
        m_disabledBits = ReturnBitFlag(m_disabledBits, DisabledByParent, parent->IsEnabled());
        m_hiddenBits = ReturnBitFlag(m_hiddenBits, HiddenByParent, parent->IsVisible());
    }
    ClientToHWNDScreen();
    NotifyManager(UIMSG_REGISTER_CONTROL, AsWParam(this), 1);
}

void CControlUI::ChangeParent(CControlUI* control, CControlUI* parent, CControlUI* after)
{
    if (!control || parent == control->m_parent)
        return;
    const RECT old = control->m_rect;
    control->NotifyManager(UIMSG_REGISTER_CONTROL, AsWParam(control), 0);
    if (control->m_parent)
        control->m_parent->RemoveChild(control);
    StoreLink(control->m_parent, parent);
    control->NotifyManager(UIMSG_REGISTER_CONTROL, AsWParam(control), 1);
    if (parent) {
        parent->InsertChild(control, after);
        control->MoveControl(old.left - parent->m_rect.left, old.top - parent->m_rect.top, control->m_width,
                             control->m_height, 1);
    }
}

void CControlUI::ChangeManager(IManageHandler* manager)
{
    if (!manager || manager == m_manager)
        return;
    if (m_manager)
        RegisterWithManager(m_manager, 0);
    StoreLink(m_manager, manager);
    RegisterWithManager(manager, 1);
}

void CControlUI::BreakAwayUITree()
{
    if (!m_parent)
        return;
    NotifyManager(UIMSG_REGISTER_CONTROL, AsWParam(this), 0);
    m_parent->RemoveChild(this);
    m_nextSibling = m_prevSibling = nullptr;
    LeaveBreakChain();
    InsertBreakChain(m_parent, m_parent->m_delegateNext);
    m_flags |= InBreakChain;
    m_hiddenBits &= ~HiddenByParent;
    m_disabledBits &= ~DisabledByParent;
}

void CControlUI::InsertBreakChain(CControlUI* prev, CControlUI* next)
{
    m_delegatePrev = prev;
    m_delegateNext = next;
    prev->m_delegateNext = this;
    next->m_delegatePrev = this;
}

void CControlUI::DeleteBreakChain(CControlUI* prev, CControlUI* next)
{
    prev->m_delegateNext = next;
    next->m_delegatePrev = prev;
}

void CControlUI::InsertGCChain(CControlUI* prev, CControlUI* next)
{
    m_gcPrev = prev;
    m_gcNext = next;
    prev->m_gcNext = this;
    next->m_gcPrev = this;
}

void CControlUI::DeleteGCChain(CControlUI* prev, CControlUI* next)
{
    prev->m_gcNext = next;
    next->m_gcPrev = prev;
}

void CControlUI::LeaveBreakChain()
{
    if (m_delegateNext == this)
        return;
    DeleteBreakChain(m_delegatePrev, m_delegateNext);
    m_delegatePrev = m_delegateNext = this;
}

std::vector<CControlUI*> CControlUI::BrokenAwayChildren()
{
    std::vector<CControlUI*> children;
    for (CControlUI* member = m_delegateNext; member != this; member = member->m_delegateNext)
        if (member->m_parent == this)
            children.push_back(member);
    return children;
}

int CControlUI::BringTopMost() { return NotifyManager(UIMSG_ZORDER, 0, AsLParam(this)); }

int CControlUI::BringBottomMost() { return NotifyManager(UIMSG_ZORDER, 1, AsLParam(this)); }

CControlUI* CControlUI::Clone()
{
    CControlUI* copy = static_cast<CControlUI*>(CreateObjectThis());
    if (!copy)
        return nullptr;
    copy->Create(m_manager, nullptr, nullptr, 0, m_rect, m_parent, m_id);
    copy->CloneAttribute(this);
    // From the last child to the first: each copy goes to the front, so the copies stand in the
    // order of the originals.
    for (CControlUI* child = m_lastChild; child; child = child->m_prevSibling)
        if (CControlUI* childCopy = child->Clone())
            childCopy->SetParent(copy);
    // Broken-away children are cloned as well and broken away from the copy.
    for (CControlUI* child : BrokenAwayChildren()) {
        if (CControlUI* childCopy = child->Clone()) {
            childCopy->SetParent(copy);
            childCopy->BreakAwayUITree();
        }
    }
    return copy;
}

void CControlUI::CloneAttribute(CControlUI* source)
{
    if (!source || source == this)
        return;
    m_x = source->m_x;
    m_y = source->m_y;
    m_width = source->m_width;
    m_height = source->m_height;
    m_viewOrigin = source->m_viewOrigin;
    m_rect = source->m_rect;
    m_backColors = source->m_backColors;
    m_frontColors = source->m_frontColors;
    m_textColors = source->m_textColors;
    m_borderColors = source->m_borderColors;
    m_font = source->m_font;
    m_cursor = source->m_cursor;
    m_id = source->m_id;
    m_text = source->m_text;
    m_name = source->m_name;
    if (source->m_extras || m_extras) {
        const ControlExtras& from = source->ReadExtras();
        ControlExtras& to = Extras();
        to.clipZoomRect = from.clipZoomRect;
        to.notes = from.notes;
        to.tooltip = from.tooltip;
        to.popTip = from.popTip;
        to.popPlacement = from.popPlacement;
        to.skinStyle = from.skinStyle;
        // Slots watch one control: a copy's list would tell them of the copy's death, and write
        // into slots their owners freed after leaving the source's list.
    }
    StoreLink(m_manager, source->m_manager);
    m_eventHandler = source->m_eventHandler;
    m_actions = source->m_actions;
    m_shortcutCode = source->m_shortcutCode;
    m_shortcutKey = source->m_shortcutKey;
    // Whether the copy sits in a delegate ring is its own state: a copied InBreakChain would keep
    // a listed copy in its parent's list after it is deleted.
    m_flags = (source->m_flags & ~uint64_t(InBreakChain)) | (m_flags & InBreakChain);
    m_backShow = source->m_backShow;
    m_borderShow = source->m_borderShow;
    m_opacity = source->m_opacity;
    m_edgeState = source->m_edgeState;
    m_hiddenBits = source->m_hiddenBits;
    m_disabledBits = source->m_disabledBits;
    if (ILayout* item = source->m_attachedLayout) {
        int width = 0, height = 0;
        SizeMode widthMode = SizeMode_Fill, heightMode = SizeMode_Fill;
        item->GetLayoutInfo(width, height, widthMode, heightMode);
        SetLauoutInfo(item->GetParentLayout(), width, height, widthMode, heightMode);
    }
    m_shadows.ClearShadow();
    m_shadows.CloneFrom(&source->m_shadows);
}

// [SECTION] Finding

CControlUI* CControlUI::FindControlByName(const char* name, int deep)
{
    if (!name)
        return nullptr;
    for (CControlUI* child = m_lastChild; child; child = child->m_prevSibling) {
        if (child->m_name.compare_no_case(name) == 0)
            return child;
        if (deep)
            if (CControlUI* found = child->FindControlByName(name, deep))
                return found;
    }
    CControlUI* tip = GetPopTipUI();
    return tip ? tip->FindControlByName(name, deep) : nullptr;
}

int CControlUI::FindAllControl(std::vector<CControlUI*>& out, int deep)
{
    for (CControlUI* child = m_lastChild; child; child = child->m_prevSibling) {
        out.push_back(child);
        if (deep)
            child->FindAllControl(out, deep);
    }
    return int(out.size());
}

int CControlUI::FindAllControlByName(std::vector<CControlUI*>& out, const char* name, int deep)
{
    if (!name)
        return 0;
    for (CControlUI* child = m_lastChild; child; child = child->m_prevSibling) {
        if (child->m_name.compare_no_case(name) == 0)
            out.push_back(child);
        else if (deep)
            child->FindAllControlByName(out, name, deep);
    }
    return int(out.size());
}

int CControlUI::FindChildControlByHandler(std::vector<CControlUI*>& out, IEventHandler* handler)
{
    for (CControlUI* child = m_lastChild; child; child = child->m_prevSibling)
        if (child->m_eventHandler == handler)
            out.push_back(child);
    return int(out.size());
}

CControlUI* CControlUI::NextFocusControl(int backwards)
{
    for (CControlUI* c = backwards ? m_gcPrev : m_gcNext; c != this; c = backwards ? c->m_gcPrev : c->m_gcNext)
        if (c->m_manager && c->IsVisible() && c->IsEnabled() && (c->m_flags & TabStop))
            return c;
    return this;
}

CControlUI* CControlUI::FindTabFocusControl(int backwards)
{
    for (CControlUI* c = backwards ? m_gcPrev : m_gcNext; c != this; c = backwards ? c->m_gcPrev : c->m_gcNext)
        if ((c->m_flags & (SupportTabKey | DelegateChild)) == SupportTabKey && c->IsVisible() && c->IsEnabled())
            return c;
    return nullptr;
}

// [SECTION] Texts, names and plain accessors

void CControlUI::SetVarNameA(const char* name)
{
    if (name)
        m_name = name;
}

void CControlUI::SetVarNameW(const char16_t* name)
{
    if (name)
        m_name = name;
}

TnStringA CControlUI::GetControlText() { return m_text; }

void CControlUI::GetControlValueText(BasicStringBufferA& out) { out.init(GetControlText().c_str()); }

void CControlUI::SetControlValueText(const TnStringA& text)
{
    if (m_text != text)
        m_text = text;
}

void CControlUI::SetControlText(TnStringA text, int refresh)
{
    m_text = text;
    m_flags |= TextChangedState;
    OnMessageHandler(UIMSG_TEXT_CHANGED, 0, 0);
    UpdateAdaptLayout();
    if (refresh)
        Refresh(0);
}

void CControlUI::SetControlTextByNumber(double value, int digits, int trimZeros)
{
    TnStringA text;
    text.format("%.*f", digits, value);
    if (trimZeros)
        text.remove_float_last_zero();
    if (text != m_text)
        m_text = text;
}

double CControlUI::GetControlTextNumber() const { return m_text.tofloat(true); }

void CControlUI::SetToolTipText(const char* text)
{
    if (!text) {
        if (m_extras)
            m_extras->tooltip.empty();
    } else if (ReadExtras().tooltip != text) {
        Extras().tooltip = text;
    }
}

void CControlUI::GetSkinStyle(TnStringShortA64& out) const
{
    const TnStringA& style = ReadExtras().skinStyle;
    if (!style.is_empty())
        out.init(style.c_str());
    else if (!m_name.is_empty())
        out.init(m_name.c_str());
    else
        out.init(GetObjectClassName());
}

void CControlUI::SetFont(GFont* font)
{
    if (font == m_font)
        return;
    m_font = font;
    m_flags |= FontChangedState;
    OnMessageHandler(UIMSG_FONT_CHANGED, AsWParam(font), 0);
}

}  // namespace TNC

TNC::CControlUI* CreateControl(const char* className, TNC::IManageHandler* manager, const char* name,
                               const char* text, TNC::CControlUI* parent, const RECT* rect, int id,
                               unsigned long style)
{
    TNC::CControlUI* control = CreateRuntimeObject<TNC::CControlUI>(className);
    if (!control) {
        TNC::DebugLoger(__FILE__, 92, "TNC::CreateControl", true)
            .printA("create class [%s] failed. class name may be misspelled!", className ? className : "");
        return nullptr;
    }
    control->Create(manager, name, text, style, rect ? *rect : RECT{0, 0, 0, 0}, parent, unsigned(id));
    return control;
}

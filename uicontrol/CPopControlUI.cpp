/*
 * Runs a panel as a modal loop and closes it on a time-out or an outside click. DoModal gives each
 * run a number, makes it the current run in m_modalRun and arms a one-shot timer whose tick posts
 * closeFromTimeOut with that number to the UI thread. The close reaches the manager only while the
 * number still matches, so an older timer does not close a nested or later loop. When the loop
 * returns, the outer run number is restored and the panel is hidden, unless a deletion is pending.
 */
#include "uicontrol/CPopControlUI.h"

#include "framework/FrameworkHooks.h"
#include "framework/IManageHandler.h"
#include "framework/IdleDeletion.h"
#include "framework/UIMessage.h"
#include "graphics/ISurface.h"
#include "uicontrol/ControlLinks.h"

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CPopControlUI)

namespace {
constexpr int kNoTimeOutUpTo = 200;  // ms
}

CPopControlUI::CPopControlUI() { SetBkShowTiming(ShowModel_Never); }

CPopControlUI::~CPopControlUI()
{
    // The timer is stopped before CancelUITasks clears this panel's queued tasks, so a tick cannot
    // queue a close after that clearing.
    m_timeOut.KillTimer();
    if (m_manager)
        m_manager->CancelUITasks(this);
    // Sends the layout box a set-parent message with no parent, detaching it before the panel goes
    // away.
    m_layout.OnLayoutMessageProc(UIMSG_LAYOUT_SETPARENT, 0, 0);
}

unsigned CPopControlUI::DoModal(int ms)
{
    // A panel already waiting for deletion is not shown; 2 is the same result a time-out or
    // outside-click close gives.
    if (m_flags & DeletePending)
        return 2;
    // Held for the whole call, so a deletion asked for during the loop waits until DoModal
    // returns; the DeletePending check below relies on this.
    UIRun run(this);
    OnControlSize();
    ShowControl(true, true);
    // Run numbers skip 0, which IsInModal and closeFromTimeOut read as no loop; when the counter
    // wraps to 0 it is raised once more, to 1.
    const unsigned number = ++m_runCounter ? m_runCounter : ++m_runCounter;
    // Saved so that a nested DoModal on the same panel hands the current number back to the outer
    // loop when it ends.
    const unsigned outer = m_modalRun;
    m_modalRun = number;
    // Each loop's close is queued, even while an outer loop's waits (it names another run).
    if (ms > kNoTimeOutUpTo && m_manager)
        m_timeOut.SetTimer(
            [this, number] { PostTickFromTimer(m_manager, this, nullptr, [this, number] { closeFromTimeOut(number); }); },
            0, uint32_t(ms), 1);
    int result = 0;
    // Blocks until the manager's modal loop ends; whatever closes the loop writes its result
    // through this pointer.
    NotifyManager(UIMSG_MODAL_LOOP, AsWParam(this), AsLParam(&result));
    // The time-out belongs to this loop only: cancelled (a running tick finishes first), and a
    // close it already handed over finds another run number.
    m_timeOut.KillTimer();
    m_modalRun = outer;
    // A panel deleted during the loop is not hidden or refreshed.
    if (m_flags & DeletePending)
        return unsigned(result);
    ShowControl(false, true);
    Refresh(0);
    return unsigned(result);
}

void CPopControlUI::closeFromTimeOut(unsigned run)
{
    // A tick from a loop that has already returned carries an old number and does nothing.
    if (run == m_modalRun && m_manager)
        m_manager->OnMessageHandler(UIMSG_CLOSE, 2, 0);
}

void CPopControlUI::LoadUI(const char* file)
{
    if (m_manager && file)
        LoadLayoutFileWithBuilder(file, m_manager, this, &m_layout);
}

void CPopControlUI::CenterPosition()
{
    RECT client{0, 0, 0, 0};
    NotifyManager(UIMSG_GET_CLIENTRECT, 0, AsLParam(&client));
    const int w = m_width, h = m_height;
    // Halving the sums centres the panel: client (0,0,800,600) and a 200x100 panel give (300,250).
    MoveControl((client.left + client.right - w) >> 1, (client.top + client.bottom - h) >> 1, w, h, 1);
}

void CPopControlUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    if (name.compare_no_case("selfclose") == 0)
        m_selfClose = value.compare_no_case("true") == 0;
    CControlUI::ShellAttribute(name, value);
}

void CPopControlUI::OnControlSize()
{
    CControlUI::OnControlSize();
    m_layout.Layout(0, 0, m_width, m_height, 0);  // children stand relative to the panel
}

int CPopControlUI::OnLButtonUp(WPARAM, LPARAM lparam)
{
    // Low 16 bits are x and the next 16 are y, each masked to 0..65535.
    const POINT point{LONG(lparam & 0xFFFF), LONG((lparam >> 16) & 0xFFFF)};
    // The close is posted rather than sent, so the message in hand finishes first.
    if (m_selfClose && m_manager && !HitTest(point))
        m_manager->PostMsg(UIMSG_CLOSE, 2, 0);
    return 1;
}

int CPopControlUI::DoPaint(ISurface* surface, RECT*)
{
    if (!surface)
        return 0;
    surface->FillRect(m_rect, GColor(IsEnabled() ? m_backColors.normal : m_backColors.disable));
    return 1;
}

int CPopControlUI::OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam)
{
    // wparam points to an int that the panel sets to 1 to claim modality.
    if (message == UIMSG_QUERY_MODAL && wparam)
        *reinterpret_cast<int*>(wparam) = 1;
    return CControlUI::OnMessageHandler(message, wparam, lparam);
}

}  // namespace TNC

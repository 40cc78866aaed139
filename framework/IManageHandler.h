// What a control, a layout or a platform adapter sees of the UI manager that hosts it.
#pragma once

#include "framework/EventInterfaces.h"

#include <functional>
#include <utility>

namespace TNC {

class ILayout;

// Manager flags: set by the XML UI builder while it parses a layout file into the manager.
constexpr unsigned ManagerLoading = 0x1;

class IManageHandler : public IEventHandler {
public:
    // The root layout: a vertical box laid out to the client area.
    virtual ILayout* LayoutBox() = 0;
    virtual double GetFPS() = 0;
    // The docking hook that sees mouse messages before the manager; borrowed.
    virtual void SetDockHandler(IDockHandler* handler) = 0;
    virtual void SetPaintOptions(unsigned options) = 0;
    // Bit 0 (the default): keep one persistent memory device context sized to the client area.
    virtual unsigned GetPaintOptions() = 0;
    virtual void ClientPointToScreen(POINT* point) = 0;
    virtual void ScreenPointToClient(POINT* point) = 0;
    // Null means the whole client area; an empty rectangle is ignored.
    virtual void NeedUpdate(RECT* rect, int erase) = 0;
    virtual int IsWindowFullMax() = 0;
    virtual int SendMsg(UINT message, WPARAM wparam, LPARAM lparam) = 0;
    // May be called from any thread; non-zero on success.
    virtual int PostMsg(UINT message, WPARAM wparam, LPARAM lparam) = 0;
    virtual int ToFocusHandler(UINT message, WPARAM wparam, LPARAM lparam) = 0;
    virtual int ToHotHandler(UINT message, WPARAM wparam, LPARAM lparam) = 0;
    // op 0 sets the bits, 1 clears them, any other op changes nothing.
    virtual void ModifyManagerFlags(unsigned bits, unsigned op) = 0;
    virtual unsigned IsHasManagerFlags(unsigned bits) = 0;
    virtual unsigned GetManagerFlags() = 0;
    // The adapter's client size; (0, 0) without an adapter.
    virtual SIZE GetManagerWndSize() = 0;
    // Hands work to the UI thread from any thread (timer callbacks change the tree only this
    // way): the task runs when the window delivers the wake-up the manager posts. 0 when it
    // cannot be posted. owner names the tasks CancelUITasks drops; an owner going away calls
    // it on the UI thread first. Managers without a window run nothing.
    virtual int PostUITask(const void* owner, std::function<void()> task)
    {
        (void)owner;
        (void)task;
        return 0;
    }
    // PostUITask for one repeating tick (tick names it, as a timer of the owner): while a task of
    // that tick still waits, another is not queued (1 all the same), so a busy UI thread finds
    // at most one task a tick however long it stays busy.
    virtual int PostUITick(const void* owner, const void* tick, std::function<void()> task)
    {
        (void)tick;
        return PostUITask(owner, std::move(task));
    }
    virtual void CancelUITasks(const void* owner) { (void)owner; }
};

}  // namespace TNC

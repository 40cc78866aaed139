// A headless window adapter for framework tests: records every call, answers window questions
// from plain fields, and delivers posted messages the way the window procedure would.
#pragma once

#include "framework/IAdapterPlatform.h"
#include "framework/IManageHandler.h"
#include "framework/UIMessage.h"

#include <deque>
#include <string>
#include <vector>

class FakePlatformAdapter : public TNC::IAdapterPlatform {
public:
    // One recorded call: op and the three message arguments come from Record, while rect and
    // nullRect are filled in afterwards only by the members that take a rectangle.
    struct Call {
        std::string op;  // the member's name
        UINT message = 0;
        WPARAM wparam = 0;
        LPARAM lparam = 0;
        RECT rect{0, 0, 0, 0};  // InvalidateRect, OnRender, MoveWindow (x, y, width, height)
        bool nullRect = false;
    };

    // The window, in screen coordinates; the client area is the whole window.
    RECT windowRect{100, 50, 740, 530};
    POINT cursor{0, 0};
    // IsZoomed reports nonzero when this is set or when the last ShowWindow command was
    // SW_UI_FULLSCREEN.
    int zoomed = 0;
    // ShowWindow overwrites this from its command, so after ShowWindow(0) it reads 0.
    int visible = 1;
    int enabled = 1;
    // Returned by MessageLoop, and written through lparam for UIMSG_MODAL_LOOP.
    unsigned modalResult = 0;
    int sendResult = 0;
    std::vector<Call> calls;
    // Copies of the PostMessageA calls still waiting for PumpPosted.
    std::deque<Call> posted;

    // Each message is recorded before dispatch; the listed queries answer from the fields and
    // return 1 even when lparam is null, and every other message goes to the base class.
    int OnPlatformHandler(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        Record("OnPlatformHandler", message, wparam, lparam);
        switch (message) {
        // With the default windowRect {100, 50, 740, 530} this writes {0, 0, 640, 480}.
        case TNC::UIMSG_GET_CLIENTRECT:
            if (lparam)
                GetClientRect(reinterpret_cast<RECT*>(lparam));
            return 1;
        case TNC::UIMSG_GET_WINDOWRECT:
            if (lparam)
                *reinterpret_cast<RECT*>(lparam) = windowRect;
            return 1;
        case TNC::UIMSG_IS_ZOOMED:
            return IsZoomed();
        case TNC::UIMSG_IS_VISIBLE:
            return visible;
        // MessageLoop records itself too, so this message leaves two entries, OnPlatformHandler
        // then MessageLoop.
        case TNC::UIMSG_MODAL_LOOP:
            if (lparam)
                *reinterpret_cast<int*>(lparam) = static_cast<int>(MessageLoop());
            return 1;
        default:
            return IAdapterPlatform::OnPlatformHandler(message, wparam, lparam);
        }
    }
    unsigned MessageLoop() override
    {
        Record("MessageLoop");
        return modalResult;
    }
    int IsZoomed() override { return zoomed || m_lastShowCommand == TNC::SW_UI_FULLSCREEN; }
    int IsWindowVisible() override { return visible; }
    int SendMessageA(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        Record("SendMessageA", message, wparam, lparam);
        return sendResult;
    }
    int PostMessageA(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        Record("PostMessageA", message, wparam, lparam);
        // Queues a copy of the entry Record just pushed, so the call shows both in calls and in
        // posted.
        posted.push_back(calls.back());
        return 1;
    }
    void GetClientRect(RECT* rect) override
    {
        if (rect)
            *rect = RECT{0, 0, windowRect.right - windowRect.left, windowRect.bottom - windowRect.top};
    }
    void GetWindowRect(RECT* rect) override
    {
        if (rect)
            *rect = windowRect;
    }
    void SetActiveWindow() override { Record("SetActiveWindow"); }
    void EnableWindow(int enable) override
    {
        Record("EnableWindow", 0, static_cast<WPARAM>(enable));
        enabled = enable;
    }
    void ShowWindow(unsigned command) override
    {
        Record("ShowWindow", 0, command);
        m_lastShowCommand = command;
        // Any nonzero command counts as showing the window.
        visible = command != 0;  // SW_HIDE
    }
    void MoveWindow(int x, int y, int width, int height, int repaint) override
    {
        Record("MoveWindow", 0, static_cast<WPARAM>(repaint));
        // The recorded rect keeps width and height in right and bottom, while windowRect turns
        // them into edges: (10, 20, 300, 200) gives {10, 20, 310, 220}.
        calls.back().rect = RECT{x, y, width, height};
        windowRect = RECT{x, y, x + width, y + height};
    }
    void InvalidateRect(RECT* rect, int erase) override
    {
        Record("InvalidateRect", 0, static_cast<WPARAM>(erase));
        // nullRect lets a test tell a whole-window invalidation apart from an empty rectangle.
        calls.back().nullRect = rect == nullptr;
        if (rect)
            calls.back().rect = *rect;
    }
    void ClientPointToScreen(POINT* point) override
    {
        // The client area is the whole window, so converting is only an offset: client (10, 20)
        // becomes screen (110, 70) with the default windowRect; point must not be null.
        point->x += windowRect.left;
        point->y += windowRect.top;
    }
    void ScreenPointToClient(POINT* point) override
    {
        point->x -= windowRect.left;
        point->y -= windowRect.top;
    }
    void GetCursorGloablPos(POINT* point) override { *point = cursor; }
    int AnimateWindow(DWORD time, DWORD flags) override
    {
        Record("AnimateWindow", 0, time, flags);
        return 1;
    }
    void OnRender(RECT& rect) override
    {
        Record("OnRender");
        calls.back().rect = rect;
    }

    // Delivers the posted messages as the window procedure does: the manager sees each first
    // (its answer ignored), then the focus chain and, when that leaves it, the hot control.
    // Messages posted while pumping are delivered too.
    void PumpPosted()
    {
        // Emptiness is checked again on each pass, so messages posted during delivery are handled
        // in the same call; the front is copied because pop_front destroys it.
        while (!posted.empty()) {
            Call call = posted.front();
            posted.pop_front();
            TNC::IManageHandler* manager = ManageHandler();
            // Without a manager the message is dropped, not kept for later.
            if (!manager)
                continue;
            manager->OnMessageHandler(call.message, call.wparam, call.lparam);
            // The hot control is tried only when the focus chain returns zero.
            if (!manager->ToFocusHandler(call.message, call.wparam, call.lparam))
                manager->ToHotHandler(call.message, call.wparam, call.lparam);
        }
    }

    // The calls of one member, in order.
    std::vector<Call> CallsOf(const std::string& op) const
    {
        std::vector<Call> found;
        for (const Call& call : calls)
            if (call.op == op)
                found.push_back(call);
        return found;
    }

private:
    // Members that add a rectangle patch calls.back() right after this, so nothing may be recorded
    // in between.
    void Record(const char* op, UINT message = 0, WPARAM wparam = 0, LPARAM lparam = 0)
    {
        Call call;
        call.op = op;
        call.message = message;
        call.wparam = wparam;
        call.lparam = lparam;
        calls.push_back(call);
    }
};

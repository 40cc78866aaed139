// A fixture whose windows record every message their procedure receives.
#pragma once

#include "win32/Win32.h"
#include "win32/WinTestInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

// One entry for each call of Record; the handle is kept as it was at the call, so it may name a
// window that has since been destroyed.
struct RecordedMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class WindowRecorder : public ::testing::Test {
public:
    // The function-local static is one log for every window and test in the process, which is why
    // both SetUp and TearDown clear it.
    static std::vector<RecordedMessage>& Log()
    {
        static std::vector<RecordedMessage> log;
        return log;
    }

    static LRESULT Record(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // The entry is appended before default handling, so any message DefWindowProcA sends while
        // handling this one is logged after it.
        Log().push_back(RecordedMessage{window, message, wParam, lParam});
        return DefWindowProcA(window, message, wParam, lParam);
    }

    // A class registered by an earlier test stays as it was.
    static void RegisterClass(const char* name, WNDPROC procedure, UINT style = 0, HCURSOR cursor = nullptr)
    {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof(wc);
        wc.style = style;
        wc.lpfnWndProc = procedure;
        wc.hCursor = cursor;
        wc.lpszClassName = name;
        RegisterClassExA(&wc);
    }

protected:
    void SetUp() override
    {
        RegisterClass("Recorder", &WindowRecorder::Record);
        RegisterClass("RecorderDbl", &WindowRecorder::Record, CS_DBLCLKS);
        Win32Test::ResetInput();
        Win32Test::SetFakeClock(10000);
        // Cleared last, so each test starts with an empty log whatever the set-up steps produced.
        Log().clear();
    }

    void TearDown() override
    {
        // Only windows that still exist are destroyed, since a test may already have destroyed
        // some of its own.
        for (HWND w : created_)
            if (IsWindow(w))
                DestroyWindow(w);
        Win32Test::PumpMessages();
        MSG msg;
        // The queue is drained so that nothing posted by this test, including during the
        // destruction above, reaches the next one.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        Win32Test::ResetInput();
        Win32Test::UseRealClock();
        Log().clear();
    }

    HWND Make(int x, int y, int w, int h, DWORD style = WS_POPUP | WS_VISIBLE, HWND parent = nullptr,
              DWORD exStyle = 0, const char* className = "Recorder")
    {
        HWND window = CreateWindowExA(exStyle, className, "", style, x, y, w, h, parent, nullptr, nullptr, nullptr);
        // A failed creation is recorded too, as null; IsWindow skips it in TearDown.
        created_.push_back(window);
        return window;
    }

    // The messages of the log that are in the list, in order, with the window each went to.
    static std::vector<std::pair<HWND, UINT>> Picked(std::initializer_list<UINT> interesting)
    {
        std::vector<std::pair<HWND, UINT>> picked;
        for (const RecordedMessage& m : Log())
            if (std::find(interesting.begin(), interesting.end(), m.message) != interesting.end())
                picked.emplace_back(m.window, m.message);
        return picked;
    }

    static const RecordedMessage* Last(UINT message)
    {
        // Searching from the end gives the latest such message; the pointer holds only until the
        // log grows or is cleared, since the vector may move its storage.
        for (auto it = Log().rbegin(); it != Log().rend(); ++it)
            if (it->message == message)
                return &*it;
        return nullptr;
    }

    std::vector<HWND> created_;
};

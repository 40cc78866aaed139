// A window without a display for the benches: a client area of a fixed size that keeps the
// union of what its manager invalidates, so a row can repaint just that.
#pragma once

#include "framework/IAdapterPlatform.h"

#include <algorithm>

// The kept area in `invalid` holds over calls, so whoever reads it has to empty it again before
// the next row. Otherwise the area keeps growing across rows.
class BenchAdapter : public TNC::IAdapterPlatform {
public:
    BenchAdapter(int width, int height) : m_width(width), m_height(height) {}

    // An empty or inverted value means nothing is kept yet, so the next InvalidateRect call
    // replaces it instead of widening it.
    RECT invalid{0, 0, 0, 0};
    unsigned MessageLoop() override { return 0; }
    int IsZoomed() override { return 0; }
    int IsWindowVisible() override { return 1; }
    int SendMessageA(UINT, WPARAM, LPARAM) override { return 0; }
    int PostMessageA(UINT, WPARAM, LPARAM) override { return 1; }
    // Client and window rectangles are the same: the fixed size at the origin.
    void GetClientRect(RECT* rect) override { *rect = RECT{0, 0, m_width, m_height}; }
    void GetWindowRect(RECT* rect) override { *rect = RECT{0, 0, m_width, m_height}; }
    void SetActiveWindow() override {}
    void EnableWindow(int) override {}
    void ShowWindow(unsigned) override {}
    void MoveWindow(int, int, int, int, int) override {}
    void InvalidateRect(RECT* rect, int) override
    {
        // A null rectangle stands for the whole client area, for example {0, 0, 800, 600} for an
        // 800 x 600 adapter.
        const RECT add = rect ? *rect : RECT{0, 0, m_width, m_height};
        if (invalid.right <= invalid.left || invalid.bottom <= invalid.top) {
            invalid = add;
            return;
        }
        // Example: kept {10, 10, 50, 50} plus {40, 0, 100, 20} gives {10, 0, 100, 50}.
        invalid = RECT{std::min(invalid.left, add.left), std::min(invalid.top, add.top),
                       std::max(invalid.right, add.right), std::max(invalid.bottom, add.bottom)};
    }
    void ClientPointToScreen(POINT*) override {}
    void ScreenPointToClient(POINT*) override {}
    void GetCursorGloablPos(POINT* point) override { *point = POINT{0, 0}; }
    int AnimateWindow(DWORD, DWORD) override { return 1; }
    void OnRender(RECT&) override {}

private:
    LONG m_width, m_height;
};

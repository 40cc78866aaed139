// A manager that answers every question with zero or null: a base for tests that need an
// IManageHandler and override only what they look at.
#pragma once

#include "framework/IManageHandler.h"

class StubManageHandler : public TNC::IManageHandler {
public:
    TNC::ILayout* LayoutBox() override { return nullptr; }
    double GetFPS() override { return 0; }
    void SetDockHandler(TNC::IDockHandler*) override {}
    void SetPaintOptions(unsigned) override {}
    unsigned GetPaintOptions() override { return 1; }
    void ClientPointToScreen(POINT*) override {}
    void ScreenPointToClient(POINT*) override {}
    void NeedUpdate(RECT*, int) override {}
    int IsWindowFullMax() override { return 0; }
    int SendMsg(UINT, WPARAM, LPARAM) override { return 0; }
    int PostMsg(UINT, WPARAM, LPARAM) override { return 0; }
    int ToFocusHandler(UINT, WPARAM, LPARAM) override { return 0; }
    int ToHotHandler(UINT, WPARAM, LPARAM) override { return 0; }
    void ModifyManagerFlags(unsigned, unsigned) override {}
    unsigned IsHasManagerFlags(unsigned) override { return 0; }
    unsigned GetManagerFlags() override { return 0; }
    SIZE GetManagerWndSize() override { return SIZE{0, 0}; }
};

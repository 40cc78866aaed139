#include "framework/IAdapterPlatform.h"
#include "framework/UIMessage.h"

#include "support/FakePlatformAdapter.h"

#include <gtest/gtest.h>

using namespace TNC;

namespace {

// The interface's own answers, with every pure operation stubbed.
class BareAdapter : public FakePlatformAdapter {
public:
    int OnPlatformHandler(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        return IAdapterPlatform::OnPlatformHandler(message, wparam, lparam);
    }
};

class NullManager : public IManageHandler {
public:
    ILayout* LayoutBox() override { return nullptr; }
    double GetFPS() override { return 0; }
    void SetDockHandler(IDockHandler*) override {}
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

}  // namespace

TEST(IAdapterPlatform, OnlyManagerDestroyedIsHandledByTheInterface)
{
    BareAdapter adapter;
    NullManager manager;
    EXPECT_EQ(adapter.ManageHandler(), nullptr);
    EXPECT_EQ(adapter.LastShowCommand(), 0u);
    adapter.SetManageHandler(&manager);
    for (UINT message : {UIMSG_PAINT, UIMSG_GET_CLIENTRECT, UIMSG_SYSTEM_QUIT, UIMSG_LAST + 1, UINT(0)}) {
        SCOPED_TRACE(message);
        EXPECT_EQ(adapter.OnPlatformHandler(message, 0, 0), 0);
        EXPECT_EQ(adapter.ManageHandler(), &manager);
    }
    EXPECT_EQ(adapter.OnPlatformHandler(UIMSG_MANAGER_DESTROYED, 0, 0), 1);
    EXPECT_EQ(adapter.ManageHandler(), nullptr);
    EXPECT_EQ(adapter.OnPlatformHandler(UIMSG_MANAGER_DESTROYED, 0, 0), 1);  // already null

    // Copies carry both fields.
    adapter.SetManageHandler(&manager);
    adapter.ShowWindow(SW_UI_FULLSCREEN);
    BareAdapter copy = adapter;
    EXPECT_EQ(copy.ManageHandler(), &manager);
    EXPECT_EQ(copy.LastShowCommand(), SW_UI_FULLSCREEN);
}

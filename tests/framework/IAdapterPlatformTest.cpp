/*
 * Checks the base IAdapterPlatform::OnPlatformHandler, which BareAdapter calls directly past the
 * fake's override. Each message tried other than UIMSG_MANAGER_DESTROYED answers 0 and keeps the
 * handler. That message answers 1 and clears the handler, even when it is already null. Copying an
 * adapter keeps both its handler and its last show command.
 */
#include "framework/IAdapterPlatform.h"
#include "framework/UIMessage.h"

#include "support/FakePlatformAdapter.h"
#include "support/StubManageHandler.h"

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

}  // namespace

TEST(IAdapterPlatform, OnlyManagerDestroyedIsHandledByTheInterface)
{
    BareAdapter adapter;
    StubManageHandler manager;
    EXPECT_EQ(adapter.ManageHandler(), nullptr);
    EXPECT_EQ(adapter.LastShowCommand(), 0u);
    adapter.SetManageHandler(&manager);
    // The list includes a value past UIMSG_LAST and zero, so the check also covers messages
    // outside the defined range.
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

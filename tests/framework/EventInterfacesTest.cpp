/*
 * Checks that FourCode compares all four bytes of the commit codes. It also checks the do-nothing
 * answers of the event, dock-overlay and control interfaces. Finally it checks that
 * CManagerHandler::BindUI reports UIMSG_UI_LOADED to its host while no UI manager is set.
 */
#include "framework/CManagerHandler.h"
#include "framework/EventInterfaces.h"
#include "framework/IControlUI.h"
#include "framework/UIMessage.h"

#include <gtest/gtest.h>

#include <vector>

using namespace TNC;

TEST(FourCode, CodesCompareAllFourBytes)
{
    EXPECT_EQ(COMMIT_TEXT.code, 0x00727473u);  // 's' in the lowest byte
    EXPECT_EQ(COMMIT_ITEM.chars[3], 's');
    EXPECT_EQ(COMMIT_CANCEL.code, 0u);
    // A "str" whose fourth byte is set is another code: a receiver of texts refuses it.
    FourCode badTag('s', 't', 'r', 'x');
    EXPECT_NE(badTag, COMMIT_TEXT);
    EXPECT_NE(COMMIT_ITEM, COMMIT_TEXT);
    // Equality with COMMIT_CLEAR depends on the default constructor leaving the unset fourth byte
    // as COMMIT_CLEAR has it.
    FourCode fromBytes;
    fromBytes.chars[0] = 'c';
    fromBytes.chars[1] = 'l';
    fromBytes.chars[2] = 'r';
    EXPECT_EQ(fromBytes, COMMIT_CLEAR);
}

TEST(EventInterfaces, DefaultsAnswerNotHandled)
{
    IEventHandler handler;
    EXPECT_EQ(handler.OnMessageHandler(UIMSG_BUTTONDOWN, 0, 0), 0);
    IDockOverlayHandler overlay;
    EXPECT_EQ(overlay.DockManager(), nullptr);
    IDockHandler dock;
    // The overlay stores the pointer and hands it back unchanged, yet still answers 0 to a dock
    // message.
    overlay.SetDockManager(&dock);
    EXPECT_EQ(overlay.DockManager(), &dock);
    EXPECT_EQ(overlay.OnMessageHandler(UIMSG_DOCK_SIDE, 3, 0), 0);

    // A default control face is all zero and takes no part in layout.
    IControlUI control;
    RECT position = control.GetPosition();
    // ORing the four fields is zero only if every one of them is zero.
    EXPECT_EQ(position.left | position.top | position.right | position.bottom, 0);
    EXPECT_FALSE(control.IsVisibleLayout());
    EXPECT_EQ(control.LayoutAdaptWidth(30), 0);
    EXPECT_EQ(control.OnMessageHandler(UIMSG_SIZE, 0, 0), 0);
}

TEST(CManagerHandler, BindUITellsTheHostItsUIIsLoaded)
{
    struct Host : CManagerHandler {
        std::vector<UINT> seen;
        int OnMessageHandler(UINT message, WPARAM, LPARAM) override
        {
            seen.push_back(message);
            return 0;
        }
    } host;
    EXPECT_EQ(host.GetUIManager(), nullptr);
    // BindUI reaches the host through its overridden OnMessageHandler exactly once, with
    // UIMSG_UI_LOADED as the only message.
    host.BindUI();
    EXPECT_EQ(host.seen, std::vector<UINT>{UIMSG_UI_LOADED});
}

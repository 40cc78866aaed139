// The drop-down window every combo shares: a UI manager with a hidden top-most pop-up window of
// its own, showing the panel of whichever combo opened last. Combos reach it only through its
// messages (framework/FrameworkHooks.h makes it): they name the owner and the content, ask it to
// place and show or hide itself, and hear of its focus loss.
#pragma once

#include "framework/UIManager.h"
#include "platform/WindowPlatform.h"

namespace TNC {

class CControlUI;

// The drop-down window's title.
constexpr const char* kDropDownTitle = "TPWND";

class UIManagerPopDropdown : public UIManager {
public:
    // Makes the hidden window at (0, 0, 100, 100) and attaches its adapter.
    UIManagerPopDropdown();
    ~UIManagerPopDropdown() override;

    // Messages (each returns 1 when it ends here):
    //   UIMSG_DROP_SETOWNER   wparam the combo; wparam 0 with lparam a combo lets that combo go:
    //                         when it is the owner the window hides and forgets owner and content
    //   UIMSG_DROP_SETCONTENT wparam the panel shown from now on (the previous one is hidden)
    //   UIMSG_DROP_SHOW       wparam 1 places the window by the owner and shows it, else hides it
    //   UIMSG_DROP_CLOSECHECK passed on to the owner
    //   UIMSG_KILLFOCUS       the owner hears UIMSG_DROP_LOSTFOCUS (not the first after creation)
    //   UIMSG_BUTTONDOWN      outside the shown window: the owner hears UIMSG_DROP_LOSTFOCUS
    //                         (the shown window holds the mouse capture, so every press comes)
    //   UIMSG_RELEASECAPTURE  kept from the adapter while the window shows
    //   UIMSG_KEYDOWN         Enter and Escape tell the owner as a focus loss; every key ends here
    //                         (the adapter still hands it to the focused panel)
    //   UIMSG_SIZE            the content fills the client area
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override;

    CControlUI* Owner() const { return m_owner; }
    CControlUI* Content() const { return m_content; }
    WindowPlatform& Window() { return m_window; }

private:
    bool isShown() const;
    void place();
    void hide();
    void fitContent();
    void setContent(CControlUI* content);

    WindowPlatform m_window;
    int m_firstFocusLoss = 1;
    CControlUI* m_owner = nullptr;    // borrowed: the combo clears it when it goes
    CControlUI* m_content = nullptr;  // borrowed: the combo's panel
};

}  // namespace TNC

// The process's toast box: a short notice in the middle of a window, a rounded translucent panel
// with an icon (optionally spinning) and a line of translated text, which hides itself after a
// delay. It is not a control but the owner of three controls built from a layout text of its own
// at the first notice, under that notice's manager, and moved to the manager of each later one.
//
// The three controls are marked as owned elsewhere (the control registry only unlinks them) and
// are deleted with the box, which may outlive their manager and the start-up record. The panel
// is a root of its manager outside the window's layout: it places itself in the middle.
#pragma once

#include "win32/WinTypes.h"

namespace TNC {

class CContainLayoutUI;
class CImageViewUI;
class CLabelUI;
class IManageHandler;

class CToastBox {
public:
    CToastBox();
    // Deletes the panel, then the image view, then the label.
    ~CToastBox();
    CToastBox(const CToastBox&) = delete;
    CToastBox& operator=(const CToastBox&) = delete;

    // Null before the first notice.
    CContainLayoutUI* GetContainLayoutUI() const { return m_panel; }
    CImageViewUI* GetImageUI() const { return m_image; }
    CLabelUI* GetLabelUI() const { return m_label; }

    // Shows text (UTF-8, "tr:" keys translated) beside the registered icon (none when not
    // registered) centred in the manager's window, and hides it after hideDelayMs (the panel's
    // hide delay). animDelayMs above 0 turns the icon by animStepDegrees every max(delay, 20) ms.
    // A null text shows nothing; a null manager builds and shows nothing. After the panel's
    // manager went away, the next notice builds the controls anew.
    void PopupTextA(IManageHandler* manager, const char* icon, const char* text, int hideDelayMs, int refresh,
                    int animDelayMs, int animStepDegrees);
    void PopupText(IManageHandler* manager, const char* icon, const char* text, int hideDelayMs, int refresh,
                   int animDelayMs, int animStepDegrees)
    {
        PopupTextA(manager, icon, text, hideDelayMs, refresh, animDelayMs, animStepDegrees);
    }
    // Icon name and text in UTF-16 (the layer's WCHAR), converted to UTF-8.
    void PopupTextW(IManageHandler* manager, const WCHAR* icon, const WCHAR* text, int hideDelayMs, int refresh,
                    int animDelayMs, int animStepDegrees);

private:
    void InitUI(IManageHandler* manager);
    void DeleteControls();

    CContainLayoutUI* m_panel = nullptr;  // owned
    CImageViewUI* m_image = nullptr;      // owned
    CLabelUI* m_label = nullptr;          // owned
};

}  // namespace TNC

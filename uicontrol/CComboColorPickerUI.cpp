/*
 * Shows a colour in a read-only combo and lets the user change it in a drop-down colour panel.
 * CComboColorPickerUI keeps the colour in m_colour and paints it on its face as a filled rectangle
 * with its RGB values. It creates a CColorPanel as its drop-down and seeds it through
 * UIMSG_SET_COLOR. The panel's submit button sends the picker's colour back as hex text to the
 * combo's OnSummitTarget. Cancel sends COMMIT_CANCEL, and either way the drop-down closes.
 */
#include "uicontrol/CComboColorPickerUI.h"

#include "framework/FunctorAction.h"
#include "framework/PanelHooks.h"
#include "framework/UIMessage.h"
#include "graphics/ISurface.h"
#include "graphics/UtilsColor.h"
#include "uicontrol/CButtonUI.h"
#include "uicontrol/CColorPickerUI.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <memory>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CComboColorPickerUI)

namespace {

const char kPickerName[] = "colorpicker_inter_tn20xx";
const char kSubmitName[] = "submit_on_color_pick";
const char kCancelName[] = "cancel_on_color_pick";

// The panel's layout: the picker over a row of two buttons.
const char kColorPanelLayout[] =
    "<ui>"
    "<Control Class='CColorPickerUI' Name='colorpicker_inter_tn20xx' Layout='fill,fill'/>"
    "<hLayout layout='fill,40'>"
    "<Spacer layout='fill,fill'/>"
    "<Control Class='CButtonUI' Name='cancel_on_color_pick' Arc='{0,0}' TEXT='tr:取消' sysType='cancel' "
    "TextColor='#F7F4F4' Layout='80,30' layout-Align='vcenter'/>"
    "<Spacer layout='20,fill'/>"
    "<Control Class='CButtonUI' Name='submit_on_color_pick' Arc='{0,0}' TEXT='tr:确认' TextColor='#F7F4F4' "
    "sysType='submit' Layout='80,30' layout-Align='vcenter'/>"
    "<Spacer layout='fill,fill'/>"
    "</hLayout>"
    "</ui>";

}  // namespace

// [SECTION] CColorPanel

void CColorPanel::OnCreate()
{
    // Builds the children from the embedded layout. The buttons are looked up by name afterwards,
    // so they get actions only when the picker itself was found.
    LoadLayoutTextWithBuilder(kColorPanelLayout, this, nullptr);
    m_picker = dynamic_cast<CColorPickerUI*>(FindControlByName(kPickerName, 1));
    if (m_picker) {
        if (CControlUI* submit = FindControlByName(kSubmitName, 1))
            submit->BindAction(std::make_shared<FunctorAction>([this] {
                // Each action returns 1, for the button to treat the click as handled.
                CommitColor();
                return 1;
            }));
        if (CControlUI* cancel = FindControlByName(kCancelName, 1))
            cancel->BindAction(std::make_shared<FunctorAction>([this] {
                CommitCancel();
                return 1;
            }));
    }
    // The base creation runs last, after the children exist.
    CContainLayoutUI::OnCreate();
}

void CColorPanel::CommitColor()
{
    ICommitTarget* target = GetCommitTarget();
    if (!target || !m_picker)
        return;
    char text[16];
    // The text is "0x" plus up to eight hex digits, at most 11 bytes with the terminator, so 16 is
    // enough. For example, 0xFF writes "0xff".
    std::snprintf(text, sizeof text, "0x%" PRIx32, uint32_t(m_picker->GetColorValue()));
    target->OnSummitTarget(COMMIT_COLOR, text);
}

void CColorPanel::CommitCancel()
{
    if (ICommitTarget* target = GetCommitTarget())
        target->OnSummitTarget(COMMIT_CANCEL, nullptr);
}

int CColorPanel::OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam)
{
    // Consumes the colour message only when a picker exists. Without a picker it falls through to
    // the base.
    if (message == UIMSG_SET_COLOR && m_picker) {
        m_picker->OnMessageHandler(message, wparam, lparam);
        return 1;
    }
    return CContainLayoutUI::OnMessageHandler(message, wparam, lparam);
}

// [SECTION] CComboColorPickerUI

CComboColorPickerUI::CComboColorPickerUI()
{
    // The face is the colour: nothing to type.
    ModifyTextFlags(EditReadOnly, 0);
}

CColorPanel* CComboColorPickerUI::GetColorPanel() const { return dynamic_cast<CColorPanel*>(m_dropControl); }

void CComboColorPickerUI::SetColorValue(uint32_t colour)
{
    // An unchanged colour returns before TriggerAction, so the actions run only on a real change.
    if (colour == m_colour)
        return;
    m_colour = colour;
    TriggerAction();
    // Before the drop-down exists nothing is sent. OnCreateDropUI seeds the panel with m_colour
    // later.
    if (m_dropControl)
        m_dropControl->OnMessageHandler(UIMSG_SET_COLOR, WPARAM(m_colour), 0);
}

void CComboColorPickerUI::OnSummitTarget(FourCode code, const char* text)
{
    // For example, with the default m_colour 0xFF, a submitted "0xff" parses to 0xFF and changes
    // nothing. With 0x800000FF, "0xff" equals the masked value and also changes nothing.
    uint32_t colour = 0;
    // The picker holds no transparency: an opaque colour of the same red, green and blue is the
    // colour the combo has.
    if (code == COMMIT_COLOR && text && UtilsColor::ParseStringToColor(text, &colour) && colour != m_colour &&
        colour != (m_colour & 0xFFFFFF)) {
        m_colour = colour;
        TriggerAction();
        Refresh(0);
    }
    // Runs for every commit code, cancel included, so any button closes the drop-down.
    ShowDropWindows(0);
}

void CComboColorPickerUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    // Parses straight into m_colour with no TriggerAction. The name and value still reach the
    // combo base afterwards.
    if (name.compare_no_case("value") == 0 && UtilsColor::ParseStringToColor(value.c_str(), &m_colour) &&
        m_dropControl)
        m_dropControl->OnMessageHandler(UIMSG_SET_COLOR, WPARAM(m_colour), 0);
    CComboBaseUI::ShellAttribute(name, value);
}

CControlUI* CComboColorPickerUI::OnCreateDropUI(IManageHandler* manager)
{
    auto* panel = new CColorPanel();
    panel->SetBkShowTiming(ShowModel_Always);
    // The panel is created at 10 by 10. Its real size comes from UIMSG_DROP_QUERYSIZE.
    if (!panel->Create(manager, "", "", 0, 0, 0, 10, 10, nullptr, 0)) {
        delete panel;
        return nullptr;
    }
    // The picker starts at the combo's colour.
    panel->OnMessageHandler(UIMSG_SET_COLOR, WPARAM(m_colour), 0);
    return panel;
}

int CComboColorPickerUI::DoPaint(ISurface* surface, RECT* rect)
{
    if (!surface)
        return 0;
    CComboBaseUI::DoPaint(surface, rect);
    RECT face = GetEditClient();
    // Red is the lowest byte. The default 255 gives red 255, green 0 and blue 0, printed as
    // "RGB(255,0,0)".
    const unsigned red = m_colour & 0xFF, green = (m_colour >> 8) & 0xFF, blue = (m_colour >> 16) & 0xFF;
    char text[32];
    std::snprintf(text, sizeof text, "RGB(%u,%u,%u)", red, green, blue);
    // Each channel is inverted so the text contrasts with the fill. For the default colour this
    // gives 0xFFFF00.
    const uint32_t opposite = (255 - red) | (255 - green) << 8 | (255 - blue) << 16;
    surface->FillRect(face, GColor(m_colour));
    surface->PaintTextA(&face, text, -1, opposite, 0x25);
    return 1;
}

// At least 300 x 350 points, plus 20 points for the buttons' row.
int CComboColorPickerUI::OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == UIMSG_DROP_QUERYSIZE) {
        if (SIZE* size = reinterpret_cast<SIZE*>(lparam)) {
            const double s = get_system_point_dpi_scale();
            // For example, at scale 1.5 with a 200-wide combo and m_dropHeight 300: cx = 300*1.5 =
            // 450, and cy = 350*1.5 + 20*1.5 = 555.
            size->cx = int(std::max(Width(), 300) * s);
            size->cy = int(int(std::max(m_dropHeight, 350) * s) + 20 * s);
        }
        return 1;
    }
    return CComboBaseUI::OnMessageHandler(message, wparam, lparam);
}

}  // namespace TNC

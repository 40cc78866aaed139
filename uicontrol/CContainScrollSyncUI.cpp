/*
 * Mirrors one child's input into its siblings. UIMSG_SYNC_INPUT brings the source child in wparam
 * and a record in lparam. mirror sorts the record's message into mouse, pass-through or renamed,
 * turns a mouse point into a point relative to the source, and places it at the same offset in
 * each sibling of the source's class. It calls each sibling's handler directly, with m_busy set
 * for the whole loop.
 */
#include "uicontrol/CContainScrollSyncUI.h"

#include "framework/UIMessage.h"

#include <cstring>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CContainScrollSyncUI)

int CContainScrollSyncUI::OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == UIMSG_SYNC_INPUT)
        return mirror(reinterpret_cast<CControlUI*>(wparam), reinterpret_cast<const UISyncInputData*>(lparam));
    return CContainLayoutUI::OnMessageHandler(message, wparam, lparam);
}

int CContainScrollSyncUI::mirror(CControlUI* source, const UISyncInputData* record)
{
    if (!record)
        return 0;
    // While the loop below runs, a sibling that relays the mirrored input back through
    // UIMSG_SYNC_INPUT lands here and is dropped, so the same input never bounces between
    // siblings.
    if (m_busy)
        return 1;
    const UINT message = record->message;
    UINT sent = message;
    bool mouse = false;
    // Mouse messages need a source to map their point. Wheel and key messages pass on unchanged.
    // Text input is renamed. Any other message is not mirrored but still reported as handled.
    switch (message) {
    case UIMSG_BUTTONDOWN:
    case UIMSG_BUTTONUP:
    case UIMSG_BUTTONDBLCLK:
    case UIMSG_MOUSEENTER:
    case UIMSG_MOUSEMOVE:
    case UIMSG_MOUSELEAVE:
        mouse = true;
        break;
    case UIMSG_MOUSEWHEEL:
    case UIMSG_KEYDOWN:
    case UIMSG_KEYUP:
        break;
    case UIMSG_CHAR:
    case UIMSG_IME_COMMIT:
        sent = UIMSG_CHAR_MIRROR;
        break;
    case UIMSG_SCROLL_CHANGED:
        sent = UIMSG_SCROLL_SETPOS;
        break;
    default:
        return 1;
    }
    // Without a source rectangle there is no relative point to carry over.
    if (mouse && !source)
        return 1;

    // The point, relative to the source: x and y are the unsigned halves of the record.
    const RECT from = source ? source->GetControlRect() : RECT{};
    // Example: source at left 100, top 50, record point (130, 70) gives x 30, y 20; a sibling at
    // left 400, top 50 then receives (430, 70), packed as y << 16 | x.
    const int x = int(record->lparam & 0xFFFF) - from.left;
    const int y = int((record->lparam >> 16) & 0xFFFF) - from.top;
    const char* sourceClass = source ? source->GetObjectClassName() : "";
    m_busy = 1;
    for (CControlUI* child = m_firstChild; child; child = child->NextSibling()) {
        if (child == source)
            continue;
        LPARAM lparam = record->lparam;
        if (mouse) {
            // Only mouse input is limited to siblings of the source's class; wheel, key, text and
            // scroll input reach every sibling.
            if (std::strcmp(child->GetObjectClassName(), sourceClass) != 0)
                continue;
            const RECT to = child->GetControlRect();
            lparam = LPARAM((((y + to.top) & 0xFFFF) << 16) | ((x + to.left) & 0xFFFF));
        }
        // The handler is called directly, not posted, so m_busy covers everything the sibling does
        // in response.
        child->OnMessageHandler(sent, record->wparam, lparam);
    }
    m_busy = 0;
    return 1;
}

}  // namespace TNC

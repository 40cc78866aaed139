// A manager that records every message it receives and answers the window questions a control
// asks (client size and rectangle, window rectangle) from its fields.
#pragma once

#include "framework/UIMessage.h"
#include "support/StubManageHandler.h"

#include <vector>

class RecordingManager : public StubManageHandler {
public:
    struct Message {
        UINT message;
        WPARAM wparam;
        LPARAM lparam;
    };

    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        messages.push_back(Message{message, wparam, lparam});
        switch (message) {
        case TNC::UIMSG_GET_CLIENTSIZE:
            *reinterpret_cast<SIZE*>(wparam) = SIZE{clientRect.right - clientRect.left, clientRect.bottom - clientRect.top};
            break;
        case TNC::UIMSG_GET_CLIENTRECT:
            *reinterpret_cast<RECT*>(lparam) = clientRect;
            break;
        case TNC::UIMSG_GET_WINDOWRECT:
            *reinterpret_cast<RECT*>(lparam) = windowRect;
            break;
        case TNC::UIMSG_REFRESH:
            if (wparam)
                refreshed.push_back(*reinterpret_cast<RECT*>(wparam));
            break;
        }
        return 0;
    }

    // Repaint requests through NeedUpdate: the area (null: the client area) and the erase flag.
    void NeedUpdate(RECT* rect, int erase) override { updates.push_back(Update{rect ? *rect : clientRect, erase}); }

    int Count(UINT message) const
    {
        int count = 0;
        for (const Message& m : messages)
            count += m.message == message;
        return count;
    }
    // The messages of one number with wparam the given pointer, in order; their lparams.
    std::vector<LPARAM> About(UINT message, const void* subject) const
    {
        std::vector<LPARAM> found;
        for (const Message& m : messages)
            if (m.message == message && m.wparam == reinterpret_cast<WPARAM>(subject))
                found.push_back(m.lparam);
        return found;
    }

    struct Update {
        RECT area;
        int erase;
    };

    std::vector<Message> messages;
    std::vector<Update> updates;
    std::vector<RECT> refreshed;
    RECT clientRect{0, 0, 200, 100};
    RECT windowRect{0, 0, 0, 0};
};

// A manager whose clipboard is a string: what a control copies lands in it, and a paste takes it.
#pragma once

#include "StubManageHandler.h"
#include "foundation/TnString.h"
#include "framework/UIMessage.h"

#include <string>

struct ClipboardManager : StubManageHandler {
    std::string clipboard;
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        if (message == TNC::UIMSG_CLIPBOARD_SET && wparam) {
            clipboard.assign(reinterpret_cast<const char*>(wparam), size_t(lparam));
            return 1;
        }
        if (message == TNC::UIMSG_CLIPBOARD_GET && lparam) {
            *reinterpret_cast<TnStringA*>(lparam) = TnStringA(clipboard.c_str());
            return 1;
        }
        return 0;
    }
};

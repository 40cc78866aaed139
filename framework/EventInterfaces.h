// The small interfaces the parts of the toolkit and its hosts talk through: the message
// receiver, the value-commit receiver with its four-character codes, bound actions and the
// docking and notification hooks.
#pragma once

#include "win32/WinTypes.h"

#include <cstdint>

namespace TNC {

// Four characters packed in 32 bits, the first in the lowest byte; a three-letter code has a
// zero fourth byte. Codes compare all four bytes.
union FourCode {
    char chars[4];
    uint32_t code;

    constexpr FourCode() : code(0) {}
    constexpr explicit FourCode(uint32_t value) : code(value) {}
    constexpr FourCode(char a, char b, char c, char d)
        : code(static_cast<uint32_t>(static_cast<uint8_t>(a)) | static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8 |
               static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24)
    {
    }
    constexpr bool operator==(FourCode other) const { return code == other.code; }
    constexpr bool operator!=(FourCode other) const { return code != other.code; }
};
static_assert(sizeof(FourCode) == 4, "a commit code travels as 32 bits");

// Commit codes (first argument of ICommitTarget::OnSummitTarget).
constexpr FourCode COMMIT_TEXT('s', 't', 'r', 0);       // the committed text
constexpr FourCode COMMIT_WITHDRAWN('w', '/', 'd', 0);  // edit input cancelled; text null
constexpr FourCode COMMIT_CLEAR('c', 'l', 'r', 0);      // a multi-selection commit begins; text null
constexpr FourCode COMMIT_ITEM('s', 't', 'r', 's');     // one more checked item's text
constexpr FourCode COMMIT_COLOR('c', 'o', 'l', 'r');    // the colour as "0x%x"
constexpr FourCode COMMIT_CANCEL(0u);                   // a drop-down panel was cancelled; text null

// Receives the toolkit's messages; non-zero means handled.
class IEventHandler {
public:
    virtual ~IEventHandler() = default;
    virtual int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam);
};

// Receives committed values. Receivers take only the codes they know and ignore the rest.
class ICommitTarget {
public:
    virtual ~ICommitTarget() = default;
    virtual void OnSummitTarget(FourCode code, const char* text);
};

class IActionNotify {
public:
    virtual ~IActionNotify() = default;
    // The result is ignored by the action list.
    virtual int DoAction() = 0;
};

class INotifyHandler {
public:
    virtual ~INotifyHandler() = default;
    virtual int OnNotifyMessage(IEventHandler* sender, UINT message, WPARAM wparam, LPARAM lparam);
};

// Host data a control may carry; the library only deletes it through this base.
class IUserData {
public:
    virtual ~IUserData() = default;
};

// The docking manager's hook: it sees mouse messages before the manager.
class IDockHandler {
public:
    virtual ~IDockHandler() = default;
    virtual int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam);
};

// A dock overlay side window; tells its docking manager which side the pointer is over.
class IDockOverlayHandler : public IEventHandler {
public:
    IDockOverlayHandler() = default;
    IDockOverlayHandler(const IDockOverlayHandler&) = default;
    IDockOverlayHandler& operator=(const IDockOverlayHandler&) = default;
    ~IDockOverlayHandler() override;

    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override;
    virtual void SetSideRect(RECT rect);
    void SetDockManager(IDockHandler* manager) { m_dockManager = manager; }
    IDockHandler* DockManager() const { return m_dockManager; }

protected:
    // Borrowed.
    IDockHandler* m_dockManager = nullptr;
};

}  // namespace TNC

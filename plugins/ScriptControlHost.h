// What a running script does to controls, reached by name. Scripts never hold a control: every
// call looks its control up again, so a control destroyed after binding (a window rebuilt, a
// pop-up gone) is simply not found, and one created again under the same name is.
#pragma once

#include "foundation/TnString.h"
#include "framework/UIMessage.h"

namespace TNC {

class IScriptControlHost {
public:
    virtual ~IScriptControlHost() = default;
    // Whether a control of that name exists.
    virtual bool HasControl(const char* name) = 0;
    // Shows or hides the named control, with notification; nothing when there is none.
    virtual void ShowControl(const char* name, bool show) = 0;
    // Whether the named control says it is selected; false when there is none.
    virtual bool IsSelected(const char* name) = 0;
    // Applies one attribute to the named control; false when there is none.
    virtual bool ShellAttribute(const char* name, const char* attribute, const char* value) = 0;
};

// Installed once by the control framework; null (scripts do nothing) until then. Borrowed.
void InstallScriptControlHost(IScriptControlHost* host);
IScriptControlHost* ScriptControlHost();

// The host over a control class and its name lookup: the base control installs
// ScriptControlHostOf<CControlUI> with a finder that asks the control registry across all
// managers (CControlGC::FindControl(name, nullptr)).
template <typename Control>
class ScriptControlHostOf : public IScriptControlHost {
public:
    using Finder = Control* (*)(const char* name);
    explicit ScriptControlHostOf(Finder find) : m_find(find) {}

    bool HasControl(const char* name) override { return m_find(name) != nullptr; }
    void ShowControl(const char* name, bool show) override
    {
        if (Control* control = m_find(name))
            control->ShowControl(show, true);
    }
    // Selectable controls set the int that wparam points to; the others leave it at 0.
    bool IsSelected(const char* name) override
    {
        Control* control = m_find(name);
        if (control == nullptr)
            return false;
        int selected = 0;
        control->OnMessageHandler(UIMSG_QUERY_SELECTED, reinterpret_cast<WPARAM>(&selected), 0);
        return selected != 0;
    }
    bool ShellAttribute(const char* name, const char* attribute, const char* value) override
    {
        Control* control = m_find(name);
        if (control == nullptr)
            return false;
        control->ShellAttribute(TnStringA(attribute), TnStringA(value));
        return true;
    }

private:
    Finder m_find;
};

}  // namespace TNC

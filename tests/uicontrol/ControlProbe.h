// Test helpers for controls: a control that records the messages it receives and counts its
// deletion, and a scope that installs a fresh control registry (deleting what is left).
#pragma once

#include "framework/CControlGC.h"
#include "support/RecordingManager.h"
#include "uicontrol/CControlUI.h"

#include <memory>
#include <string>
#include <vector>

struct ControlProbe : TNC::CControlUI {
    ~ControlProbe() override
    {
        if (deletions)
            ++*deletions;
    }
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        received.push_back(RecordingManager::Message{message, wparam, lparam});
        if (journal)
            journal->push_back(std::string(GetVarName().c_str()) + " " + std::to_string(message));
        return CControlUI::OnMessageHandler(message, wparam, lparam);
    }
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override
    {
        attributes.push_back(std::string(name.c_str()) + "=" + value.c_str());
        if (journal)
            journal->push_back(std::string(GetVarName().c_str()) + " " + attributes.back());
    }
    std::vector<LPARAM> About(UINT message, const void* subject) const
    {
        std::vector<LPARAM> found;
        for (const RecordingManager::Message& m : received)
            if (m.message == message && m.wparam == reinterpret_cast<WPARAM>(subject))
                found.push_back(m.lparam);
        return found;
    }
    int Count(UINT message) const
    {
        int count = 0;
        for (const RecordingManager::Message& m : received)
            count += m.message == message;
        return count;
    }

    std::vector<RecordingManager::Message> received;
    std::vector<std::string> attributes;
    int* deletions = nullptr;
    // Shared by several probes: "name message" and "name attribute=value" lines in order.
    std::vector<std::string>* journal = nullptr;
};

class RegistryScope {
public:
    RegistryScope() : m_registry(new TNC::CControlGC) { InstallGCManager(m_registry.get()); }
    ~RegistryScope() { InstallGCManager(nullptr); }
    RegistryScope(const RegistryScope&) = delete;
    RegistryScope& operator=(const RegistryScope&) = delete;

    TNC::CControlGC* get() { return m_registry.get(); }
    // Shuts the registry down now.
    void Destroy() { m_registry.reset(); }

private:
    std::unique_ptr<TNC::CControlGC> m_registry;
};

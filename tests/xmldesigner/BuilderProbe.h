// What the builder tests build into: probe controls registered by class name (a leaf and a box
// with its own vertical layout box), a manager that records what it is told, an event handler
// that records, a folder of layout files, and a dump of the control tree.
// The classes register in XmlBuilderTest.cpp.
#pragma once

#include "framework/CLayoutBox.h"
#include "framework/UIMessage.h"
#include "support/RecordingManager.h"
#include "support/TempFolder.h"
#include "uicontrol/CControlUI.h"
#include "uicontrol/ControlProbe.h"
#include "win32/WinRuntime.h"
#include "xmldesigner/XmlBuilder.h"

#include <fstream>
#include <string>
#include <vector>

// Every probe writes "name what" lines here while a test has it set.
inline std::vector<std::string>*& BuilderJournal()
{
    static std::vector<std::string>* journal = nullptr;
    return journal;
}

inline void Note(const std::string& line)
{
    if (BuilderJournal())
        BuilderJournal()->push_back(line);
}

class TestRtBuilderLeaf : public TNC::CControlUI {
    UI_DECLARE_RUNTIME_CLASS(TestRtBuilderLeaf)

    void ShellAttribute(const TnStringA& name, const TnStringA& value) override
    {
        attributes.push_back(std::string(name.c_str()) + "=" + value.c_str());
        Note(std::string(GetVarName().c_str()) + " " + attributes.back());
        CControlUI::ShellAttribute(name, value);
    }
    void OnParseItemData(TNC::XMLItemA* item) override
    {
        items.push_back(item->LabelPair().first.c_str());
        Note(std::string(GetVarName().c_str()) + " item " + items.back());
    }
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        if (message == TNC::UIMSG_ADD_NODEDATA) {
            auto* record = reinterpret_cast<TNC::UIAddNodeData*>(wparam);
            nodeData.push_back(record->nodeData);
            targets.push_back(record->target ? record->target : "");
        }
        if (message == TNC::UIMSG_RELAYOUT || message == TNC::UIMSG_LOAD_SETTING || message == TNC::UIMSG_SET_BKCOLOR ||
            message == TNC::UIMSG_ADD_NODEDATA)
            Note(std::string(GetVarName().c_str()) + " message " + std::to_string(message));
        return CControlUI::OnMessageHandler(message, wparam, lparam);
    }

    std::vector<std::string> attributes;
    std::vector<std::string> items;
    std::vector<std::shared_ptr<TNC::CNodeData>> nodeData;
    std::vector<std::string> targets;
};

class TestRtBuilderBox : public TestRtBuilderLeaf {
    UI_DECLARE_RUNTIME_CLASS(TestRtBuilderBox)

    TNC::ILayout* BoxLayoutMgr() override { return &box; }
    // "layered" makes the box a layered one (one child visible), as a tab container's is.
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override
    {
        if (_stricmp(name.c_str(), "layered") == 0)
            box.SetLayoutType(TNC::LayoutBox_Layered);
        TestRtBuilderLeaf::ShellAttribute(name, value);
    }

    TNC::CLayoutBox box{TNC::LayoutBox_Vertical};
};

// Records what it receives, the manager flags changes among them, and keeps a root box.
class JournalManager : public RecordingManager {
public:
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        if (message == TNC::UIMSG_GET_WORKAREA && wparam)
            *reinterpret_cast<RECT*>(wparam) = workArea;
        if (message == TNC::UIMSG_RELAYOUT || message == TNC::UIMSG_WINDOW_RESIZE ||
            message == TNC::UIMSG_SET_BKCOLOR || message == TNC::UIMSG_SET_CANMOVE)
            Note("manager message " + std::to_string(message));
        return RecordingManager::OnMessageHandler(message, wparam, lparam);
    }
    TNC::ILayout* LayoutBox() override { return &root; }
    void ModifyManagerFlags(unsigned bits, unsigned op) override
    {
        Note("manager flags " + std::to_string(bits) + (op ? " clear" : " set"));
    }

    TNC::CLayoutBox root{TNC::LayoutBox_Vertical};
    RECT workArea{0, 0, 1920, 1040};
};

struct HandlerProbe : TNC::IEventHandler {
    int OnMessageHandler(UINT message, WPARAM, LPARAM) override
    {
        messages.push_back(message);
        Note("handler message " + std::to_string(message));
        return 0;
    }
    std::vector<UINT> messages;
};

// Installs a fresh control registry and the journal for one test.
struct BuilderScope {
    BuilderScope() { BuilderJournal() = &journal; }
    ~BuilderScope() { BuilderJournal() = nullptr; }
    RegistryScope registry;
    std::vector<std::string> journal;
};

inline void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string FixturePath(const std::string& name) { return std::string(TNC_TEST_DATA_DIR) + "/layouts/" + name; }

// One line per control, children indented under their parent in paint order: name, class and
// rectangle, and "hidden" for a hidden one.
inline void DumpControl(TNC::CControlUI* control, int depth, std::string& out)
{
    const RECT r = control->GetControlRect();
    out += std::string(size_t(depth) * 2, ' ') + control->GetVarName().c_str() + " " + control->GetObjectClassName() +
           " " + std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
           std::to_string(r.bottom - r.top) + (control->IsVisible() ? "" : " hidden") + "\n";
    for (TNC::CControlUI* child = control->FirstChild(); child; child = child->NextSibling())
        DumpControl(child, depth + 1, out);
}

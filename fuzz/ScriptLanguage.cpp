// The script language: scan, parse, bind against a small control tree and run, twice, with a
// control destroyed in between.
#include "fuzz/FuzzCheck.h"
#include "plugins/CScriptPlugin.h"
#include "plugins/ScriptControlHost.h"

#include <strings.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// A minimal control the script host binds to, recording visibility, answering the selected query
// and taking renames.
struct FakeControl {
    std::string name;
    bool visible = true;
    bool selected = false;

    void ShowControl(bool show, bool) { visible = show; }
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM)
    {
        // Writes 1 through wparam only when selected, leaving the caller's value untouched
        // otherwise.
        if (message == TNC::UIMSG_QUERY_SELECTED && selected)
            *reinterpret_cast<int*>(wparam) = 1;
        return 0;
    }
    void ShellAttribute(const TnStringA& attribute, const TnStringA& value)
    {
        if (attribute == "name")  // renaming changes what later runs find
            name = value.c_str();
    }
};

// Rebuilt on every run and searched by Find, so controls erased here vanish from later lookups.
std::vector<std::unique_ptr<FakeControl>> g_controls;

// A case-insensitive linear search returning the first match, so "P1" finds p1; once p1 is erased
// it gives null.
FakeControl* Find(const char* name)
{
    for (auto& control : g_controls)
        if (strcasecmp(control->name.c_str(), name) == 0)
            return control.get();
    return nullptr;
}

// Links agree, and every text is one of the script's token texts.
void CheckTree(const TNC::syntax_info& info)
{
    // The set holds pointer identities, so a node's text must be the very buffer kept in
    // info.texts and not an equal copy.
    std::set<const char*> texts;
    for (const auto& text : info.texts)
        texts.insert(text.get());
    // An explicit stack walks the tree depth first, so a deep tree does not deepen the call stack.
    std::vector<const TNC::syntax_tree_node*> pending{&info.root};
    while (!pending.empty()) {
        const TNC::syntax_tree_node* node = pending.back();
        pending.pop_back();
        FUZZ_CHECK(node->text == nullptr || texts.count(node->text) == 1);
        const TNC::syntax_tree_node* previous = nullptr;
        for (const TNC::syntax_tree_node* child = node->first_child; child != nullptr; child = child->next_sibling) {
            FUZZ_CHECK(child->parent == node && child->prev_sibling == previous);
            previous = child;
            pending.push_back(child);
        }
        // After the sibling walk previous is the last child, or null for a leaf.
        FUZZ_CHECK(node->last_child == previous);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Built once with Find as its lookup and installed again on each run.
    static TNC::ScriptControlHostOf<FakeControl> host(Find);
    TNC::InstallScriptControlHost(&host);
    std::string text(reinterpret_cast<const char*>(data), size);
    g_controls.clear();
    for (const char* name : {"p1", "p2", "c1", "b1"}) {
        g_controls.push_back(std::make_unique<FakeControl>());
        g_controls.back()->name = name;
    }
    // c1 answers the selected query only for inputs of odd length.
    g_controls[2]->selected = size % 2 == 1;

    TNC::syntax_info dumped;
    // A parse with the flag set must leave the root without children.
    TNC::parse_syntax_common(&dumped, text.c_str(), true);
    FUZZ_CHECK(dumped.root.first_child == nullptr);

    TNC::syntax_info info;
    TNC::parse_syntax_common(&info, text.c_str(), false);
    // Each token has exactly one text.
    FUZZ_CHECK(info.tokens.size() == info.texts.size());
    CheckTree(info);
    TNC::run_syntax_common(&info);
    FUZZ_CHECK(info.root.bound == 1);
    // Erasing the first unique_ptr destroys p1, so the second run has to cope with a lookup for p1
    // returning null.
    g_controls.erase(g_controls.begin());  // p1 is destroyed
    TNC::run_syntax_common(&info);
    return 0;
}

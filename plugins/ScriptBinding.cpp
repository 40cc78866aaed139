// Binding a script's calls to controls and running the top-level statements. Actions hold
// control names, never controls: each run asks the host again (ScriptControlHost.h).
#include <atomic>
#include <cstring>
#include <new>
#include <vector>

#include "plugins/CScriptPlugin.h"
#include "plugins/ScriptControlHost.h"
#include "win32/WinRuntime.h"

namespace TNC {

namespace {

std::atomic<IScriptControlHost*> g_host{nullptr};

const char* TextOf(const syntax_tree_node* node)
{
    return node != nullptr && node->text != nullptr ? node->text : "";
}

bool HasControl(IScriptControlHost* host, const char* name)
{
    return host != nullptr && name != nullptr && *name != 0 && host->HasControl(name);
}

// A condition's value: 1 for the word "true" (any case), -1 for any other word.
void EvaluateIdentifier(syntax_tree_node* node)
{
    node->value = _stricmp(TextOf(node), "true") == 0 ? 1.0 : -1.0;
}

// showcontrol(a, b, ..., condition): the controls found at binding are shown while the
// condition is >= 0 and hidden otherwise. A condition with no action cannot be evaluated (a
// number, a string, a call that was not bound): the controls are then left alone.
void BindShowControl(syntax_tree_node* node, IScriptControlHost* host)
{
    syntax_tree_node* condition = node->last_child;
    if (condition->is("id"))
        condition->action = EvaluateIdentifier;
    std::vector<const char*> names;
    for (syntax_tree_node* arg = node->first_child; arg != condition; arg = arg->next_sibling)
        if (HasControl(host, arg->text))
            names.push_back(arg->text);
    if (names.empty())
        return;
    node->action = [names = std::move(names)](syntax_tree_node* self) {
        syntax_tree_node* condition = self->last_child;
        IScriptControlHost* host = ScriptControlHost();
        if (!condition->action || host == nullptr)
            return;
        condition->action(condition);
        for (const char* name : names)
            host->ShowControl(name, condition->value >= 0);
    };
}

void BindIsSelect(syntax_tree_node* node, IScriptControlHost* host)
{
    const char* name = node->first_child->text;
    if (!HasControl(host, name))
        return;
    node->action = [name](syntax_tree_node* self) {
        IScriptControlHost* host = ScriptControlHost();
        self->value = host != nullptr && host->IsSelected(name) ? 1.0 : -1.0;
    };
}

// ShellAttribute(control, name, value): bound even when the control does not exist yet; it
// works from the first run that finds it.
void BindShellAttribute(syntax_tree_node* node)
{
    const char* control = node->first_child->text;
    const char* attribute = TextOf(node->child(1));
    const char* value = TextOf(node->child(2));
    node->action = [control, attribute, value](syntax_tree_node*) {
        IScriptControlHost* host = ScriptControlHost();
        if (host != nullptr && control != nullptr && *control != 0)
            host->ShellAttribute(control, attribute, value);
    };
}

// Binds one call; false when its arguments must not be bound either (a call without a name).
bool BindCall(syntax_tree_node* node, IScriptControlHost* host)
{
    node->action = nullptr;
    const char* name = node->text;
    if (name == nullptr || *name == 0)
        return false;
    int arguments = node->child_count();
    if (_stricmp(name, "showcontrol") == 0 && arguments >= 2)
        BindShowControl(node, host);
    else if (std::strcmp(name, "isSelect") == 0 && arguments >= 1)
        BindIsSelect(node, host);
    else if (std::strcmp(name, "ShellAttribute") == 0 && arguments >= 1)
        BindShellAttribute(node);
    return true;
}

}  // namespace

void InstallScriptControlHost(IScriptControlHost* host)
{
    g_host.store(host, std::memory_order_release);
}

IScriptControlHost* ScriptControlHost()
{
    return g_host.load(std::memory_order_acquire);
}

void bind_syntax_common(syntax_tree_node* node)
{
    if (node == nullptr)
        return;
    IScriptControlHost* host = ScriptControlHost();
    // Pre-order walk over the sibling links: a call is bound before its arguments, and deep
    // trees need no recursion.
    syntax_tree_node* start = node;
    try {
        while (node != nullptr) {
            bool descend = !node->is("fuc") || BindCall(node, host);
            if (descend && node->first_child != nullptr) {
                node = node->first_child;
                continue;
            }
            while (node != start && node->next_sibling == nullptr)
                node = node->parent;
            node = node == start ? nullptr : node->next_sibling;
        }
    } catch (const std::bad_alloc&) {
        // The calls not reached keep no action.
    }
}

void run_syntax_common(syntax_info* info)
{
    if (info == nullptr)
        return;
    if (info->root.bound == 0) {
        info->root.bound = 1;
        bind_syntax_common(&info->root);
    }
    for (syntax_tree_node* statement = info->root.first_child; statement != nullptr; statement = statement->next_sibling)
        if (statement->action)
            statement->action(statement);
}

}  // namespace TNC

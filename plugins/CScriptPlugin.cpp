/*
 * Manages a script's syntax tree and starts the parser over a text. Each node keeps a doubly
 * linked list of the children it owns, which clear, append and child walk. CompileScript builds a
 * syntax_info through parse_syntax_common and keeps it only when the parse left at least one
 * statement under the root.
 */
#include "plugins/CScriptPlugin.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "plugins/ScriptParser.h"

namespace TNC {

void syntax_tree_node::clear()
{
    // Iterative, so a deeply nested tree cannot exhaust the stack: each child's children are
    // moved to the end of the pending chain before the child is deleted.
    syntax_tree_node* pending = first_child;
    first_child = last_child = nullptr;
    while (pending != nullptr) {
        syntax_tree_node* node = pending;
        pending = node->next_sibling;
        if (node->first_child != nullptr) {
            // The child's own children are spliced in front of the rest of the pending chain, so
            // every descendant is visited without recursion.
            node->last_child->next_sibling = pending;
            pending = node->first_child;
            // The links are emptied so that the node's destructor, which calls clear, finds no
            // children and deletes none of them a second time.
            node->first_child = node->last_child = nullptr;
        }
        node->next_sibling = nullptr;
        delete node;
    }
    action = nullptr;
    text = nullptr;
    value = 0;
}

void syntax_tree_node::append(syntax_tree_node* child)
{
    if (child == nullptr)
        return;
    // The child's old parent and siblings are not unlinked here, so a child still in another list
    // would end up in two.
    child->parent = this;
    child->prev_sibling = last_child;
    child->next_sibling = nullptr;
    if (last_child != nullptr)
        last_child->next_sibling = child;
    else
        first_child = child;
    last_child = child;
}

void syntax_tree_node::append_children_of(syntax_tree_node& other)
{
    for (syntax_tree_node* child = other.first_child; child != nullptr;) {
        // The next sibling is saved first, because append resets next_sibling to null.
        syntax_tree_node* next = child->next_sibling;
        append(child);
        child = next;
    }
    // The moved children now belong to this node; emptying other keeps its destructor from
    // deleting them.
    other.first_child = other.last_child = nullptr;
}

bool syntax_tree_node::is(const char* code) const
{
    // The comparison stops at four bytes because a full four-letter kind has no terminating zero.
    return std::strncmp(kind, code, sizeof(kind)) == 0;
}

void syntax_tree_node::set_kind(const char* code)
{
    std::memset(kind, 0, sizeof(kind));
    // Longer codes are cut to four bytes. For example, "+" is stored as '+', 0, 0, 0.
    std::memcpy(kind, code, std::min(std::strlen(code), sizeof(kind)));
}

int syntax_tree_node::child_count() const
{
    int count = 0;
    for (const syntax_tree_node* child = first_child; child != nullptr; child = child->next_sibling)
        ++count;
    return count;
}

syntax_tree_node* syntax_tree_node::child(int index) const
{
    syntax_tree_node* node = first_child;
    for (; node != nullptr && index > 0; --index)
        node = node->next_sibling;
    // A negative index yields null. An index past the end stops the walk at null: with two
    // children, child(1) is the second and child(5) is null.
    return index < 0 ? nullptr : node;
}

void syntax_info::clear()
{
    root.clear();
    texts.clear();
    tokens.clear();
}

void parse_syntax_common(syntax_info* info, const char* text, bool dump)
{
    if (info == nullptr || text == nullptr || *text == 0)
        return;
    ScriptParseState state{syntax_scan_begin(info, text, text + std::strlen(text)), info};
    if (!dump) {
        tnc_script_parse(&state);
        return;
    }
    // Dump mode only scans, stopping at the end (0) or at the first error; the scanner records
    // each token.
    for (;;) {
        int code = syntax_scan_token(&state.scan);
        if (code == 0)
            return;
        if (code == kSyntaxScanError) {
            ReportSyntaxError(state.scan.error);
            return;
        }
    }
}

std::unique_ptr<syntax_info> CompileScript(const char* text)
{
    // The nothrow form returns null on failure instead of throwing.
    std::unique_ptr<syntax_info> info(new (std::nothrow) syntax_info);
    if (info == nullptr)
        return nullptr;
    parse_syntax_common(info.get(), text, false);
    // A parse that left no statement, including a null or empty text, deletes the info and returns
    // null.
    if (info->root.first_child == nullptr)
        info.reset();
    return info;
}

}  // namespace TNC

// The script language of controls and cells: a parsed script (syntax_info) with its tree of
// statements, the parser's entry point, and binding and running the tree.
//
// A script is a list of statements ended by ";": calls such as showcontrol(panel1, true);,
// assignments "x := 1 + 2;" and "name : value;", and comments. Only calls do anything when run;
// the rest is kept in the tree.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace TNC {

// One node of a script's tree. A node owns its children.
struct syntax_tree_node {
    syntax_tree_node() = default;
    syntax_tree_node(const syntax_tree_node&) = delete;
    syntax_tree_node& operator=(const syntax_tree_node&) = delete;
    ~syntax_tree_node() { clear(); }

    // Deletes the children, empties the action, resets text and value.
    void clear();
    // Takes ownership of child (detached) and makes it the last child.
    void append(syntax_tree_node* child);
    // Moves every child of other to the end of this node's children.
    void append_children_of(syntax_tree_node& other);
    // Whether the kind is the given code ("fuc", ":=", "+" ...).
    bool is(const char* code) const;
    void set_kind(const char* code);
    int child_count() const;
    // The child at index, null past the end.
    syntax_tree_node* child(int index) const;

    // An ASCII code padded with zero bytes; all zero for the root.
    char kind[4] = {0, 0, 0, 0};
    // Borrowed from the owning syntax_info's texts; null when the node has none.
    const char* text = nullptr;
    // A number's value, or an evaluated node's result (1 true, -1 false).
    double value = 0;
    syntax_tree_node* parent = nullptr;
    syntax_tree_node* first_child = nullptr;
    syntax_tree_node* last_child = nullptr;
    syntax_tree_node* prev_sibling = nullptr;
    syntax_tree_node* next_sibling = nullptr;
    // Set by binding; called with the node itself.
    std::function<void(syntax_tree_node*)> action;
    // On the root only: whether the tree has been bound for running.
    int bound = 0;
};

// One recorded token: its code and the index of its text in syntax_info::texts.
struct syntax_token {
    int code;
    int text;
};

// A parsed script. The tree's texts point into texts, so the info owns both.
struct syntax_info {
    // Frees every token text, clears the root and empties the token list.
    void clear();

    std::vector<syntax_token> tokens;
    std::vector<std::unique_ptr<char[]>> texts;
    syntax_tree_node root;
};

// Parses text (to its NUL) and appends its statements to info's root; with dump the text is only
// scanned and no tree is built. Every scanned token is recorded in both modes. Nothing happens
// for a null info or a null or empty text. A syntax error is written to standard error and the
// debugger output and ends the parse; the statements completed before it stay in the tree.
void parse_syntax_common(syntax_info* info, const char* text, bool dump);

// A new script parsed from text, or null when it holds no statement (the "cmd" attribute of a
// control and the script of a cell keep only such scripts).
std::unique_ptr<syntax_info> CompileScript(const char* text);

// Attaches actions to the known calls of node and its descendants, looking controls up by name
// (ScriptControlHost.h). Binding again replaces the actions.
void bind_syntax_common(syntax_tree_node* node);

// Binds the tree on the first run, then runs the action of every top-level statement in order.
// A null info does nothing.
void run_syntax_common(syntax_info* info);

}  // namespace TNC

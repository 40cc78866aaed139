// A script's tree as one line of text, for comparing parse results in tables:
// "kind:text(child child ...)", statements separated by blanks; a string's text keeps its quotes.
#pragma once

#include <cstring>
#include <string>

#include "plugins/CScriptPlugin.h"

inline std::string ScriptNodeText(const TNC::syntax_tree_node* node)
{
    std::string out(node->kind, ::strnlen(node->kind, sizeof(node->kind)));
    if (node->text != nullptr)
        out += ":" + std::string(node->text);
    if (node->first_child != nullptr) {
        out += "(";
        for (const TNC::syntax_tree_node* child = node->first_child; child != nullptr; child = child->next_sibling)
            out += ScriptNodeText(child) + (child->next_sibling != nullptr ? " " : "");
        out += ")";
    }
    return out;
}

inline std::string ScriptTreeText(const TNC::syntax_info& info)
{
    std::string out;
    for (const TNC::syntax_tree_node* statement = info.root.first_child; statement != nullptr; statement = statement->next_sibling)
        out += ScriptNodeText(statement) + (statement->next_sibling != nullptr ? " " : "");
    return out;
}

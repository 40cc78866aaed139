/* Grammar of the script language. The parser is pure: its lookahead, values and stacks live in
   each call, so scripts may be parsed on several threads at once. It has no error recovery: the
   first syntax error ends the parse, and statements completed before it stay in the tree.

   Empty statements are not part of the grammar: an empty statement before a token that cannot
   begin one would be reduced forever without consuming it. A call needs its name, so "(" cannot
   begin a statement either. */

%code requires {
#include "plugins/CScriptPlugin.h"
#include "plugins/ScriptParser.h"
}

%code {
#include <initializer_list>
#include <new>

#include "foundation/StrtodC.h"

namespace {

using TNC::ScriptParseState;
using TNC::syntax_tree_node;

int tnc_script_lex(TNC_SCRIPT_STYPE* value, ScriptParseState* state);
void tnc_script_error(ScriptParseState* state, const char* message);

const char* TokenText(const ScriptParseState* state, int token)
{
    const TNC::syntax_info* info = state->info;
    return info->texts[static_cast<size_t>(info->tokens[static_cast<size_t>(token)].text)].get();
}

syntax_tree_node* NewNode(const char* kind, const char* text)
{
    syntax_tree_node* node = new (std::nothrow) syntax_tree_node;
    if (node != nullptr) {
        node->set_kind(kind);
        node->text = text;
    }
    return node;
}

syntax_tree_node* Binary(const char* kind, syntax_tree_node* left, syntax_tree_node* right)
{
    syntax_tree_node* node = NewNode(kind, nullptr);
    if (node != nullptr) {
        node->append(left);
        node->append(right);
    }
    return node;
}

// name : value [, items] (or :=): a node holding an id with the name, the value and the items.
syntax_tree_node* Assignment(const char* kind, const char* name, syntax_tree_node* value, syntax_tree_node* items)
{
    syntax_tree_node* node = NewNode(kind, nullptr);
    syntax_tree_node* id = NewNode("id", name);
    if (node == nullptr || id == nullptr) {
        delete node;
        delete id;
        return nullptr;
    }
    node->append(id);
    node->append(value);
    if (items != nullptr)
        node->append_children_of(*items);
    delete items;
    return node;
}

// Moves a comma list's items to the end of the target's children and deletes the list.
void Splice(syntax_tree_node* target, syntax_tree_node* list)
{
    target->append_children_of(*list);
    delete list;
}

void Free(std::initializer_list<syntax_tree_node*> nodes)
{
    for (syntax_tree_node* node : nodes)
        delete node;
}

}  // namespace

/* An allocation failure ends the parse as the stack limit does, with "memory exhausted". The
   parser frees what is left on its stack but not the values of the rule whose action failed:
   the action frees those it still owns. */
#define OR_FAIL(node, ...)      \
    if ((node) == nullptr) {    \
        Free({__VA_ARGS__});    \
        YYNOMEM;                \
    }
}

%define api.pure full
%define api.prefix {tnc_script_}
%define parse.error verbose
%param {TNC::ScriptParseState* state}

%union {
    int token;
    TNC::syntax_tree_node* node;
}

/* A token's value is the index of its record in the script's token list. */
%token <token> STR_QUOTE_S 258 STR_QUOTE_D 259 COMMENT_S 260 COMMENT_D 261 IDENTIFIER 262
%token <token> FUNCCALL 263 NUMBER 264 TOKEN_AND 265 TOKEN_OR 266 TOKEN_IF 267 TOKEN_SPACE 268
%token UMINUS 269 TOKEN_NOT 270
/* Named as the messages name them; the scanner also returns characters the grammar never
   accepts, which are reported by their own names too. */
%token END 0 "$end"
%token '.' '[' ']'

/* A comma list is flat; "+" "-" bind weakest, then "*" "/", then the comparisons (grouping to
   the right, so a * b > c is a * (b > c)). AND and OR join values below every leaf operator. */
%left ','
%left '+' '-'
%left '*' '/'
%right '>' '<' '='

/* stat_param is a list holder whose children are the items. */
%type <node> statement_func stat_value stat_value_leaf stat_param
%type <token> stat_pre
%destructor { delete $$; } <node>

%expect 0

%%

statements:
  %empty
| statements statement
;

statement:
  IDENTIFIER ':' stat_value ',' stat_param ';' {
      syntax_tree_node* node = Assignment(":", TokenText(state, $1), $3, $5);
      OR_FAIL(node, $3, $5);
      state->info->root.append(node);
  }
| IDENTIFIER ':' '=' stat_value ',' stat_param ';' {
      syntax_tree_node* node = Assignment(":=", TokenText(state, $1), $4, $6);
      OR_FAIL(node, $4, $6);
      state->info->root.append(node);
  }
| IDENTIFIER ':' stat_value ';' {
      syntax_tree_node* node = Assignment(":", TokenText(state, $1), $3, nullptr);
      OR_FAIL(node, $3);
      state->info->root.append(node);
  }
| IDENTIFIER ':' '=' stat_value ';' {
      syntax_tree_node* node = Assignment(":=", TokenText(state, $1), $4, nullptr);
      OR_FAIL(node, $4);
      state->info->root.append(node);
  }
  /* The items after the call are statements of their own. */
| statement_func ',' stat_param ';' { state->info->root.append($1); Splice(&state->info->root, $3); }
| statement_func ';'                { state->info->root.append($1); }
| TOKEN_SPACE ';'                   {}
| COMMENT_S                         {}
| COMMENT_D                         {}
;

statement_func:
  stat_pre '(' stat_param ')' { $$ = NewNode("fuc", TokenText(state, $1)); OR_FAIL($$, $3); Splice($$, $3); }
| stat_pre '(' ')'            { $$ = NewNode("fuc", TokenText(state, $1)); OR_FAIL($$); }
| TOKEN_IF '(' stat_param ')' { $$ = NewNode("if", TokenText(state, $1)); OR_FAIL($$, $3); Splice($$, $3); }
;

stat_pre:
  FUNCCALL
;

stat_value:
  stat_value_leaf
| stat_value TOKEN_AND stat_value_leaf { $$ = Binary("and", $1, $3); OR_FAIL($$, $1, $3); }
| stat_value TOKEN_OR stat_value_leaf  { $$ = Binary("or", $1, $3); OR_FAIL($$, $1, $3); }
;

stat_value_leaf:
  IDENTIFIER  { $$ = NewNode("id", TokenText(state, $1)); OR_FAIL($$); }
| NUMBER      {
      $$ = NewNode("num", TokenText(state, $1));
      OR_FAIL($$);
      $$->value = StrtodC($$->text, nullptr);
  }
| STR_QUOTE_S { $$ = NewNode("str", TokenText(state, $1)); OR_FAIL($$); }
| STR_QUOTE_D { $$ = NewNode("str", TokenText(state, $1)); OR_FAIL($$); }
| statement_func
| stat_value_leaf '+' stat_value_leaf     { $$ = Binary("+", $1, $3); OR_FAIL($$, $1, $3); }
| stat_value_leaf '-' stat_value_leaf     { $$ = Binary("-", $1, $3); OR_FAIL($$, $1, $3); }
| stat_value_leaf '*' stat_value_leaf     { $$ = Binary("*", $1, $3); OR_FAIL($$, $1, $3); }
| stat_value_leaf '/' stat_value_leaf     { $$ = Binary("/", $1, $3); OR_FAIL($$, $1, $3); }
| stat_value_leaf '=' stat_value_leaf     { $$ = Binary("==", $1, $3); OR_FAIL($$, $1, $3); }
| stat_value_leaf '>' stat_value_leaf     { $$ = Binary(">", $1, $3); OR_FAIL($$, $1, $3); }
| stat_value_leaf '<' stat_value_leaf     { $$ = Binary("<", $1, $3); OR_FAIL($$, $1, $3); }
| stat_value_leaf '>' '=' stat_value_leaf { $$ = Binary(">=", $1, $4); OR_FAIL($$, $1, $4); }
| stat_value_leaf '<' '=' stat_value_leaf { $$ = Binary("<=", $1, $4); OR_FAIL($$, $1, $4); }
| '(' stat_value ')'                      { $$ = $2; }
;

stat_param:
  stat_value                 { $$ = NewNode("", nullptr); OR_FAIL($$, $1); $$->append($1); }
| stat_param ',' stat_param  { $$ = $1; Splice($$, $3); }
;

%%

static_assert(int(TNC::STR_QUOTE_S) == int(STR_QUOTE_S) && int(TNC::TOKEN_NOT) == int(TOKEN_NOT),
              "token codes differ from the scanner's");
static_assert(TNC::kSyntaxScanError == int(TNC_SCRIPT_error), "the scanner's error code is the parser's error token");

namespace {

int tnc_script_lex(TNC_SCRIPT_STYPE* value, ScriptParseState* state)
{
    int code = TNC::syntax_scan_token(&state->scan);
    if (code == TNC::kSyntaxScanError)
        TNC::ReportSyntaxError(state->scan.error);
    value->token = state->scan.token;
    return code;
}

void tnc_script_error(ScriptParseState*, const char* message)
{
    TNC::ReportSyntaxError(message);
}

}  // namespace

/*
 * Checks the script parser through parse_syntax_common and CompileScript. Each script is parsed
 * into a syntax_info, whose tree ScriptTreeText turns into text, while standard error and the
 * debugger output are captured. The tests compare trees and first error messages over a table of
 * scripts. They then look at node kinds, values and links, the token list and its text table, dump
 * mode, appending to an existing script, null and empty inputs, and texts that are random, too
 * deeply nested, or deep but allowed.
 */
#include "plugins/CScriptPlugin.h"

#include "plugins/ScriptTreeText.h"
#include "plugins/SyntaxScanner.h"
#include "support/DebugOutputCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

using TNC::parse_syntax_common;
using TNC::syntax_info;

namespace {

// An error goes to both outputs, so the two are kept apart and compared separately.
struct Parsed {
    std::string tree;
    std::string errors;  // what went to standard error
    std::string logged;  // what went to the debugger output
};

Parsed Parse(syntax_info& info, const std::string& text)
{
    // Both captures start before the parse and are read after it, so only this parse's output is
    // kept. The tree is read from info, which the caller may reuse, so a later call appends to it.
    DebugOutputCapture debugger;
    testing::internal::CaptureStderr();
    parse_syntax_common(&info, text.c_str(), false);
    Parsed parsed;
    parsed.errors = testing::internal::GetCapturedStderr();
    parsed.tree = ScriptTreeText(info);
    parsed.logged = debugger.Text();
    return parsed;
}

Parsed Parse(const std::string& text)
{
    // A fresh syntax_info for each call, so the table cases never see one another's nodes.
    syntax_info info;
    return Parse(info, text);
}

}  // namespace

// Trees and messages of the language's documented cases and its error paths. The expected
// messages follow the grammar: at most four expected tokens are named.
TEST(CScriptPlugin, ParsesScriptsIntoTreesAndReportsTheFirstSyntaxError)
{
    struct Case {
        const char* name;
        const char* script;
        const char* tree;
        // The message without the "Error: " prefix and trailing newline, which the check adds.
        const char* error;  // "" for none
    };
    // Leaves read kind:value and operators read op(children). For example, "x := 1 + 2 * 3" gives
    // +(num:1 *(num:2 num:3)) because * binds tighter. An error can leave statements parsed before
    // it in the tree, as "second semicolon" keeps fuc:f(id:a).
    const Case cases[] = {
        {"call", "showcontrol(a, true);", "fuc:showcontrol(id:a id:true)", ""},
        {"space before a comma", "showcontrol(a , true);", "fuc:showcontrol(id:a id:true)", ""},
        {"no arguments", "f();", "fuc:f", ""},
        {"assignment with precedence", "x := 1 + 2 * 3;", ":=(id:x +(num:1 *(num:2 num:3)))", ""},
        {"and before or, to the left", "v : a AND b OR c;", ":(id:v or(and(id:a id:b) id:c))", ""},
        {"or binds below leaf operators", "v : a or b + c;", ":(id:v or(id:a +(id:b id:c)))", ""},
        {"comparisons bind tightest", "v : a * b > c;", ":(id:v *(id:a >(id:b id:c)))", ""},
        {"comparisons group to the right", "v : a > b = c;", ":(id:v >(id:a ==(id:b id:c)))", ""},
        {"two-character comparisons", "v : a >= b, c <= d;", ":(id:v >=(id:a id:b) <=(id:c id:d))", ""},
        {"minus groups to the left", "v : a - b - c;", ":(id:v -(-(id:a id:b) id:c))", ""},
        {"parentheses give the inner value", "v : (a + b) / c;", ":(id:v /(+(id:a id:b) id:c))", ""},
        {"nested calls and flat lists", "f(g(a, b), c, d);", "fuc:f(fuc:g(id:a id:b) id:c id:d)", ""},
        {"items after a call are statements", "f(a), g(b), c;", "fuc:f(id:a) fuc:g(id:b) id:c", ""},
        {"if keeps the blanks before it", "x:1;/**/ if(a = 1);", ":(id:x num:1) if: if(==(id:a num:1))", ""},
        {"a word with digits first", "f(2px);", "fuc:f(id:2px)", ""},
        {"number then word", "f(1.5px);", "", "syntax error, unexpected IDENTIFIER, expecting ',' or ')'"},
        {"strings keep quotes and escapes", "f(\"a\\\"b\", 'c');", "fuc:f(str:\"a\\\"b\" str:'c')", ""},
        {"space after a string", "f(\"s\" , x);", "", "syntax error, unexpected TOKEN_SPACE, expecting ',' or ')'"},
        {"keyword after a string's blank", "v : \"a\" andy;", ":(id:v and(str:\"a\" id:y))", ""},
        {"line comment before a call", "// note\nf(a);", "fuc:f(id:a)", ""},
        {"line comment at the very end", "f(a); // note", "fuc:f(id:a)", ""},
        {"block and brace comments", "/* note **/f(a);{ note }g(b);", "fuc:f(id:a) fuc:g(id:b)", ""},
        {"statements over lines", "f(a);\r\n\tg(b);\n", "fuc:f(id:a) fuc:g(id:b)", ""},
        {"leading blanks then a separator", "  ; f(a);", "fuc:f(id:a)", ""},
        {"missing last semicolon", "showcontrol(a, true)", "", "syntax error, unexpected $end, expecting ',' or ';'"},
        {"leading blank", " showcontrol(a, true);", "", "syntax error, unexpected FUNCCALL, expecting ';'"},
        {"indented line after a comment", "f(a);\n// note\n  g(b);", "fuc:f(id:a)", "syntax error, unexpected FUNCCALL, expecting ';'"},
        {"leading number", "1;", "", "syntax error, unexpected NUMBER"},
        {"leading string", "\"a\";", "", "syntax error, unexpected STR_QUOTE_D"},
        {"leading parenthesis", "(a);", "", "syntax error, unexpected '('"},
        {"second semicolon", "f(a);;", "fuc:f(id:a)", "syntax error, unexpected ';'"},
        {"operator first", "+", "", "syntax error, unexpected '+'"},
        {"unclosed parenthesis", "f((a);", "", "syntax error, unexpected ';', expecting ',' or ')'"},
        {"unclosed group", "v : (a;", "", "syntax error, unexpected ';', expecting TOKEN_AND or TOKEN_OR or ')'"},
        {"extra parenthesis", "f(a));", "", "syntax error, unexpected ')', expecting ',' or ';'"},
        {"unclosed call", "f(a", "", "syntax error, unexpected $end, expecting ',' or ')'"},
        {"brackets are not grammar", "f(a[1]);", "", "syntax error, unexpected '[', expecting ',' or ')'"},
        {"unterminated string", "f(a);f(\"abc);", "fuc:f(id:a)", "unterminated string"},
        {"escaped quote at the end", "f('abc\\'", "", "unterminated string"},
        {"unterminated block comment", "f(a);/* abc", "fuc:f(id:a)", "unterminated comment"},
        {"unterminated brace block", "{ abc", "", "unterminated comment"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Parsed parsed = Parse(c.script);
        EXPECT_EQ(parsed.tree, c.tree);
        // For "unterminated string", stderr must be exactly "Error: unterminated string\n"; with
        // no error it must be empty.
        std::string expected = *c.error != 0 ? std::string("Error: ") + c.error + "\n" : "";
        EXPECT_EQ(parsed.errors, expected);
        // The debugger log only has to contain the message, with no newline checked, and must be
        // empty when there is no error.
        if (*c.error != 0)
            EXPECT_NE(parsed.logged.find(std::string("Error: ") + c.error), std::string::npos) << parsed.logged;
        else
            EXPECT_EQ(parsed.logged, "");
    }
}

TEST(CScriptPlugin, NodesCarryKindsValuesAndLinks)
{
    syntax_info info;
    // "v : 2.5 + x;" gives an assignment ':' whose two children are id:v and '+'.
    Parse(info, "v : 2.5 + x;");
    const TNC::syntax_tree_node* assign = info.root.first_child;
    ASSERT_NE(assign, nullptr);
    // The kind is four bytes padded with NULs, so ":" is compared as ':' and three zeros.
    EXPECT_EQ(std::memcmp(assign->kind, ":\0\0\0", 4), 0);
    // child is zero-based: child(0) is v and child(1) is the '+'. child(2) is null because ':' has
    // two children.
    const TNC::syntax_tree_node* plus = assign->child(1);
    ASSERT_NE(plus, nullptr);
    EXPECT_TRUE(plus->is("+"));
    EXPECT_EQ(plus->parent, assign);
    EXPECT_EQ(plus->prev_sibling, assign->first_child);
    EXPECT_EQ(plus->first_child->value, 2.5);
    // An identifier carries the value 0.0; a number carries its parsed value.
    EXPECT_EQ(plus->last_child->value, 0.0);
    EXPECT_EQ(assign->child(2), nullptr);
    EXPECT_EQ(info.root.bound, 0);
}

// Every scanned token but spaces is recorded, in both modes; the tree's texts point into the list.
TEST(CScriptPlugin, RecordsTokensAndDumpBuildsNoTree)
{
    syntax_info parsed;
    Parse(parsed, "f(a) ;");
    // "f(a) ;" scans as f, '(', a, ')' and ';'. The space is not recorded, so there are five
    // tokens, with ')' at index 3.
    ASSERT_EQ(parsed.tokens.size(), 5u);
    EXPECT_EQ(parsed.tokens[0].code, TNC::FUNCCALL);
    // A token's text is an index into texts, which owns the strings. The function node's text is
    // that same pointer.
    EXPECT_EQ(parsed.root.first_child->text, parsed.texts[size_t(parsed.tokens[0].text)].get());
    EXPECT_EQ(parsed.tokens[3].code, ')');

    syntax_info dumped;
    // true selects dump mode: tokens are recorded but no tree is built. Scanning goes on through
    // "1 2", which as a script would be a syntax error, giving seven tokens with "2" last.
    parse_syntax_common(&dumped, "f(a) ; 1 2", true);
    EXPECT_EQ(dumped.root.first_child, nullptr);
    ASSERT_EQ(dumped.tokens.size(), 7u);
    EXPECT_STREQ(dumped.texts[size_t(dumped.tokens[6].text)].get(), "2");

    // A second parse appends to the same script.
    Parse(parsed, "g();");
    // The second parse into the same info appends g to the tree from the first.
    EXPECT_EQ(ScriptTreeText(parsed), "fuc:f(id:a) fuc:g");
    // clear empties the tokens, the texts and the tree together.
    parsed.clear();
    EXPECT_TRUE(parsed.tokens.empty() && parsed.texts.empty() && parsed.root.first_child == nullptr);
}

TEST(CScriptPlugin, NullAndEmptyInputsDoNothing)
{
    syntax_info info;
    // A null info, null text and empty text each return without recording anything.
    parse_syntax_common(nullptr, "f(a);", false);
    parse_syntax_common(&info, nullptr, false);
    parse_syntax_common(&info, "", false);
    EXPECT_TRUE(info.tokens.empty());
    EXPECT_EQ(TNC::CompileScript(nullptr), nullptr);
    // A script holding only a comment builds no tree, so CompileScript returns null; a real
    // statement gives an owning pointer to the parsed info.
    EXPECT_EQ(TNC::CompileScript("// only a comment\n"), nullptr);
    std::unique_ptr<syntax_info> compiled = TNC::CompileScript("x : 1;");
    ASSERT_NE(compiled, nullptr);
    EXPECT_EQ(ScriptTreeText(*compiled), ":(id:x num:1)");
}

// Hostile texts end, with an error, without reading past the text or exhausting the C stack.
TEST(CScriptPlugin, HostileTextsEndWithAnError)
{
    // A fixed seed gives the same megabyte of noise on every run.
    std::mt19937 random(7);
    std::string noise(1 << 20, ' ');
    for (char& c : noise)
        c = static_cast<char>(1 + random() % 255);  // no NUL: the whole megabyte is the text
    // Whatever the noise holds, the parse must stop and report an error.
    Parsed parsed = Parse(noise);
    EXPECT_NE(parsed.errors.find("Error: "), std::string::npos);

    syntax_info dumped;
    // Dump mode over the same noise only has to end.
    parse_syntax_common(&dumped, noise.c_str(), true);

    // Nesting past the parser's stack limit.
    std::string deep = "v : " + std::string(20000, '(') + "a" + std::string(20000, ')') + ";";
    // 20000 nested parentheses exceed the parser's stack limit, so the whole parse fails with
    // "memory exhausted" and no tree.
    parsed = Parse(deep);
    EXPECT_EQ(parsed.tree, "");
    EXPECT_EQ(parsed.errors, "Error: memory exhausted\n");

    // A deep but allowed tree is built and freed.
    std::string chain = "v : a";
    // Comparisons group to the right, so 3000 of them nest 3000 deep as a > (a > (...)). The
    // 14-character prefix shows the nesting started, and building and freeing the tree must not
    // exhaust the C stack.
    for (int i = 0; i < 3000; ++i)
        chain += " > a";
    parsed = Parse(chain + ";");
    EXPECT_EQ(parsed.errors, "");
    EXPECT_EQ(parsed.tree.substr(0, 14), ":(id:v >(id:a ");
}

/*
 * Tests two name-lookup helpers. ApplyAttribute finds a row by attribute name, ignoring case, and
 * runs that row's setter on the target. When two rows share a name, the earlier row wins.
 * WordValueOr and FindWordValue turn a word into an enum value, either exactly or ignoring case,
 * and give a default or leave the output as it was when no word matches.
 */
#include "foundation/AttributeTable.h"

#include <gtest/gtest.h>

#include <string>

using namespace TNC;

namespace {

struct Target {
    std::string text;
    int count = 0;
};

const AttributeRow<Target> kRows[] = {
    {"text", [](Target& t, const char* v) { t.text = v; }},
    {"count", [](Target& t, const char* v) { t.count = std::stoi(v); }},
    // Never reached: the first row of a name wins.
    {"TEXT", [](Target& t, const char*) { t.text = "second row"; }},
};

enum Shade { ShadeNone, ShadeLight, ShadeDark };
// "Dark" maps to ShadeLight so the two match modes give different answers. Ignoring case, "DARK"
// hits the earlier "dark" row and gives ShadeDark. Matching exactly, only this third row takes
// "Dark".
const WordValue<Shade> kShades[] = {{"light", ShadeLight}, {"dark", ShadeDark}, {"Dark", ShadeLight}};

}  // namespace

TEST(AttributeTable, RowsApplyByNameIgnoringCaseFirstRowFirst)
{
    Target target;
    EXPECT_TRUE(ApplyAttribute(kRows, target, "Text", "hello"));
    EXPECT_TRUE(ApplyAttribute(kRows, target, "COUNT", "7"));
    // Names must match whole: "texts" matches no row, so the call returns false and leaves the
    // target as it was.
    EXPECT_FALSE(ApplyAttribute(kRows, target, "texts", "ignored"));
    EXPECT_EQ(target.text, "hello");
    EXPECT_EQ(target.count, 7);
}

TEST(AttributeTable, WordsGiveValuesOrTheStatedDefault)
{
    struct Case {
        const char* word;
        WordMatch match;
        Shade expected;
    } cases[] = {
        {"light", WordMatch::IgnoreCase, ShadeLight}, {"LIGHT", WordMatch::IgnoreCase, ShadeLight},
        {"DARK", WordMatch::IgnoreCase, ShadeDark},   {"Dark", WordMatch::Exact, ShadeLight},
        {"LIGHT", WordMatch::Exact, ShadeNone},       {"lighter", WordMatch::IgnoreCase, ShadeNone},
        {nullptr, WordMatch::IgnoreCase, ShadeNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word ? c.word : "(null)");
        EXPECT_EQ(WordValueOr(kShades, c.word, ShadeNone, c.match), c.expected);
        // The output starts as ShadeDark so the cases that find nothing, including the null word,
        // show that FindWordValue leaves it unchanged.
        Shade found = ShadeDark;
        EXPECT_EQ(FindWordValue(kShades, c.word, found, c.match), c.expected != ShadeNone);
        EXPECT_EQ(found, c.expected != ShadeNone ? c.expected : ShadeDark);
    }
}

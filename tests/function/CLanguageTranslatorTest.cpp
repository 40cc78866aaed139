/*
 * Tests CLanguageTranslator with language files written to a temporary folder, then the global
 * LangTranslate functions before and after a translator is installed. ExpectTranslations runs
 * TranslateToTnString for each case with the output preset to "-", so a remaining "-" shows the
 * output was left untouched. Loading a second language with clear 1 keeps the first language's
 * texts as a way back to their keys. Without a translation, the global functions still strip the
 * "tr:" mark.
 */
#include "function/CLanguageTranslator.h"

#include <gtest/gtest.h>

#include "support/FileText.h"
#include "support/TempFolder.h"

using namespace TNC;

namespace {

struct Translation {
    const char* text;
    // When set, a text with no translation is written out with its mark removed.
    int keepSource;
    // The return value, which is 1 in these tables only when a translation was found.
    int result;
    const char* out;  // "-" when out must stay untouched
};

void ExpectTranslations(CLanguageTranslator& translator, const Translation* cases, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const Translation& c = cases[i];
        SCOPED_TRACE(c.text ? c.text : "(null)");
        // Preset to "-" so a case can tell untouched output from empty output.
        TnStringA out("-");
        EXPECT_EQ(c.result, translator.TranslateToTnString(out, c.text, c.keepSource));
        EXPECT_STREQ(c.out, out.c_str());
    }
}

}  // namespace

TEST(CLanguageTranslator, TranslatesKeysWithOrWithoutTheMark)
{
    TempFolder folder;
    // The cases below expect tag and attribute names to match in any case and nested groups to be
    // searched. An empty value or a tag other than string or lang gives no entry.
    WriteFileText(folder.File("en.xml"),
                  "<language><STRING name='ok' value='OK'/><group><lang Name='cancel' VALUE='Cancel'/></group>"
                  "<string name='empty' value=''/><string value='no key'/><other name='x' value='X'/></language>");
    CLanguageTranslator translator;
    translator.LoadLanguageFile(folder.File("en.xml").c_str(), 1);
    // The mark is optional and matched in either case. Without a translation, keepSource 1 writes
    // the text stripped of its mark and keepSource 0 leaves out untouched. Empty and null texts
    // leave out untouched even with keepSource, and "tr:" alone writes an empty string.
    const Translation cases[] = {
        {"tr:ok", 0, 1, "OK"},        {"TR:ok", 0, 1, "OK"},      {"ok", 0, 1, "OK"},       {"tr:cancel", 0, 1, "Cancel"},
        {"tr:none", 1, 0, "none"},    {"tr:none", 0, 0, "-"},     {"tr:empty", 1, 0, "empty"}, {"tr:x", 0, 0, "-"},
        {"", 1, 0, "-"},              {nullptr, 1, 0, "-"},       {"tr:", 1, 0, ""},
    };
    ExpectTranslations(translator, cases, std::size(cases));
}

TEST(CLanguageTranslator, PreviousLanguageTextsFindTheirKeysAgain)
{
    TempFolder folder;
    WriteFileText(folder.File("en.xml"), "<l><string name='ok' value='OK'/><string name='yes' value='Yes'/></l>");
    WriteFileText(folder.File("de.xml"), "<l><string name='ok' value='Best\xC3\xA4tigen'/></l>");
    CLanguageTranslator translator;
    // German is loaded with clear 1 after English, and the cases below then find keys again from
    // English texts.
    translator.LoadLanguageFile(folder.File("en.xml").c_str(), 1);
    translator.LoadLanguageFile(folder.File("de.xml").c_str(), 1);
    const Translation cases[] = {
        {"OK", 0, 1, "Best\xC3\xA4tigen"},    // a control's English text, through the reverse map
        {"tr:ok", 0, 1, "Best\xC3\xA4tigen"},  // now from the cache
        {"Yes", 1, 0, "Yes"},                  // its key has no German text
        {"tr:yes", 1, 0, "yes"},
    };
    ExpectTranslations(translator, cases, std::size(cases));

    // Merging (clear other than 1) keeps the dictionary; a missing file changes nothing else.
    translator.LoadLanguageFile(folder.File("missing.xml").c_str(), 0);
    const Translation merged[] = {{"tr:ok", 0, 1, "Best\xC3\xA4tigen"}};
    ExpectTranslations(translator, merged, std::size(merged));
    // After ClearFromLanguages and a cleared reload of a missing file, nothing translates, so
    // tr:ok falls back to its stripped key.
    translator.ClearFromLanguages();
    translator.LoadLanguageFile(folder.File("missing.xml").c_str(), 1);
    const Translation cleared[] = {{"tr:ok", 1, 0, "ok"}};
    ExpectTranslations(translator, cleared, std::size(cleared));
}

TEST(CLanguageTranslator, GlobalFunctionsStripTheMarkWithoutTranslation)
{
    struct Case {
        const char* text;
        int result;
        const char* out;
    };
    // Before any translator is installed.
    const Case plain[] = {{"tr:Hello", 1, "Hello"}, {"TR:Hello", 1, "Hello"}, {"Hello", 0, "-"}, {nullptr, 0, "-"}, {"", 0, "-"}};
    for (const Case& c : plain) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        TnStringA out("-");
        EXPECT_EQ(c.result, LangTranslate(out, c.text));
        EXPECT_STREQ(c.out, out.c_str());
    }
    TnStringA out("-");
    // LangTranslateToTnString returns 0 here and still strips the mark; with a null text it writes
    // an empty string.
    EXPECT_EQ(0, LangTranslateToTnString(out, "tr:Hello", 1));
    EXPECT_STREQ("Hello", out.c_str());
    EXPECT_EQ(0, LangTranslateToTnString(out, nullptr, 1));
    EXPECT_STREQ("", out.c_str());

    TempFolder folder;
    WriteFileText(folder.File("en.xml"), "<l><string name='hi' value='Hello'/></l>");
    static CLanguageTranslator translator;  // stays installed for the rest of the process
    translator.LoadLanguageFile(folder.File("en.xml").c_str(), 1);
    InstallLanguageTranslator(&translator);
    // Installing null does not remove the translator installed just before.
    InstallLanguageTranslator(nullptr);
    EXPECT_EQ(&translator, LanguageTranslator());
    // Known keys translate with or without the mark; an unknown marked text is stripped and
    // returns 1, an unknown unmarked one returns 0.
    const Case installed[] = {{"tr:hi", 1, "Hello"}, {"hi", 1, "Hello"}, {"tr:other", 1, "other"}, {"other", 0, "-"}};
    for (const Case& c : installed) {
        SCOPED_TRACE(c.text);
        TnStringA translated("-");
        EXPECT_EQ(c.result, LangTranslate(translated, c.text));
        EXPECT_STREQ(c.out, translated.c_str());
    }
    EXPECT_EQ(0, LangTranslateToTnString(out, "tr:other", 1));
    EXPECT_STREQ("other", out.c_str());
}

/*
 * Checks the process-wide UI switches and the framework hook points. It covers default values and
 * setters, the apply-theme hook fired by ChangeThemeNo, and the parse-control hook used by
 * ParseControlWithBuilder. The tests change global state, so each one puts back what it changed.
 * The last test reinstalls the builder's own seams for the tests that follow.
 */
#include "framework/FrameworkHooks.h"
#include "framework/UISwitches.h"
#include "xmldesigner/XmlBuilder.h"

#include <gtest/gtest.h>

#include <vector>

using namespace TNC;

namespace {

// Themes passed to the apply hook, in call order.
std::vector<int> g_themed;

void RecordTheme(int theme) { g_themed.push_back(theme); }

}  // namespace

TEST(UISwitches, DefaultsAreThoseOfAFreshStartUpRecord)
{
    EXPECT_EQ(ThemeNo(), 0);
    EXPECT_EQ(GetGlobalGrayscaleMode(), -1);
    EXPECT_EQ(GetRealRenderMode(), 0);
    POINT trace = GetMouseTracePoint();
    EXPECT_EQ(trace.x, 0);
    EXPECT_EQ(trace.y, 0);

    EnableGlobalGrayscaleMode(2);
    SetRealRenderMode(1);
    SetMouseTracePoint(POINT{-3, 70000});
    EXPECT_EQ(GetGlobalGrayscaleMode(), 2);
    EXPECT_EQ(GetRealRenderMode(), 1);
    EXPECT_EQ(GetMouseTracePoint().x, -3);
    EXPECT_EQ(GetMouseTracePoint().y, 70000);
    // Every switch set above is put back because later tests read the same global state.
    EnableGlobalGrayscaleMode(-1);
    SetRealRenderMode(0);
    SetMouseTracePoint(POINT{0, 0});
}

TEST(UISwitches, ChangeThemeReThemesOnlyOnChangeOrForce)
{
    ChangeThemeNo(1, 0);  // no hook installed yet: stored, nothing else
    EXPECT_EQ(ThemeNo(), 1);

    InstallApplyThemeHook(&RecordTheme);
    g_themed.clear();
    // Of these three calls, the unforced repeat of theme 1 applies nothing, the forced one applies
    // 1 and the change to 2 applies 2.
    ChangeThemeNo(1, 0);  // same theme
    ChangeThemeNo(1, 1);  // forced
    ChangeThemeNo(2, 0);
    EXPECT_EQ(g_themed, (std::vector<int>{1, 2}));
    EXPECT_EQ(ThemeNo(), 2);
    InstallApplyThemeHook(nullptr);
    // With the hook removed, the change to 0 is stored but reaches no hook, so the record keeps
    // its two entries.
    ChangeThemeNo(0, 0);
    EXPECT_EQ(g_themed.size(), 2u);
}

TEST(FrameworkHooks, AreSafeUntilInstalled)
{
    XMLItemA element;
    // With no parse hook installed, the builder call returns null, and SetupTipEditor with null
    // returns without effect.
    EXPECT_EQ(ParseControlWithBuilder(&element, nullptr, nullptr), nullptr);
    SetupTipEditor(nullptr);

    // A marker pointer that is only compared, never used as a control.
    static CControlUI* const kBuilt = reinterpret_cast<CControlUI*>(0x10);
    static XMLItemA* seen = nullptr;
    InstallParseControlHook([](XMLItemA* item, IManageHandler*, CControlUI*) {
        seen = item;
        return kBuilt;
    });
    EXPECT_EQ(ParseControlWithBuilder(&element, nullptr, nullptr), kBuilt);
    EXPECT_EQ(seen, &element);
    // A null element yields null even with the hook installed.
    EXPECT_EQ(ParseControlWithBuilder(nullptr, nullptr, nullptr), nullptr);
    InstallParseControlHook(nullptr);
    EXPECT_EQ(ParseControlWithBuilder(&element, nullptr, nullptr), nullptr);
    InstallBuilderSeams();  // the builder's own, for the tests that follow
}

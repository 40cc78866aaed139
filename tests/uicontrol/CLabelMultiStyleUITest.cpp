/*
 * Tests a multi-style label. Until it has a manager its adapt size is 10 by 10, and a press sets
 * neither focus nor capture even when its flags ask for them. On a language change its runs are
 * translated before its event handler sees the message. Cloning copies runs, alignment and text
 * only from another multi-style label. Built from a layout file, it measures its runs and repaints
 * when one changes. Each test opens a RegistryScope first, and the tests with a real UIManager end
 * with DestoryManger.
 */
#include "uicontrol/CLabelMultiStyleUI.h"

#include "framework/UIManager.h"
#include "graphics/GFont.h"
#include "support/FakePlatformAdapter.h"
#include "uicontrol/CLabelUI.h"
#include "uicontrol/ClickProbe.h"
#include "uicontrol/ControlProbe.h"
#include "xmldesigner/XmlBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace TNC;

namespace {

// Logs when the runs are translated; the event handler logs when the control's own handling
// of the message begins.
struct TranslatingLabel : CLabelMultiStyleUI {
    // Set by the test before any language-change message reaches the label, since
    // OnTranslateLanguage writes through it without a check.
    std::vector<std::string>* journal = nullptr;
    void OnTranslateLanguage() override
    {
        journal->push_back("runs");
        // Logging before calling the base puts "runs" in the journal ahead of anything the base
        // handling triggers.
        CLabelMultiStyleUI::OnTranslateLanguage();
    }
};

struct JournalHandler : IEventHandler {
    std::vector<std::string>* journal = nullptr;
    // Returns 0 for every message and logs only UIMSG_LANGUAGE_CHANGED, so the journal holds one
    // entry per change.
    int OnMessageHandler(UINT message, WPARAM, LPARAM) override
    {
        if (message == UIMSG_LANGUAGE_CHANGED)
            journal->push_back("control");
        return 0;
    }
};

}  // namespace

TEST(CLabelMultiStyleUI, ReportsTenByTenUntilItHasAManager)
{
    RegistryScope registry;
    CLabelMultiStyleUI label;
    label.SetHtmlText("<html><font>a rather long line of text</font></html>", nullptr);
    // With no manager the result stays 10 whatever the text's length and whatever width is passed
    // in, 0 or 200.
    EXPECT_EQ(label.LayoutAdaptWidth(0), 10);
    EXPECT_EQ(label.LayoutAdaptHeight(0), 10);
    EXPECT_EQ(label.LayoutAdaptHeight(200), 10);
    // The class name is checked through both bases, CControlUI and CNodeData, and both must report
    // the same string.
    EXPECT_STREQ(static_cast<CControlUI&>(label).GetObjectClassName(), "CLabelMultiStyleUI");
    EXPECT_STREQ(static_cast<CNodeData&>(label).GetObjectClassName(), "CLabelMultiStyleUI");
}

// Even when its flags ask for focus and capture on a click, the label takes neither.
TEST(CLabelMultiStyleUI, APressNeitherFocusesNorCaptures)
{
    RegistryScope registry;
    auto adapter = std::make_shared<FakePlatformAdapter>();
    UIManager manager;
    manager.InitPlatformAdapter(adapter);
    // The adapter and the manager are wired both ways before the label is created, so the press
    // below runs through the manager.
    adapter->SetManageHandler(&manager);
    CLabelMultiStyleUI label;
    label.Create(&manager, "rich", "", 0, RECT{0, 0, 100, 30}, nullptr, 0);
    // Both click flags are set on purpose; the checks below expect focus and capture to stay empty
    // anyway.
    label.ModifyControlFlags(AllowFocusWhenClick | AllowCaptureMouseWhenClick, 0);
    PressLeft(label, 10, 10);
    EXPECT_EQ(manager.GetFocusControl(), nullptr);
    EXPECT_EQ(manager.GetCaptureControl(), nullptr);
    EXPECT_NE(label.IsHasControlFlags(AllowFocusWhenClick), 0u) << "the flags are kept";
    ReleaseLeft(label, 10, 10);
    manager.DestoryManger();
}

TEST(CLabelMultiStyleUI, ALanguageChangeTranslatesTheRunsFirst)
{
    RegistryScope registry;
    RecordingManager manager;
    std::vector<std::string> journal;
    TranslatingLabel label;
    label.journal = &journal;
    JournalHandler handler;
    handler.journal = &journal;
    label.Create(&manager, "rich", "", 0, RECT{0, 0, 100, 30}, nullptr, 0);
    label.SetEventHandler(&handler);
    // The message goes straight to the label, so the journal order comes only from the label's own
    // handling.
    label.OnMessageHandler(UIMSG_LANGUAGE_CHANGED, 0, 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"runs", "control"}));
}

TEST(CLabelMultiStyleUI, CloningSharesRunsOnlyFromAnotherMultiStyleLabel)
{
    RegistryScope registry;
    CLabelMultiStyleUI source;
    source.SetHtmlText("<html><font>one </font><b>two</b></html>", nullptr);
    source.ShellAttribute("text-align", "left");
    source.SetControlText(TnStringA("source"), 0);
    CLabelMultiStyleUI copy;
    copy.CloneAttribute(&source);
    ASSERT_EQ(source.LabelCounts(), 2);
    ASSERT_EQ(copy.LabelCounts(), 2);
    // Pointer equality of item 0 shows the copy holds the same run objects, not rebuilt ones.
    EXPECT_EQ(copy.GetItem(0), source.GetItem(0)) << "the runs are shared";
    EXPECT_EQ(copy.GetAlignWord(), source.GetAlignWord());
    EXPECT_STREQ(copy.Text(), "source");

    CLabelUI plain;
    plain.SetControlText(TnStringA("plain"), 0);
    CLabelMultiStyleUI untouched;
    untouched.SetHtmlText("<html><b>mine</b></html>", nullptr);
    // The source is a plain CLabelUI, so the label keeps its one run and its empty text.
    untouched.CloneAttribute(&plain);
    EXPECT_EQ(untouched.LabelCounts(), 1);
    EXPECT_STREQ(untouched.Text(), "") << "not even the base attributes";
    // Cloning from itself leaves the single run as it was.
    untouched.CloneAttribute(&untouched);
    EXPECT_EQ(untouched.LabelCounts(), 1);
}

// From a layout file: the "html" child becomes runs; placed under a manager the label measures
// them, and a changed run repaints it.
TEST(CLabelMultiStyleUI, LayoutFileRunsSizeAndRepaint)
{
    CResourceFont fonts;  // the controls' default font, so the runs are measured
    InstallResourceFont(&fonts);
    RegistryScope registry;
    auto adapter = std::make_shared<FakePlatformAdapter>();
    UIManager manager;
    manager.InitPlatformAdapter(adapter);
    adapter->SetManageHandler(&manager);
    XmlBuilder builder;
    ASSERT_TRUE(builder.ParseUiFile(TNC_TEST_DATA_DIR "/layouts/controls/marks.xml", &manager, nullptr, nullptr,
                                    nullptr));
    manager.UpdateLayout();
    auto* rich = dynamic_cast<CLabelMultiStyleUI*>(manager.FindContrlByClassName("rich"));
    ASSERT_NE(rich, nullptr);
    ASSERT_EQ(rich->LabelCounts(), 3);
    EXPECT_STREQ(rich->GetItem(1)->text.c_str(), "bold");
    EXPECT_GT(rich->LayoutAdaptWidth(0), 10);
    EXPECT_GT(rich->LayoutAdaptHeight(0), 0);
    // Only adapter calls recorded after this index count, so invalidations made during layout
    // cannot satisfy the check.
    const size_t before = adapter->calls.size();
    rich->SetItemText(1, TnStringA("heavy"));
    bool repainted = false;
    for (size_t i = before; i < adapter->calls.size(); ++i)
        repainted = repainted || adapter->calls[i].op == "InvalidateRect";
    EXPECT_TRUE(repainted);
    // The manager is destroyed before the font cache is uninstalled, so the default font still
    // exists while the controls go.
    manager.DestoryManger();
    InstallResourceFont(nullptr);
}

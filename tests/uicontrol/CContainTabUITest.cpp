/*
 * Tests CContainTabUI, which keeps pages under integer ids and shows only the page of the current
 * id, sized to fill the container. A page added with AddTabPage and a last argument of 0 survives
 * the container and its removal. A page sent with UIMSG_TAB_ADDPAGE is deleted with the container
 * or when removed. The Tabs fixture counts page destructions through CountedPage, and IsChild
 * walks the child list to see which pages the container really holds.
 */
#include "uicontrol/CContainTabUI.h"

#include "framework/UIMessage.h"
#include "uicontrol/CContainLayoutUI.h"
#include "uicontrol/ControlProbe.h"
#include "xmldesigner/XmlBuilder.h"

#include <gtest/gtest.h>

#include <memory>

using namespace TNC;

namespace {

// Increments the fixture's counter when destroyed, so a test can tell which pages the container
// deleted.
struct CountedPage : CContainLayoutUI {
    explicit CountedPage(int* deletions) : deletions(deletions) {}
    ~CountedPage() override { ++*deletions; }
    int* deletions;
};

// A tab container of 200 x 100 as a root of a recording manager; the registry deletes what the
// test leaves.
struct Tabs {
    RecordingManager manager;  // outlives the registry, which deletes the controls
    RegistryScope registry;
    CContainTabUI* tab = new CContainTabUI;
    int deletions = 0;
    // The rectangle 10,10 to 210,110 makes the container 200 x 100, which is why pages later
    // report left 10, width 200 and height 100.
    Tabs() { tab->Create(&manager, "tab", "", 0, RECT{10, 10, 210, 110}, nullptr, 0); }
    CountedPage* Page(const char* name)
    {
        auto* page = new CountedPage(&deletions);
        // Pages start at 10 x 10 with no parent. Adding them to the container resizes them to its
        // rectangle.
        page->Create(&manager, name, "", 0, RECT{0, 0, 10, 10}, nullptr, 0);
        return page;
    }
    bool IsChild(CControlUI* page) const
    {
        for (CControlUI* c = tab->FirstChild(); c; c = c->NextSibling())
            if (c == page)
                return true;
        return false;
    }
};

}  // namespace

TEST(CContainTabUI, SelectionShowsOnePageAndIgnoresUnknownIds)
{
    Tabs t;
    CountedPage* one = t.Page("one");
    CountedPage* two = t.Page("two");
    t.tab->AddTabPage(1, one, 0);
    t.tab->AddTabPage(2, two, 0);
    // -1 means no selection. While nothing is selected, every added page stays hidden.
    EXPECT_EQ(t.tab->GetTabCurSel(), -1);
    EXPECT_FALSE(one->IsVisible());
    EXPECT_FALSE(two->IsVisible());
    // Each page fills the container.
    EXPECT_EQ(one->GetControlRect().left, 10);
    EXPECT_EQ(one->Width(), 200);
    EXPECT_EQ(two->Height(), 100);

    // An id with no page is ignored, both before any selection and, at the second call below,
    // after one.
    t.tab->SetTabCurSel(7);
    EXPECT_EQ(t.tab->GetTabCurSel(), -1) << "an id never added changes nothing";
    // UIMSG_TAB_SELECT carries the id in wparam and selects the same way SetTabCurSel does.
    t.tab->OnMessageHandler(UIMSG_TAB_SELECT, 2, 0);
    EXPECT_EQ(t.tab->GetTabCurSel(), 2);
    EXPECT_TRUE(two->IsVisible());
    EXPECT_FALSE(one->IsVisible());
    t.tab->SetTabCurSel(7);
    EXPECT_EQ(t.tab->GetTabCurSel(), 2);
    EXPECT_TRUE(two->IsVisible());

    // A page added under the current id shows at once, under another it hides.
    CountedPage* three = t.Page("three");
    // The current id stays 2 after its page is removed, which is why a page added later under 2
    // becomes visible at once.
    t.tab->RemoveTabPage(2);
    EXPECT_EQ(t.tab->GetTabCurSel(), 2) << "removing keeps the current id";
    t.tab->AddTabPage(2, three, 0);
    EXPECT_TRUE(three->IsVisible());
    CountedPage* four = t.Page("four");
    t.tab->AddTabPage(4, four, 0);
    EXPECT_FALSE(four->IsVisible());
    // No page was deleted, because every page in this test was added with AddTabPage and a last
    // argument of 0.
    EXPECT_EQ(t.deletions, 0);
}

TEST(CContainTabUI, ASecondPageUnderOneIdIsShownOrHiddenButNeverAChild)
{
    Tabs t;
    CountedPage* first = t.Page("first");
    CountedPage* second = t.Page("second");
    t.tab->AddTabPage(1, first, 0);
    t.tab->SetTabCurSel(1);
    // Id 1 is already taken, so this page is neither stored nor made a child. Only its visibility
    // is set, following the current id, and the count stays 1.
    t.tab->AddTabPage(1, second, 0);
    EXPECT_EQ(t.tab->GetTabPage(1), first);
    EXPECT_TRUE(t.IsChild(first));
    EXPECT_FALSE(t.IsChild(second));
    EXPECT_TRUE(second->IsVisible()) << "under the current id";
    EXPECT_EQ(t.tab->GetTabPageCount(), 1u);
}

TEST(CContainTabUI, CurselBeforeThePagesIsIgnored)
{
    Tabs t;
    // A selection naming an id with no page yet is dropped rather than remembered. The lower-case
    // "cursel" below works once page 1 exists.
    t.tab->ShellAttribute("CurSel", "1");
    EXPECT_EQ(t.tab->GetTabCurSel(), -1);
    CountedPage* one = t.Page("one");
    t.tab->AddTabPage(1, one, 0);
    EXPECT_FALSE(one->IsVisible()) << "stays hidden until a page is selected";
    t.tab->ShellAttribute("cursel", "1");
    EXPECT_TRUE(one->IsVisible());
}

TEST(CContainTabUI, OwnedPagesDieWithTheContainerBorrowedOnesDoNot)
{
    Tabs t;
    CountedPage* owned = t.Page("owned");
    CountedPage* borrowed = t.Page("borrowed");
    t.tab->OnMessageHandler(UIMSG_TAB_ADDPAGE, 1, reinterpret_cast<LPARAM>(owned));
    t.tab->AddTabPage(2, borrowed, 0);
    // Deleting the container deletes only the page sent with UIMSG_TAB_ADDPAGE and detaches the
    // other, leaving its parent null. The test then deletes that page itself.
    delete t.tab;
    EXPECT_EQ(t.deletions, 1);
    EXPECT_EQ(borrowed->GetParent(), nullptr);
    delete borrowed;
    EXPECT_EQ(t.deletions, 2);
}

TEST(CContainTabUI, RemovingAnOwnedPageDeletesItAndABorrowedPageDeletedElsewhereLeavesTheMap)
{
    Tabs t;
    CountedPage* owned = t.Page("owned");
    CountedPage* borrowed = t.Page("borrowed");
    t.tab->OnMessageHandler(UIMSG_TAB_ADDPAGE, 1, reinterpret_cast<LPARAM>(owned));
    t.tab->AddTabPage(2, borrowed, 0);
    t.tab->SetTabCurSel(2);
    // Removing owned id 1 deletes its page at once. Deleting the borrowed page outside the
    // container then drops it from the map, leaving no pages.
    t.tab->RemoveTabPage(1);
    EXPECT_EQ(t.deletions, 1);
    delete borrowed;
    EXPECT_EQ(t.tab->GetTabPage(2), nullptr);
    EXPECT_EQ(t.tab->GetTabPageCount(), 0u);
    // Selecting and laying out reach no freed page.
    t.tab->SetTabCurSel(2);
    t.tab->MoveControl(0, 0, 50, 50, 0);
    t.tab->Layout(0, 0, 60, 60, 1);
}

// The cursel of 3 in the layout is ignored while no page 3 exists. Once the page is added and
// selected, MoveControl to 90 x 40 resizes it with the container.
TEST(CContainTabUI, ALayoutFileBuildsTheContainerAndPagesFollowItsSize)
{
    RecordingManager manager;  // outlives the registry, which deletes the controls
    RegistryScope registry;
    XmlBuilder builder;
    builder.LoadBuffer("<UI><TabContain Name='tabs' cursel='3' layout='120,80'/></UI>", &manager, nullptr, nullptr,
                       nullptr, 1);
    auto* tab = dynamic_cast<CContainTabUI*>(GCManager()->FindControl("tabs", &manager));
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->GetTabCurSel(), -1) << "cursel names no page yet";
    auto* page = new CContainLayoutUI;
    page->Create(&manager, "page", "", 0, RECT{0, 0, 1, 1}, nullptr, 0);
    tab->OnMessageHandler(UIMSG_TAB_ADDPAGE, 3, reinterpret_cast<LPARAM>(page));
    tab->SetTabCurSel(3);
    EXPECT_TRUE(page->IsVisible());
    tab->MoveControl(5, 5, 90, 40, 0);
    EXPECT_EQ(page->Width(), 90);
    EXPECT_EQ(page->Height(), 40);
}

#include "uicontrol/CPaginationUI.h"

#include "foundation/UtilsMath.h"
#include "support/RecordingSurface.h"
#include "uicontrol/ClickProbe.h"
#include "uicontrol/ControlProbe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TNC;

namespace {

// A new strip with the defaults (30 pages, page 9 selected, 40 px cells), 400 x 40 px at x = 100,
// painted once so that its window of numbers is known: (400 / 40) - 4 = 6 numbers.
struct PaginationFixture : ::testing::Test {
    RegistryScope registry;
    RecordingManager manager;
    CPaginationUI pages;
    void SetUp() override
    {
        pages.Create(&manager, "pages", "", 0, RECT{100, 0, 500, 40}, nullptr, 0);
        Texts();
    }
    // The texts of one paint, in order.
    std::vector<std::string> Texts()
    {
        RecordingSurface surface(600, 40);
        pages.DoPaint(&surface, nullptr);
        std::vector<std::string> texts;
        for (const auto& call : surface.Of("PaintText"))
            texts.push_back(call.text);
        return texts;
    }
    void MoveTo(int x) { pages.OnMessageHandler(UIMSG_MOUSEMOVE, 0, UIPackPoint(x, 20)); }
};

}  // namespace

TEST_F(PaginationFixture, ANewStripShowsSixNumbersWithTheSelectionOutOfView)
{
    EXPECT_EQ(Texts(), (std::vector<std::string>{"<", "1", "2", "3", "4", "5", "6", "...", ">"}));
    EXPECT_EQ(pages.GetSelPage(), 8);
    EXPECT_EQ(pages.GetVisibleCount(), 6);
    EXPECT_EQ(pages.GetFirstVisible(), 0);
}

TEST_F(PaginationFixture, SetSelPageKeepsTheSelectionInsideThePages)
{
    EXPECT_EQ(pages.SetSelPage(30), 0);
    EXPECT_EQ(pages.SetSelPage(-1), 0);
    EXPECT_EQ(pages.SetSelPage(8), 0) << "already selected";
    EXPECT_EQ(pages.GetSelPage(), 8);
    EXPECT_EQ(pages.SetSelPage(29), 1);
    EXPECT_EQ(pages.GetSelPage(), 29);
    EXPECT_EQ(pages.GetFirstVisible(), 24) << "the window scrolls to show it";
    EXPECT_EQ(Texts(), (std::vector<std::string>{"<", "...", "25", "26", "27", "28", "29", "30", ">"}));
}

TEST_F(PaginationFixture, SelectingJustPastTheWindowDoesNotScroll)
{
    EXPECT_EQ(pages.SetSelPage(6), 1);
    EXPECT_EQ(pages.GetFirstVisible(), 0);
    EXPECT_EQ(pages.SetSelPage(2), 1);
    EXPECT_EQ(pages.GetFirstVisible(), 0);
}

TEST_F(PaginationFixture, MovesStopAtTheEnds)
{
    pages.SetSelPage(29);
    EXPECT_EQ(pages.NextMovePage(), 0);
    EXPECT_EQ(pages.GetSelPage(), 29);
    pages.SetSelPage(0);
    EXPECT_EQ(pages.GetFirstVisible(), 0);
    EXPECT_EQ(pages.PrevMovePage(), 0);
    EXPECT_EQ(pages.GetSelPage(), 0);
    EXPECT_EQ(pages.NextMovePage(), 1);
    EXPECT_EQ(pages.GetSelPage(), 1);
}

// Cell n starts at x = 100 + (n + 2) * 40: "<" is cell -2 (100..139), the left "..." -1, the
// numbers 0..5 (180..419), the right "..." 6 and ">" 7 (460..499). Division truncates toward zero, so less than one cell
// left of the strip still counts as "<"; the point is signed, so a captured pointer left of the
// window is far left, not 65,000 px right.
TEST_F(PaginationFixture, ThePointerPicksTheCell)
{
    struct Case {
        int x;
        int cell;
    };
    const Case cases[] = {{100, -2}, {139, -2}, {140, -1}, {180, 0}, {419, 5}, {420, 6}, {460, 7},
                          {90, -2},  {61, -2},  {59, -3},  {-10, -4}};
    for (const Case& c : cases) {
        MoveTo(c.x);
        EXPECT_EQ(pages.GetHotCell(), c.cell) << c.x;
    }
    pages.OnMessageHandler(UIMSG_MOUSELEAVE, 0, 0);
    EXPECT_EQ(pages.GetHotCell(), CPaginationUI::kNoCell);
}

// Clicks select numbers and step with "<" and ">"; no change runs the action.
TEST_F(PaginationFixture, ClicksSelectAndStepWithoutAnAction)
{
    auto action = CountActions(pages);
    MoveTo(230);  // cell 1: page 2
    ClickLeft(pages, 230, 20);
    EXPECT_EQ(pages.GetSelPage(), 1);
    MoveTo(110);
    ClickLeft(pages, 110, 20);
    EXPECT_EQ(pages.GetSelPage(), 0);
    MoveTo(470);
    ClickLeft(pages, 470, 20);
    EXPECT_EQ(pages.GetSelPage(), 1);
    EXPECT_EQ(action->runs, 0);
}

TEST_F(PaginationFixture, ArrowKeysMoveByOnePage)
{
    struct Case {
        unsigned key;
        int selected;
    };
    const Case cases[] = {{37, 7}, {38, 7}, {39, 9}, {40, 9}, {65, 8}};
    for (const Case& c : cases) {
        pages.SetSelPage(8);
        EXPECT_EQ(pages.OnKeyDown(c.key, 0), 1);
        EXPECT_EQ(pages.GetSelPage(), c.selected) << c.key;
    }
}

// The cells divide the strip by the button size: values below 1 are refused.
TEST_F(PaginationFixture, ButtonSizeBelowOneIsIgnored)
{
    for (const char* size : {"0", "-5"}) {
        pages.ShellAttribute("BtnSize", size);
        EXPECT_EQ(pages.GetButtonSize(), 40) << size;
    }
    MoveTo(300);
    Texts();
    pages.ShellAttribute("btnsize", "50");
    EXPECT_EQ(pages.GetButtonSize(), 50);
    pages.ShellAttribute("size", "3");
    EXPECT_EQ(pages.GetPageCount(), 3);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"<", "1", "2", "3", ">"}));
}

// Counts and sizes from a file may be any int: the arithmetic on them stays defined (UBSan).
TEST_F(PaginationFixture, ExtremeCountsAndSizesAreHarmless)
{
    pages.ShellAttribute("size", "-2147483648");
    Texts();
    EXPECT_EQ(pages.NextMovePage(), 0);
    EXPECT_EQ(pages.PrevMovePage(), 1);
    pages.ShellAttribute("size", "2147483647");
    EXPECT_EQ(pages.SetSelPage(2147483646), 1);
    EXPECT_EQ(pages.NextMovePage(), 0);
    pages.ShellAttribute("BtnSize", "2147483647");
    EXPECT_EQ(pages.GetButtonSize(), UtilsMath::kCoordLimit);
    MoveTo(300);
    EXPECT_EQ(pages.GetHotCell(), -2);
    // The last paint showed no numbers, so the window starts past the selection, at the count.
    EXPECT_EQ(pages.GetFirstVisible(), 2147483647);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"<", "...", ">"}));
}

// A strip narrower than four cells shows no numbers rather than a negative count.
TEST_F(PaginationFixture, ANarrowStripShowsNoNumbers)
{
    pages.MoveControl(100, 0, 100, 40, 0);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"<", "...", ">"}));
    EXPECT_EQ(pages.GetVisibleCount(), 0);
    MoveTo(150);
    ClickLeft(pages, 150, 20);
    EXPECT_EQ(pages.GetSelPage(), 8);
}

// Numbers are highlighted (selected colours) for the selected page and the hot cell.
TEST_F(PaginationFixture, SelectedAndHotNumbersAreHighlighted)
{
    pages.ShellAttribute("text-colors", "normal:#000001;selected:#000002;disable:#000003");
    pages.SetSelPage(2);
    MoveTo(300);  // cell 3: page 4
    RecordingSurface surface(600, 40);
    pages.DoPaint(&surface, nullptr);
    std::vector<uint32_t> colours;
    for (const auto& call : surface.Of("PaintText"))
        colours.push_back(call.colour & 0xFFFFFF);
    const uint32_t n = 0x010000, s = 0x020000;
    EXPECT_EQ(colours, (std::vector<uint32_t>{n, n, n, s, s, n, n, n, n}));
    pages.EnableControl(false, false);
    RecordingSurface disabled(600, 40);
    pages.DoPaint(&disabled, nullptr);
    for (const auto& call : disabled.Of("PaintText"))
        EXPECT_EQ(call.colour & 0xFFFFFF, 0x030000u);
}

// A window of 50 controls from one layout file: the tree and where each control lands.
#include "xmldesigner/BuilderProbe.h"

#include "framework/CControlGC.h"

#include <gtest/gtest.h>

using namespace TNC;

// Children are listed newest first (a new control goes to the front of its parent's list), so
// each box's controls appear from the last written to the first. The numbers: the body is
// 420 high under the 40-pixel header; the content column starts at 120 + 6; each row of cards
// is 120 high with 6 between rows, and a card's padding of 4 is the margin its item keeps
// around it, so the first card sits at (130, 50), 158 x 112 (the row's 508 pixels less two
// gaps, shared 166, 165, 165, the extra pixel to the first).
static const char kWindow50[] = R"(window TestRtBuilderBox 0,0 640x480
  clock TestRtBuilderLeaf 580,460 60x20
  message TestRtBuilderLeaf 0,460 580x20
  card TestRtBuilderBox 473,302 157x112
    button TestRtBuilderLeaf 473,346 60x24
    check TestRtBuilderLeaf 473,324 157x20
    label TestRtBuilderLeaf 473,302 157x20
  card TestRtBuilderBox 302,302 157x112
    button TestRtBuilderLeaf 302,346 60x24
    check TestRtBuilderLeaf 302,324 157x20
    label TestRtBuilderLeaf 302,302 157x20
  card TestRtBuilderBox 130,302 158x112
    button TestRtBuilderLeaf 130,346 60x24
    check TestRtBuilderLeaf 130,324 158x20
    label TestRtBuilderLeaf 130,302 158x20
  card TestRtBuilderBox 473,176 157x112
    button TestRtBuilderLeaf 473,220 60x24
    check TestRtBuilderLeaf 473,198 157x20
    label TestRtBuilderLeaf 473,176 157x20
  card TestRtBuilderBox 302,176 157x112
    button TestRtBuilderLeaf 302,220 60x24
    check TestRtBuilderLeaf 302,198 157x20
    label TestRtBuilderLeaf 302,176 157x20
  card TestRtBuilderBox 130,176 158x112
    button TestRtBuilderLeaf 130,220 60x24
    check TestRtBuilderLeaf 130,198 158x20
    label TestRtBuilderLeaf 130,176 158x20
  card TestRtBuilderBox 473,50 157x112
    button TestRtBuilderLeaf 473,94 60x24
    check TestRtBuilderLeaf 473,72 157x20
    label TestRtBuilderLeaf 473,50 157x20
  card TestRtBuilderBox 302,50 157x112
    button TestRtBuilderLeaf 302,94 60x24
    check TestRtBuilderLeaf 302,72 157x20
    label TestRtBuilderLeaf 302,50 157x20
  card TestRtBuilderBox 130,50 158x112
    button TestRtBuilderLeaf 130,94 60x24
    check TestRtBuilderLeaf 130,72 158x20
    label TestRtBuilderLeaf 130,50 158x20
  sidebar TestRtBuilderBox 0,40 120x420
    nav TestRtBuilderLeaf 4,184 112x24
    nav TestRtBuilderLeaf 4,156 112x24
    nav TestRtBuilderLeaf 4,128 112x24
    nav TestRtBuilderLeaf 4,100 112x24
    nav TestRtBuilderLeaf 4,72 112x24
    nav TestRtBuilderLeaf 4,44 112x24
  close TestRtBuilderLeaf 608,8 24x24
  search TestRtBuilderLeaf 480,8 120x24
  title TestRtBuilderLeaf 40,8 432x24
  logo TestRtBuilderLeaf 8,8 24x24
)";

TEST(XmlBuilderTree, FiftyControlWindowBuildsTheExpectedTree)
{
    JournalManager manager;
    BuilderScope scope;
    XmlBuilder builder;
    ASSERT_EQ(builder.ParseUiFile(FixturePath("window50.xml").c_str(), &manager, nullptr, nullptr, nullptr), 1);
    manager.root.Layout(0, 0, 640, 480, 0);
    CControlUI* window = GCManager()->FindControl("window", &manager);
    ASSERT_NE(window, nullptr);
    std::string dump;
    DumpControl(window, 0, dump);
    EXPECT_EQ(dump, kWindow50);
    int lines = 0;
    for (char c : dump)
        lines += c == '\n';
    EXPECT_EQ(lines, 50);
    EXPECT_EQ(manager.About(UIMSG_WINDOW_RESIZE, nullptr), std::vector<LPARAM>{LPARAM((480 << 16) | 640)});
}

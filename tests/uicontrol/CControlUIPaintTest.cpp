/*
 * Paints controls into an in-memory 32-bit picture and checks the order of paint phases, which
 * phases are skipped, where pixels land, how corner radii resolve, which children are culled, how
 * a pending DPI change spreads, and what snapshot files hold. Canvas wraps a zeroed byte buffer as
 * a GSurface, and At reads pixels back. PhaseProbe overrides the paint hooks so that each call
 * appends "name phase" to one static journal, which every fixture clears in SetUp. Each test
 * creates its controls against the fixture's RecordingManager before it calls OnPaintControl.
 */
#include "uicontrol/CControlUI.h"

#include "graphics/GImage.h"
#include "support/ScopedPointScale.h"
#include "support/TempFolder.h"
#include "surface/GSurface.h"
#include "uicontrol/ControlProbe.h"

#include <gtest/gtest.h>

#include <fstream>
#include <tuple>
#include <iterator>
#include <string>
#include <vector>

using namespace TNC;

namespace {

// Colours are written with red in the low byte (0x00BBGGRR), so a painted, opaque kRed reads back
// through Canvas::At as 0xFFFF0000.
constexpr uint32_t kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x00FF00;

// A 240 x 160 BGRA picture, cleared to transparent black.
struct Canvas {
    static constexpr int W = 240, H = 160;
    // Value-initialised to zero, so all 240 × 160 × 4 = 153600 bytes start as transparent black,
    // and a read of 0 means nothing was painted there.
    std::vector<unsigned char> bytes = std::vector<unsigned char>(size_t(W) * H * 4);
    // Declared after bytes because members initialise in declaration order, so bytes.data()
    // already points at the buffer; the row stride is W * 4 = 960 bytes at 32 bits per pixel.
    GSurface surface{bytes.data(), W, H, W * 4, 32, nullptr};
    // Blue, green, red, alpha packed as 0xAARRGGBB.
    uint32_t At(int x, int y) const
    {
        // Callers keep x in [0, 240) and y in [0, 160); for example (1, 2) starts at byte (2 * 240
        // + 1) * 4 = 1924.
        const unsigned char* p = &bytes[(size_t(y) * W + x) * 4];
        return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
};

// Records its paint phases in a shared journal.
struct PhaseProbe : ControlProbe {
    // One hook serves both shadow kinds, and the inset flag picks the journal entry; the call then
    // goes on to the base so that shadow pixels are still drawn.
    int DoPaintShadow(ISurface* s, bool inset, RECT* r) override
    {
        Note(inset ? "inset-shadow" : "shadow");
        return CControlUI::DoPaintShadow(s, inset, r);
    }
    int DoPaintBackGround(ISurface* s, RECT* r) override
    {
        Note("back");
        return CControlUI::DoPaintBackGround(s, r);
    }
    // Records the content phase and draws nothing, so every pixel the tests check comes from the
    // base shadow, background and border code.
    int DoPaint(ISurface*, RECT*) override
    {
        Note("paint");
        return 1;
    }
    int DoPaintBorder(ISurface* s, RECT* r) override
    {
        Note("border");
        return CControlUI::DoPaintBorder(s, r);
    }
    // Only records the phase and returns 0 without calling the base.
    int DoPaintFinished(ISurface*, RECT*) override
    {
        Note("finished");
        return 0;
    }
    // The journal is static, so a parent and its children write into the same list, and their
    // entries interleave in the order the calls happen, e.g. "root back" before "child back".
    void Note(const char* phase) { phases.push_back(std::string(GetVarName().c_str()) + " " + phase); }
    void MarkDpiPending() { m_flags |= DpiPending; }
    bool DpiIsPending() const { return (m_flags & DpiPending) != 0; }
    // HotState is widened to 64 bits before it is inverted, so the clearing mask keeps every
    // higher flag bit set.
    void SetHot(bool hot) { m_flags = hot ? (m_flags | HotState) : (m_flags & ~uint64_t(HotState)); }

    static std::vector<std::string> phases;
};
std::vector<std::string> PhaseProbe::phases;

// All four states get the same colour, so the pixels a test checks do not depend on whether the
// control is hot, selected or disabled.
void Colour(CControlUI& c, ColorSceneType scene, uint32_t colour)
{
    COLORSTYLE style;
    style.normal = style.highlight = style.selected = style.disable = colour;
    c.SetControlColorsStyle(scene, style);
}

struct PaintFixture : ::testing::Test {
    RegistryScope registry;
    RecordingManager manager;
    Canvas canvas;
    // The journal outlives each test, so it must be emptied before every test starts.
    void SetUp() override { PhaseProbe::phases.clear(); }
};

}  // namespace

TEST_F(PaintFixture, PhasesRunInOrderAroundTheChildren)
{
    PhaseProbe root, child;
    root.Create(&manager, "root", "", 0, RECT{0, 0, 200, 100}, nullptr, 0);
    child.Create(&manager, "child", "", 0, RECT{10, 10, 50, 50}, &root, 0);
    // The second-to-last argument picks the shadow kind: the first call adds an outer shadow and
    // the second an inset one, so both shadow phases appear.
    root.GetShadowContain()->AddShadow(2, 2, 0, 0, 0, 0, GColor(0u), false, true);
    root.GetShadowContain()->AddShadow(0, 0, 2, 2, 0, 0, GColor(0u), true, true);
    // The border is painted only when its show timing allows it; Always makes "root border"
    // appear.
    root.SetBorderShowTiming(ShowModel_Always);
    EXPECT_EQ(root.OnPaintControl(&canvas.surface, nullptr, nullptr), 1);
    // A parent paints its outer shadow, background, inset shadow and content, then every child in
    // full, and only then its own border and the finished step, so the border lies over its
    // children.
    const std::vector<std::string> expected = {"root shadow",  "root back",   "root inset-shadow", "root paint",
                                               "child shadow", "child back",  "child inset-shadow", "child paint", "child finished",    "root border",
                                               "root finished"};
    EXPECT_EQ(PhaseProbe::phases, expected);
    EXPECT_EQ(root.Count(UIMSG_PREPAINT), 1);

    // Shown only while hot or focused: no background and no shadows, the border on its own timing.
    PhaseProbe::phases.clear();
    // With the background set to Focus and the root neither hot nor focused, the background and
    // both shadows are skipped, while the border still comes just before "root finished".
    root.SetBkShowTiming(ShowModel_Focus);
    root.OnPaintControl(&canvas.surface, nullptr, nullptr);
    EXPECT_EQ(PhaseProbe::phases.front(), "root paint");
    EXPECT_EQ(PhaseProbe::phases[PhaseProbe::phases.size() - 2], "root border");
    PhaseProbe::phases.clear();
    root.SetHot(true);
    root.OnPaintControl(&canvas.surface, nullptr, nullptr);
    EXPECT_EQ(PhaseProbe::phases.front(), "root shadow");
}

TEST_F(PaintFixture, NothingWithoutSurfaceManagerOrSize)
{
    PhaseProbe loose, flat;
    // loose was never created, flat has zero width, and the last call has no surface; each returns
    // 0 and journals nothing.
    EXPECT_EQ(loose.OnPaintControl(&canvas.surface, nullptr, nullptr), 0);
    flat.Create(&manager, "flat", "", 0, RECT{0, 0, 0, 10}, nullptr, 0);
    EXPECT_EQ(flat.OnPaintControl(&canvas.surface, nullptr, nullptr), 0);
    EXPECT_EQ(flat.OnPaintControl(nullptr, nullptr, nullptr), 0);
    EXPECT_TRUE(PhaseProbe::phases.empty());
}

TEST_F(PaintFixture, BackgroundAndThickBorderLandOnTheirPixels)
{
    ControlProbe root;
    root.Create(&manager, "root", "", 0, RECT{20, 20, 220, 120}, nullptr, 0);
    Colour(root, ColorSceneBack, kRed);
    Colour(root, ColorSceneBorder, kBlue);
    // The border rectangle 20..220 is shrunk by 2 to 22..218, and the 3-pixel stroke is drawn
    // along it.
    root.SetBorderSize(3);
    root.SetBorderShowTiming(ShowModel_Always);
    root.OnPaintControl(&canvas.surface, nullptr, nullptr);
    EXPECT_EQ(canvas.At(120, 70), 0xFFFF0000u);  // background
    // The border rectangle is shrunk by 2 and stroked 3 wide: it covers the columns near 22.
    EXPECT_EQ(canvas.At(22, 70), 0xFF0000FFu);
    // The right edge of the shrunk rectangle lies at 218, so the stroke covers column 217.
    EXPECT_EQ(canvas.At(217, 70), 0xFF0000FFu);
    EXPECT_EQ(canvas.At(28, 70), 0xFFFF0000u);
    // Column 10 lies left of the control at x = 20 and stays at its initial zero.
    EXPECT_EQ(canvas.At(10, 70), 0u);

    // A repaint wholly inside the border rectangle does not touch it.
    RECT inside{40, 40, 100, 100}, touching{22, 40, 100, 100};
    // The border is drawn only if the repaint area reaches the stroke; a rectangle inside 22..218
    // returns 0.
    EXPECT_EQ(root.DoPaintBorder(&canvas.surface, &inside), 0);
    EXPECT_EQ(root.DoPaintBorder(&canvas.surface, &touching), 1);
}

TEST_F(PaintFixture, OpacityFadesOnlyTheBackground)
{
    ControlProbe root;
    root.Create(&manager, "root", "", 0, RECT{20, 20, 220, 120}, nullptr, 0);
    Colour(root, ColorSceneBack, kRed);
    // The qualified call runs CControlUI's own attribute parsing rather than any override; the
    // string "128" becomes an opacity of 128 out of 255.
    root.CControlUI::ShellAttribute("opacity", "128");
    EXPECT_EQ(root.GetOpacity(), 128);
    root.OnPaintControl(&canvas.surface, nullptr, nullptr);
    EXPECT_EQ(canvas.At(120, 70) >> 24, 128u);  // red at half strength over transparent black
}

TEST_F(PaintFixture, RadiiResolvePercentagesAndPointScale)
{
    ControlProbe c;
    c.Create(&manager, "c", "", 0, RECT{0, 0, 200, 100}, nullptr, 0);
    RoundRectRadius stored{50, 50, 8, 8, 0, 0, 0, 0};
    c.SetBorderRoundSize(stored);
    // Both corners get flag 1, yet they resolve differently below: leftTop 50 × 50 becomes 100 ×
    // 50, which is 50% of the 200 × 100 rectangle, while rightTop 8 × 8 becomes 8 × 1.5 = 12.
    c.SetBorderRoundFlags(0, 1);
    c.SetBorderRoundFlags(1, 1);
    ScopedPointScale scale(1.5);
    RoundRectRadius r;
    c.GetRoundRadius(r);
    EXPECT_EQ(r.leftTopX, 100);
    EXPECT_EQ(r.leftTopY, 50);
    EXPECT_EQ(r.rightTopX, 12);
    EXPECT_EQ(r.rightTopY, 12);

    // The rounded corner leaves the corner pixel unpainted, the square one paints it.
    Colour(c, ColorSceneBack, kGreen);
    c.OnPaintControl(&canvas.surface, nullptr, nullptr);
    // (2, 2) lies in the cut-away part of the 100 × 50 top-left arc, so it stays at zero; (2, 98)
    // is in the bottom-left corner, which has radius 0, so it is painted.
    EXPECT_EQ(canvas.At(2, 2), 0u);
    EXPECT_EQ(canvas.At(100, 50), 0xFF00FF00u);
    EXPECT_EQ(canvas.At(2, 98), 0xFF00FF00u);
}

TEST_F(PaintFixture, OutsideTheDirtyAreaOnlyTheOuterShadowIsDrawn)
{
    PhaseProbe c;
    c.Create(&manager, "c", "", 0, RECT{50, 50, 100, 100}, nullptr, 0);
    Colour(c, ColorSceneBack, kRed);
    // An outer shadow offset 40 to the right reaches columns 140 and up, beyond the control's
    // right edge at 100, so it falls into the dirty area at 110..150.
    c.GetShadowContain()->AddShadow(40, 0, 0, 0, 0, 0, GColor(0, 0, 255, 255), false, true);
    RECT dirty{110, 50, 150, 100};
    EXPECT_EQ(c.OnPaintControl(&canvas.surface, &dirty, &dirty), 0);
    EXPECT_EQ(PhaseProbe::phases, std::vector<std::string>{"c shadow"});
    // Canvas::At puts blue in the low byte.
    EXPECT_NE(canvas.At(120, 75) & 0xFF, 0u);  // blue shadow in the dirty area
    EXPECT_EQ(canvas.At(75, 75), 0u);          // the control itself untouched
}

// A repaint beside a control shows, inside the dirty area, what a whole paint shows there: the
// outer shadow when the background (which the shadow goes with) is shown, nothing when it is not.
TEST_F(PaintFixture, BesideTheDirtyAreaTheShadowIsWhatAWholePaintShows)
{
    for (ShowModel back : {ShowModel_Always, ShowModel_Never}) {
        SCOPED_TRACE(int(back));
        // Each paint builds a new control with the same settings, so the whole paint and the
        // partial paint differ only in their dirty area.
        auto paint = [back, this](Canvas& target, RECT* dirty) {
            PhaseProbe c;
            c.Create(&manager, "c", "", 0, RECT{50, 50, 100, 100}, nullptr, 0);
            Colour(c, ColorSceneBack, kRed);
            c.SetBkShowTiming(back);
            c.GetShadowContain()->AddShadow(6, 6, 2, 2, 3, 3, GColor(0, 0, 255, 255), false, true);
            c.OnPaintControl(&target.surface, dirty, dirty);
        };
        Canvas whole, beside;
        paint(whole, nullptr);
        // The strip right of the control and below its bottom edge, where the offset and spread
        // shadow can fall.
        RECT dirty{100, 50, 140, 120};
        paint(beside, &dirty);
        int shaded = 0, differ = 0;
        for (int y = dirty.top; y < dirty.bottom; ++y)
            for (int x = dirty.left; x < dirty.right; ++x) {
                shaded += whole.At(x, y) != 0;
                differ += beside.At(x, y) != whole.At(x, y);
            }
        EXPECT_EQ(shaded > 0, back == ShowModel_Always);
        // Pixel for pixel, the partial paint must match the whole paint inside the dirty area, in
        // both show modes.
        EXPECT_EQ(differ, 0);
    }
}

TEST_F(PaintFixture, ChildrenUnderTheirNextSiblingOrOutsideAreSkipped)
{
    PhaseProbe root, big, small, equalA, equalB;
    root.Create(&manager, "root", "", 0, RECT{0, 0, 200, 100}, nullptr, 0);
    // New children go first: small's next sibling is big, equalB's is equalA.
    big.Create(&manager, "big", "", 0, RECT{0, 0, 100, 100}, &root, 0);
    small.Create(&manager, "small", "", 0, RECT{10, 10, 50, 50}, &root, 0);
    equalA.Create(&manager, "equalA", "", 0, RECT{110, 10, 150, 50}, &root, 0);
    equalB.Create(&manager, "equalB", "", 0, RECT{110, 10, 150, 50}, &root, 0);
    root.OnPaintControl(&canvas.surface, nullptr, nullptr);
    auto painted = [](const char* name) {
        for (const std::string& line : PhaseProbe::phases)
            if (line == std::string(name) + " paint")
                return true;
        return false;
    };
    // small lies wholly inside big, which comes next in the list, so small is skipped; equalB is
    // still painted although equalA has the same rectangle, so an equal sibling does not hide it.
    EXPECT_FALSE(painted("small"));
    EXPECT_TRUE(painted("big"));
    EXPECT_TRUE(painted("equalA"));
    EXPECT_TRUE(painted("equalB"));

    // A dirty area over the right half leaves out the left children and their subtrees.
    PhaseProbe::phases.clear();
    // big spans 0..100 and misses 105..200, so it and its subtree are left out.
    RECT dirty{105, 0, 200, 100};
    root.OnPaintControl(&canvas.surface, &dirty, nullptr);
    EXPECT_FALSE(painted("big"));
    EXPECT_TRUE(painted("equalA"));
}

TEST_F(PaintFixture, DpiPendingReachesTheChildrenOnePaintAtATime)
{
    PhaseProbe root, child, grandchild;
    root.Create(&manager, "root", "", 0, RECT{0, 0, 200, 100}, nullptr, 0);
    child.Create(&manager, "child", "", 0, RECT{0, 0, 100, 100}, &root, 0);
    grandchild.Create(&manager, "grand", "", 0, RECT{0, 0, 50, 50}, &child, 0);
    root.MarkDpiPending();
    RECT away{300, 300, 310, 310};
    // The root handles its own pending DPI change even when the dirty area misses it, then marks
    // its direct child pending; the grandchild is not reached yet.
    root.OnPaintControl(&canvas.surface, &away, nullptr);  // outside: children are not visited
    EXPECT_EQ(root.Count(UIMSG_DPI_CHANGED), 1);
    EXPECT_FALSE(root.DpiIsPending());
    EXPECT_TRUE(child.DpiIsPending());
    EXPECT_FALSE(grandchild.DpiIsPending());
    // A full paint visits the child, which handles the change and passes it on to the grandchild
    // in the same paint; the root's flag is already clear, so its count stays at 1.
    root.OnPaintControl(&canvas.surface, nullptr, nullptr);
    EXPECT_EQ(child.Count(UIMSG_DPI_CHANGED), 1);
    EXPECT_EQ(grandchild.Count(UIMSG_DPI_CHANGED), 1);
    EXPECT_EQ(root.Count(UIMSG_DPI_CHANGED), 1);
}

TEST_F(PaintFixture, LaterSiblingsTogetherCoverAControl)
{
    PhaseProbe root, under, left, right;
    root.Create(&manager, "root", "", 0, RECT{0, 0, 200, 100}, nullptr, 0);
    right.Create(&manager, "right", "", 0, RECT{50, 0, 100, 100}, &root, 0);
    left.Create(&manager, "left", "", 0, RECT{0, 0, 50, 100}, &root, 0);
    under.Create(&manager, "under", "", 0, RECT{0, 0, 100, 100}, &root, 0);
    // under was created last, so it comes first, and left (0..50) plus right (50..100) together
    // cover its 0..100 area; left's only later sibling, right, does not cover it.
    EXPECT_EQ(under.TestOrder(), 1);
    EXPECT_EQ(left.TestOrder(), 0);
    // Shortening right to 90 leaves rows 90..100 of under uncovered.
    right.MoveControl(RECT{50, 0, 100, 90}, 0);
    EXPECT_EQ(under.TestOrder(), 0);
    right.MoveControl(RECT{50, 0, 100, 100}, 0);
    // With ZOverSpeedup set, a control that its later siblings cover paints nothing and returns 0.
    under.ModifyControlFlags(ZOverSpeedup, 0);
    EXPECT_EQ(under.OnPaintControl(&canvas.surface, nullptr, nullptr), 0);
}

TEST_F(PaintFixture, SnapshotsWriteFilesAtOnce)
{
    TempFolder folder;
    ControlProbe root, child;
    root.Create(&manager, "root", "", 0, RECT{0, 0, 40, 30}, nullptr, 0);
    child.Create(&manager, "child", "", 0, RECT{20, 10, 60, 50}, &root, 0);  // reaches out of root
    Colour(root, ColorSceneBack, kRed);
    child.SetBkShowTiming(ShowModel_Never);
    // An empty or null path writes nothing and returns 0.
    EXPECT_EQ(root.SaveAsImage(""), 0);
    EXPECT_EQ(root.SaveAsImage(nullptr), 0);
    EXPECT_EQ(root.SaveAsLongImage(""), 0);

    const std::string png = folder.File("a.png"), jpg = folder.File("b.jpg");
    EXPECT_EQ(root.SaveAsImage(png.c_str()), 1);
    // SaveAsImage keeps root's 40 × 30 size, while SaveAsLongImage grows to 60 × 50 so that it
    // takes in the child, which reaches out to (60, 50) in root's frame.
    EXPECT_EQ(root.SaveAsLongImage(jpg.c_str()), 1);
    for (const auto& [path, w, h] : {std::tuple{png, 40, 30}, std::tuple{jpg, 60, 50}}) {
        SCOPED_TRACE(path);
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        GImage image;
        ASSERT_TRUE(image.LoadBufferImage(bytes.data(), int(bytes.size())));
        EXPECT_EQ(image.WidthPixel(), w);
        EXPECT_EQ(image.HeightPixel(), h);
        int r, g, b, a;
        // Asks the image for the byte offset of each channel, so the checks below do not depend on
        // the decoded pixel layout.
        image.GetImageChanelIndex(r, g, b, a);
        const unsigned char* inside = image.RowPtr(5, 5);
        // Loose bounds leave room for JPEG compression while still telling red from other colours.
        EXPECT_GT(inside[r], 200);
        EXPECT_LT(inside[g], 60);
        // Only the long image has an area outside root; there the child's background is Never and
        // nothing paints, so it reads white.
        if (w == 60) {  // white where nothing paints
            const unsigned char* outside = image.RowPtr(50, 45);
            EXPECT_GT(outside[g], 200);
            EXPECT_GT(outside[b], 200);
        }
    }
}

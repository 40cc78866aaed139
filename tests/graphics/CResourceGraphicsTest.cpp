/*
 * Checks the CResourceGraphics registry's named tables of images, GIFs, SVG documents, gradient
 * brushes and ramps, icon sets, colour sets, style sheets and chart styles, each looked up by its
 * exact, case-sensitive name. Raw objects handed to the registry are owned by it, and a replaced
 * one stays alive until the registry itself is destroyed. Shared chart styles, by contrast, are
 * released as soon as they are replaced. Loaders return null and register nothing on bad input. An
 * installed registry stops being the global one once it is destroyed.
 */
#include "graphics/CResourceGraphics.h"

#include "graphics/GBrushGradient.h"
#include "graphics/GImage.h"
#include "graphics/GImageIconInfo.h"
#include "graphics/GPathStorageSVG.h"
#include "graphics/GradientColors.h"

#include "../support/ImageBytes.h"

#include <gtest/gtest.h>

using namespace TNC;

namespace {

// The chart style records are the charts' own; an aliasing pointer stands in for one here.
template <typename Style>
std::shared_ptr<Style> StandInStyle(const std::shared_ptr<int>& owner)
{
    // The aliasing constructor shares owner's count while pointing at its int, so use_count shows
    // how many holds the registry keeps. The tests only compare this pointer and never read a
    // style through it.
    return std::shared_ptr<Style>(owner, reinterpret_cast<Style*>(owner.get()));
}

}  // namespace

TEST(CResourceGraphics, ImageBytesUnderARegisteredNameReturnTheRegisteredImage)
{
    CResourceGraphics registry;
    std::vector<uint8_t> small = SolidPng(2, 2, 255, 0, 0), large = SolidPng(5, 3, 0, 0, 255);
    GImage* first = registry.LoadSGImageFromBuffer("logo", small.data(), int(small.size()));
    ASSERT_NE(first, nullptr);
    // A second load under a name already taken returns the first image and ignores the new bytes:
    // the width stays 2, not 5.
    EXPECT_EQ(registry.LoadSGImageFromBuffer("logo", large.data(), int(large.size())), first);
    EXPECT_EQ(first->WidthPixel(), 2);

    // Failures register nothing.
    const uint8_t junk[] = {1, 2, 3};
    EXPECT_EQ(registry.LoadSGImageFromBuffer("junk", junk, 3), nullptr);
    EXPECT_EQ(registry.GetSGImage("junk"), nullptr);
    // An empty name, a zero size and a null buffer each fail as well.
    EXPECT_EQ(registry.LoadSGImageFromBuffer("", small.data(), int(small.size())), nullptr);
    EXPECT_EQ(registry.LoadSGImageFromBuffer("empty", small.data(), 0), nullptr);
    EXPECT_EQ(registry.LoadSGImageFromBuffer("null", nullptr, 10), nullptr);
}

TEST(CResourceGraphics, GifsLiveBesideImagesAndMayBeNamelessly)
{
    CResourceGraphics registry;
    std::vector<uint8_t> png = SolidPng(2, 2, 255, 0, 0);
    GImage* still = registry.LoadSGImageFromBuffer("anim", png.data(), int(png.size()));
    // GIFs live in their own table, so the same name holds a still image and a GIF side by side.
    GImageGIF* gif = registry.LoadSGImageGIFFromBuffer("anim", kTwoFrameGif, int(sizeof kTwoFrameGif));
    ASSERT_NE(gif, nullptr);
    EXPECT_NE(static_cast<GImage*>(gif), still);
    EXPECT_EQ(registry.GetSGImage("anim"), still);
    EXPECT_EQ(registry.GetSGImageGIF("anim"), gif);
    EXPECT_EQ(gif->LayerCounts(), 2);
    // Unlike the still-image loader, the GIF loader still returns an object for an empty name.
    EXPECT_NE(registry.LoadSGImageGIFFromBuffer("", kTwoFrameGif, int(sizeof kTwoFrameGif)), nullptr);
}

// Controls keep borrowed pointers across a reload of a name: the replaced object must stay
// readable until the registry goes (ASan reports a use after free otherwise).
TEST(CResourceGraphics, ReplacedObjectsStayAliveUntilTheRegistryGoes)
{
    auto registry = std::make_unique<CResourceGraphics>();
    auto* oldBrush = new GBrushGradientLinear(0, 0, 1, 0);
    registry->AddGradientBrush("fill", oldBrush);
    // Replacing the brush must not free oldBrush, because the next lines still use it.
    registry->AddGradientBrush("fill", new GBrushGradientRadial());
    EXPECT_EQ(registry->GetGradientBrush("fill")->GetBrushStyle(), BrushStyleRadial);
    oldBrush->ApplyBrushRect(RECT{0, 0, 10, 10});
    EXPECT_EQ(oldBrush->GetBrushStyle(), BrushStyleLinear);

    auto* oldRamp = new GradientLinearColors(GColor(0, 0, 0, 255), GColor(255, 255, 255, 255));
    registry->AddGradientColors("ramp", oldRamp);
    // Registering null clears the lookup, yet oldRamp stays readable with its 256 entries.
    registry->AddGradientColors("ramp", nullptr);
    EXPECT_EQ(registry->GetGradientColors("ramp"), nullptr);
    EXPECT_EQ(oldRamp->Size(), 256u);

    auto* oldSet = new GImageIconMulti();
    registry->AddSGImageIconInfo("icons", oldSet);
    registry->AddSGImageIconInfo("icons", new GImageIconSingle());
    // oldSet is still read after its replacement, so it must not have been freed.
    EXPECT_EQ(oldSet->IsEmpty(), 1);

    // Adding the current object again, or bringing a replaced one back, owns it only once.
    auto* back = new GBrushGradientConic();
    registry->AddGradientBrush("swap", back);
    // Adding back twice, then a radial brush, then back again must leave back owned only once;
    // otherwise reset would release it twice.
    registry->AddGradientBrush("swap", back);
    registry->AddGradientBrush("swap", new GBrushGradientRadial());
    registry->AddGradientBrush("swap", back);
    EXPECT_EQ(registry->GetGradientBrush("swap"), back);
    // Destroying the registry here frees everything it owns, so a double release or an early free
    // of a replaced object shows up at this point.
    registry.reset();
}

TEST(CResourceGraphics, SvgUnderARegisteredNameIsReplacedAndTheOldOneKept)
{
    CResourceGraphics registry;
    // The size stops before the junk: the caller's text needs no terminator.
    const char one[] = "<svg viewBox='0 0 10 10'><rect width='4' height='4'/></svg>junk";
    const char two[] = "<svg viewBox='0 0 20 20'><circle r='3'/><circle r='4'/></svg>";
    // sizeof one counts the four junk bytes and the terminator, so subtracting 5 ends the text at
    // </svg>. For two, subtracting 1 drops only the terminator.
    GPathStorageSVG* first = registry.LoadSVGFromBuffer("icon", one, int(sizeof one - 5));
    ASSERT_NE(first, nullptr);
    GPathStorageSVG* second = registry.LoadSVGFromBuffer("icon", two, int(sizeof two - 1));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(registry.GetSVGImage("icon"), second);
    EXPECT_EQ(second->PathCounts(), 2);
    EXPECT_EQ(first->PathCounts(), 1);  // a control drawing the old document still can
    // A failed load leaves the current entry in place.
    EXPECT_EQ(registry.LoadSVGFromBuffer("icon", nullptr, 10), nullptr);
    EXPECT_EQ(registry.GetSVGImage("icon"), second);
}

TEST(CResourceGraphics, NamesDifferingInCaseAreDifferentEntries)
{
    CResourceGraphics registry;
    std::vector<uint8_t> red = SolidPng(1, 1, 255, 0, 0), blue = SolidPng(3, 1, 0, 0, 255);
    GImage* lower = registry.LoadSGImageFromBuffer("logo", red.data(), int(red.size()));
    GImage* upper = registry.LoadSGImageFromBuffer("Logo", blue.data(), int(blue.size()));
    EXPECT_NE(lower, upper);
    EXPECT_EQ(registry.GetSGImage("LOGO"), nullptr);

    auto* brush = new GBrushGradientLinear();
    registry.AddGradientBrush("Fill", brush);
    // Lookup needs the exact case: fill finds nothing, while Fill finds brush.
    EXPECT_EQ(registry.GetGradientBrush("fill"), nullptr);
    EXPECT_EQ(registry.GetGradientBrush("Fill"), brush);
}

TEST(CResourceGraphics, ColourSetsSetOnlyTheStatesTheyName)
{
    CResourceGraphics registry;
    registry.AddColors("onlyNormal", {{"normal", 0x11}});
    // Only state names in the map are set. light is not a state name, and DISABLE matches disable
    // regardless of case.
    registry.AddColors("light", {{"light", 0x22}, {"DISABLE", 0x44}});
    registry.AddColors("onlyNormal", {});  // an empty map leaves the set alone

    const COLORSTYLE before{1, 2, 3, 4};
    struct Case {
        const char* name;
        const char* set;
        COLORSTYLE expected;
    } cases[] = {
        {"only normal changes", "onlyNormal", {0x11, 2, 3, 4}},
        {"light is no state name here", "light", {1, 2, 3, 0x44}},
        {"unknown set changes nothing", "missing", {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        COLORSTYLE style = before;
        // GetColors writes only the states the named set holds and leaves the rest of style as it
        // was. An unknown set leaves style unchanged.
        registry.GetColors(c.set, style);
        EXPECT_EQ(style.normal, c.expected.normal);
        EXPECT_EQ(style.highlight, c.expected.highlight);
        EXPECT_EQ(style.selected, c.expected.selected);
        EXPECT_EQ(style.disable, c.expected.disable);
    }
}

TEST(CResourceGraphics, StyleSheetsAndChartStylesAreCopiedAndShared)
{
    CResourceGraphics registry;
    std::vector<TnStringPairA> pairs{{"bkcolor", "#FF0000"}};
    registry.AddStyleSheet("button", pairs);
    std::vector<TnStringPairA> out{{"keep", "me"}};
    // A missing sheet returns 0 and leaves out untouched. A found sheet returns 1 and replaces the
    // contents of out rather than appending to them.
    EXPECT_EQ(registry.GetStyleSheet("missing", out), 0);
    EXPECT_EQ(out[0].first, "keep");
    EXPECT_EQ(registry.GetStyleSheet("button", out), 1);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].second, "#FF0000");

    auto first = std::make_shared<int>(1), second = std::make_shared<int>(2);
    registry.AddBoxPlotStyle("box", StandInStyle<BoxPlotStyle>(first));
    // The registry keeps one reference, so first counts 2. Replacing the style drops that count
    // back to 1.
    EXPECT_EQ(first.use_count(), 2);
    registry.AddBoxPlotStyle("box", StandInStyle<BoxPlotStyle>(second));
    EXPECT_EQ(first.use_count(), 1);
    EXPECT_EQ(registry.GetBoxPlotStyle("box").get(), reinterpret_cast<BoxPlotStyle*>(second.get()));
    registry.AddCandlesStyle("candles", StandInStyle<CandlesStyle>(first));
    EXPECT_NE(registry.GetCandlesStyle("candles"), nullptr);
    // Candle styles and box-plot styles are separate tables, and box was added only as a box-plot
    // style.
    EXPECT_EQ(registry.GetCandlesStyle("box"), nullptr);
}

TEST(CResourceGraphics, ADestroyedRegistryIsNoLongerInstalled)
{
    auto registry = std::make_unique<CResourceGraphics>();
    InstallResourceGraphics(registry.get());
    EXPECT_EQ(ResourceGraphics(), registry.get());
    registry.reset();
    // Destroying the installed registry resets the global to null, so ResourceGraphics never hands
    // out the freed object.
    EXPECT_EQ(ResourceGraphics(), nullptr);
}

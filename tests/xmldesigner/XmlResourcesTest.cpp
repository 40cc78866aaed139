// Resource and theme documents into the registries.
#include "support/ImageBytes.h"
#include "support/TempFolder.h"
#include "xmldesigner/XmlBuilder.h"

#include "graphics/CResourceGraphics.h"
#include "graphics/ChartStyles.h"
#include "graphics/GBrushGradient.h"
#include "graphics/GFont.h"
#include "graphics/GImage.h"
#include "graphics/GradientColors.h"
#include "graphics/ThemeColor.h"
#include "graphics/UtilsColor.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace TNC;

namespace {

// Fresh registries for one test.
struct Registries {
    // Installs both members as the current registries, so what the static XmlBuilder calls and the
    // lookups in each test register and read stays inside this one instance.
    Registries()
    {
        InstallResourceGraphics(&graphics);
        InstallResourceFont(&fonts);
    }
    // Clearing with nullptr runs before the members are destroyed, so no later test can reach this
    // test's registries after they are gone.
    ~Registries()
    {
        InstallResourceGraphics(nullptr);
        InstallResourceFont(nullptr);
    }
    CResourceGraphics graphics;
    CResourceFont fonts;
};

// Binary mode writes the text byte for byte; the temporary stream flushes and closes at the end of
// the statement, before the file is read back.
void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

}  // namespace

TEST(XmlResources, StopRampsByTheirStops)
{
    Registries registries;
    // Offsets are written as "0", "0.5", "1", "50%" and "100%", so fractions and percentages are
    // both read; the ramps differ only in how many stops they have.
    EXPECT_EQ(
        XmlBuilder::ApplyResourceWithData(
            "<Resources>"
            "<StopColors id='one' size='16'><stop offset='0' color='#FF0000' opacity='1'/></StopColors>"
            "<StopColors id='two' size='16'><stop offset='0' color='#FF0000' opacity='1'/>"
            "<stop offset='100%' color='#0000FF' opacity='1'/></StopColors>"
            "<StopColors id='three' size='16'><stop offset='0' color='#FF0000' opacity='1'/>"
            "<stop offset='50%' color='#00FF00' opacity='1'/><stop offset='1' color='#0000FF' "
            "opacity='1'/></StopColors>"
            "<StopColors id='same' size='16'><stop offset='0' color='#FF0000'/><stop offset='0.5' color='#FF0000'/>"
            "<stop offset='1' color='#FF0000'/></StopColors>"
            "</Resources>",
            Format_XML),
        1);
    // One stop is not a ramp, so nothing is registered under its id.
    EXPECT_EQ(registries.graphics.GetGradientColors("one"), nullptr);
    // Two stops give a linear ramp whose first entry is the first stop, opaque red.
    auto* two = dynamic_cast<GradientLinearColors*>(registries.graphics.GetGradientColors("two"));
    ASSERT_NE(two, nullptr);
    EXPECT_EQ((*two)[0], GColor(255, 0, 0, 255));
    // A third stop in the middle gives a stop-based ramp; the test samples it exactly at that
    // stop.
    auto* three = dynamic_cast<GradientStopsColors*>(registries.graphics.GetGradientColors("three"));
    ASSERT_NE(three, nullptr);
    // The middle stop at 50 % is green.
    EXPECT_EQ(three->GetColor(0.5), GColor(0, 255, 0, 255));
    // One colour throughout (stops without opacity are transparent): a one-colour ramp.
    auto* same = dynamic_cast<GradientLinearColors*>(registries.graphics.GetGradientColors("same"));
    ASSERT_NE(same, nullptr);
    // Index 15 is the last of the 16 entries; its alpha is 0 because none of these stops gives an
    // opacity.
    EXPECT_EQ((*same)[15], GColor(255, 0, 0, 0));
}

TEST(XmlResources, FontsNeedAPositiveWeight)
{
    Registries registries;
    // The attribute is spelled "font-Weight" as written here; a weight of 0 and a missing weight
    // are both expected to register nothing.
    XmlBuilder::ApplyResourceWithData(
        "<R><Font id='zero' font-family='DejaVu Sans' font-Weight='0'/>"
        "<Font id='none' font-family='DejaVu Sans'/>"
        "<Font id='bold' font-family='DejaVu Sans' font-Weight='12' font-style='bold|italic'/></R>",
        Format_XML);
    EXPECT_EQ(UtilsFont::GetHFont("zero"), nullptr);
    EXPECT_EQ(UtilsFont::GetHFont("none"), nullptr);
    GFont* bold = UtilsFont::GetHFont("bold");
    ASSERT_NE(bold, nullptr);
    // "bold|italic" sets both style flags at once.
    EXPECT_EQ(bold->FontStyle(), GFont::kBold | GFont::kItalic);
}

TEST(XmlResources, ImagesLoadBesideTheFileAndGifsAnimate)
{
    Registries registries;
    TempFolder folder;
    // The upper-case ".GIF" suffix still gives an animated image with both frames.
    std::ofstream(folder.File("spin.GIF"), std::ios::binary)
        .write(reinterpret_cast<const char*>(kTwoFrameGif), sizeof kTwoFrameGif);
    std::vector<uint8_t> png = SolidPng(2, 2, 255, 255, 255);
    std::ofstream(folder.File("white.png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), long(png.size()));
    // The urls are relative and resolve next to images.xml; the plain Image element is expected to
    // register nothing under its id.
    Write(folder.File("images.xml"), "<R><GImage id='spin' url='spin.GIF'/><GImage id='white' url='white.png' "
                                     "remove-bgcolor='#FFFFFF'/><Image id='ignored' url='white.png'/></R>");
    EXPECT_EQ(XmlBuilder::ApplyResourceWithFile(folder.File("images.xml").c_str(), Format_Auto), 1);
    GImageGIF* spin = registries.graphics.GetSGImageGIF("spin");
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->LayerCounts(), 2);
    GImage* white = registries.graphics.GetSGImage("white");
    ASSERT_NE(white, nullptr);
    ImageDrawInfo info{};
    white->GetImageDrawInfo(&info);
    // The fourth byte of the first pixel is read as its alpha: the white pixel is expected to be
    // fully transparent after remove-bgcolor.
    EXPECT_EQ(static_cast<const uint8_t*>(info.pixels)[3], 0);  // the background colour became transparent
    EXPECT_EQ(registries.graphics.GetSGImage("ignored"), nullptr);
}

TEST(XmlResources, FormatsFollowSuffixesAndAutoTriesXmlFirst)
{
    Registries registries;
    TempFolder folder;
    const std::string xml = "<R><Style id='s' k='v'/></R>";
    const std::string json = "{\"Style\": {\"id\": \"j\", \"k\": \"v\"}}";
    Write(folder.File("upper.XML"), xml);
    Write(folder.File("plain.txt"), xml);
    Write(folder.File("json.xml"), json);
    std::vector<TnStringPairA> pairs;
    // With Format_Auto the suffix decides, so XML content in a ".txt" file is refused and no style
    // appears.
    EXPECT_EQ(XmlBuilder::ApplyResourceWithFile(folder.File("plain.txt").c_str(), Format_Auto), 0);
    EXPECT_EQ(registries.graphics.GetStyleSheet("s", pairs), 0);
    // The suffix check ignores case: ".XML" is accepted.
    EXPECT_EQ(XmlBuilder::ApplyResourceWithFile(folder.File("upper.XML").c_str(), Format_Auto), 1);
    EXPECT_EQ(registries.graphics.GetStyleSheet("s", pairs), 1);
    // An explicit format overrides the suffix, so JSON in a ".xml" file loads.
    EXPECT_EQ(XmlBuilder::ApplyResourceWithFile(folder.File("json.xml").c_str(), Format_JSON), 1);
    EXPECT_EQ(registries.graphics.GetStyleSheet("j", pairs), 1);
    // Exactly one pair means the id is not stored as a pair, and each lookup replaces the vector's
    // contents: "s" had already put k into it, and appending would leave two.
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_STREQ(pairs[0].first.c_str(), "k");
    // Data has no suffix, so Format_Auto falls back to JSON after XML fails; text that is neither
    // returns 0.
    EXPECT_EQ(XmlBuilder::ApplyResourceWithData("{\"Style\": {\"id\": \"auto\", \"k\": \"v\"}}", Format_Auto), 1);
    EXPECT_EQ(registries.graphics.GetStyleSheet("auto", pairs), 1);
    EXPECT_EQ(XmlBuilder::ApplyResourceWithData("not a document", Format_Auto), 0);
    // A format value cast into the enum is expected to be refused, even for valid XML.
    EXPECT_EQ(XmlBuilder::ApplyResourceWithData("<R/>", DataTextFormat(7)), 0);
}

TEST(XmlResources, GlobalStyleFilesApplyOnce)
{
    Registries registries;
    TempFolder folder;
    // The file names itself, and it is named twice.
    Write(folder.File("global.xml"), "<R><GlobalStyleFile url='global.xml'/><Color id='c' normal='#010203'/>"
                                     "<Style id='count' n='1'/></R>");
    Write(folder.File("main.xml"), "<R><GlobalStyleFile url='global.xml'/><GlobalStyleFile url='global.xml'/></R>");
    EXPECT_EQ(XmlBuilder::ApplyResourceWithFile(folder.File("main.xml").c_str(), Format_Auto), 1);
    std::vector<TnStringPairA> pairs;
    EXPECT_EQ(registries.graphics.GetStyleSheet("count", pairs), 1);
    // The applied file's url is itself registered as a style with no pairs; this lookup also
    // empties the vector that "count" had just filled.
    EXPECT_EQ(registries.graphics.GetStyleSheet("global.xml", pairs), 1);
    EXPECT_TRUE(pairs.empty());
    COLORSTYLE colours;
    registries.graphics.GetColors("c", colours);
    // Any non-zero value shows that the colour inside the nested file was registered.
    EXPECT_NE(colours.normal, 0u);
}

TEST(XmlResources, ElementsNeedTheirIdAndWrappersAreTransparent)
{
    Registries registries;
    XmlBuilder::ApplyResourceWithData(
        "<UI><Group><Style id='only'/><Style id='kept' a='1'/><Color id='pair' normal='#FF0000' hot='#00FF00'/>"
        "<linearColors id='hsv' c1='hsv(0,1,1,255)' c2='hsv(120,1,1,255)' size='8'/>"
        "<linearColors id='rgb' model='RGB' c1='#FF0000' c2='#0000FF'/>"
        "<linearGradient id='brush' color='rgb' x1='0' y1='0' x2='1' y2='0'/>"
        "<conicGradient id='cone' color='rgb' cx='0.5' cy='0.5' angle-start='90'/>"
        "<CandlesStyle id='k' color-up='#00FF00' ktype='KLINE_USA'/><BoxPlotStyle id='b' color-bk='#0000FF'/>"
        "<CandlesStyle color-up='#00FF00'/></Group></UI>",
        Format_XML);
    std::vector<TnStringPairA> pairs;
    // A Style with only an id has no pairs, and lookup reports 0 for it.
    EXPECT_EQ(registries.graphics.GetStyleSheet("only", pairs), 0);
    EXPECT_EQ(registries.graphics.GetStyleSheet("kept", pairs), 1);
    // The default model for linearColors with hsv() colours gives a phase ramp, while model='RGB'
    // at 258 gives a plain linear one.
    EXPECT_NE(dynamic_cast<GradientLinearPhaseColors*>(registries.graphics.GetGradientColors("hsv")), nullptr);
    GradientColors* rgb = registries.graphics.GetGradientColors("rgb");
    EXPECT_NE(dynamic_cast<GradientLinearColors*>(rgb), nullptr);
    ASSERT_NE(registries.graphics.GetGradientBrush("brush"), nullptr);
    // The brush holds the very ramp registered as "rgb", compared by pointer.
    EXPECT_EQ(registries.graphics.GetGradientBrush("brush")->GetStatusColors(), rgb);
    EXPECT_EQ(registries.graphics.GetGradientBrush("cone")->GetBrushStyle(), BrushStyleConic);
    std::shared_ptr<CandlesStyle> candles = registries.graphics.GetCandlesStyle("k");
    ASSERT_NE(candles, nullptr);
    // KLINE_USA is expected to read as kType 1; the down colour was not given, so it keeps the
    // value the test pins.
    EXPECT_EQ(candles->kType, 1);
    EXPECT_EQ(candles->downColor, 0x00056E0Fu);
    EXPECT_NE(candles->upColor, CandlesStyle().upColor);
    ASSERT_NE(registries.graphics.GetBoxPlotStyle("b"), nullptr);
    // Only the background colour was given, so the line colour keeps the value the test pins.
    EXPECT_EQ(registries.graphics.GetBoxPlotStyle("b")->lineColor, 0x007D7D7Du);
}

TEST(XmlResources, ThemeColoursAndDefaultFontsInstall)
{
    Registries registries;
    XmlStorageA document;
    // LoadBuffer returns 0 on success; the document has two top-level elements, and only the
    // first, <theme>, is passed to the Apply calls, so index 202 under <other> is never read.
    ASSERT_EQ(
        document.LoadBuffer("<theme><colors index='200' normal='#010101' light='#020202' selected='#030303'/>"
                            "<colors index='201'/><Font index='3' font-family='DejaVu Sans' font-Weight='20' "
                            "font-style='Bold'/><Font index='40' font-family='DejaVu Sans' font-Weight='20'/></theme>"
                            "<other><colors index='202' normal='#FFFFFF'/></other>",
                            -1, 1),
        0);
    const COLORSTYLE before = GetThemeColorStyle(0, 201);
    EXPECT_EQ(XmlBuilder::ApplyThemeColors(document.Root()->FirstChild()), 1);
    EXPECT_EQ(XmlBuilder::ApplyDefaultFonts(document.Root()->FirstChild()), 1);
    // A null element applies nothing and returns 0.
    EXPECT_EQ(XmlBuilder::ApplyThemeColors(nullptr), 0);
    const COLORSTYLE installed = GetThemeColorStyle(0, 200);
    uint32_t one = 0, two = 0, three = 0;
    UtilsColor::ParseStringToColor("#010101", &one);
    UtilsColor::ParseStringToColor("#020202", &two);
    UtilsColor::ParseStringToColor("#030303", &three);
    // "light" fills the highlight slot, and disable stays 0 because it was not given.
    EXPECT_EQ(std::vector<uint32_t>({installed.normal, installed.highlight, installed.selected, installed.disable}),
              std::vector<uint32_t>({one, two, three, 0u}));
    EXPECT_EQ(GetThemeColorStyle(0, 201).normal, before.normal);  // no colour given: nothing installed
    // The bold default font from the theme is expected to be readable through GetDefaultFont(1,
    // 4).
    GFont* bold = registries.fonts.GetDefaultFont(1, 4);
    ASSERT_NE(bold, nullptr);
    EXPECT_TRUE(bold->FontStyle() & GFont::kBold);
}

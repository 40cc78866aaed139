/*
 * Tests GSurface's text calls through a painter that measures each character as a fixed cell and
 * records each draw request instead of drawing. Vertical text is checked as one draw per
 * character, centred in a column as wide as its widest character. Other tests check which calls
 * reach the painter and with what viewport origin, and the corners of a rotated text box with its
 * margin. Only the painter's records are read, never the pixel buffer.
 */
#include "surface/GSurface.h"
#include "surface/GSurfacePainter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace TNC;

namespace {

// Every character is a 10 x 16 cell, "M" a wide 20 x 16; draws are recorded.
class CellPainter : public GSurfacePainter {
public:
    // One recorded call: its position (the rectangle's top left for DoPaintTextA), the text with a
    // W prefix when it came through a wide call, the format, and the viewport origin passed along.
    struct Draw {
        int x, y;
        std::string text;
        unsigned format;
        int ox, oy;
    };
    std::vector<Draw> draws;

    SIZE GetTextSizeA(const char* t, int n) override
    {
        // A negative length means the text runs to its terminator; an empty string measures zero
        // high as well as zero wide.
        std::string s = n < 0 ? std::string(t) : std::string(t, n);
        LONG w = 0;
        for (char c : s)
            w += c == 'M' ? 20 : 10;
        return SIZE{w, s.empty() ? 0 : 16};
    }
    SIZE GetTextSizeW(const char16_t* t, int n) override
    {
        std::string s;
        // Narrows each char16_t to char and reuses the narrow measure, so both widths of the same
        // text agree.
        for (int i = 0; n < 0 ? t[i] != 0 : i < n; ++i)
            s += static_cast<char>(t[i]);
        return GetTextSizeA(s.c_str(), -1);
    }
    void DoPaintTextOutA(int x, int y, const char* t, int n, uint32_t, unsigned f, int ox, int oy) override
    {
        draws.push_back({x, y, std::string(t, n), f, ox, oy});
    }
    void DoPaintTextOutW(int x, int y, const char16_t* t, int n, uint32_t, unsigned f, int ox, int oy) override
    {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += static_cast<char>(t[i]);
        draws.push_back({x, y, "W" + s, f, ox, oy});
    }
    void DoPaintTextA(RECT* r, const char* t, int n, uint32_t, unsigned f, int ox, int oy) override
    {
        draws.push_back({r->left, r->top, n < 0 ? std::string(t) : std::string(t, n), f, ox, oy});
    }
};

struct TextSurface : testing::Test {
    unsigned char pixels[4 * 4 * 4] = {};
    CellPainter painter;
    GSurface surface{pixels, 4, 4, 16, 32, &painter};
};

}  // namespace

TEST_F(TextSurface, VerticalTextIsAColumnOfCentredCharacters)
{
    constexpr unsigned kVertical = 0x800000;
    struct Case {
        const char* name;
        bool rect, wide;
        unsigned format;
        int length;
        std::vector<std::pair<int, int>> at;  // x, y of each character
    } cases[] = {
        // Column of "AMB": 20 wide, 48 high.
        {"rect centred", true, false, 0x1 | 0x4, -1, {{45, 26}, {40, 42}, {45, 58}}},
        {"rect right bottom", true, true, 0x2 | 0x8, 99, {{85, 52}, {80, 68}, {85, 84}}},
        {"rect top left, cut", true, false, 0, 2, {{5, 0}, {0, 16}}},
        {"point centred", false, false, 0x1 | 0x4, 99, {{45, 26}, {40, 42}, {45, 58}}},
        {"point right bottom", false, true, 0x2 | 0x8, -1, {{35, 2}, {30, 18}, {35, 34}}},
    };
    // Worked example for the centred box: "AMB" forms a column 20 wide (M) and 48 high (three
    // 16-row cells), so its top left is ((100 - 20) / 2, (100 - 48) / 2) = (40, 26). A and B, 10
    // wide, sit 5 in at x 45, M at 40, and each one is a cell lower. At point (50, 50), right and
    // bottom, the column ends at 50, so it starts at (30, 2).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        painter.draws.clear();
        RECT box{0, 0, 100, 100};
        // The vertical flag and a further bit are added, yet each per-character draw is expected
        // with format 0.
        unsigned format = c.format | kVertical | 0x10;
        if (c.rect && c.wide)
            surface.PaintTextW(&box, u"AMB", c.length, 0, format);
        else if (c.rect)
            surface.PaintTextA(&box, "AMB", c.length, 0, format);
        else if (c.wide)
            surface.PaintTextOutW(50, 50, u"AMB", c.length, 0, format);
        else
            surface.PaintTextOutA(50, 50, "AMB", c.length, 0, format);
        // Length 99 runs past the three characters and still gives the same three draws as -1;
        // length 2 gives only A and M.
        ASSERT_EQ(painter.draws.size(), c.at.size());
        for (size_t i = 0; i < c.at.size(); ++i) {
            const CellPainter::Draw& d = painter.draws[i];
            EXPECT_EQ(d.x, c.at[i].first);
            EXPECT_EQ(d.y, c.at[i].second);
            EXPECT_EQ(d.text, std::string(c.wide ? "W" : "") + "AMB"[i]);
            EXPECT_EQ(d.format, 0u);
        }
    }
}

TEST_F(TextSurface, ForwardsWithViewportOriginOrNotAtAll)
{
    // The origin reaches the painter as ox, oy and is not added to coordinates, so the point draw
    // keeps x 7.
    surface.SetViewportOrg(3, 4);
    RECT box{1, 2, 50, 50};
    surface.PaintTextA(&box, "ab", -1, 0, 0x1);
    surface.PaintTextOutA(7, 8, "ab", 2, 0, 0x2);
    // A null rectangle, empty text, zero length and null text must each produce no draw.
    surface.PaintTextA(nullptr, "ab", -1, 0, 0);
    surface.PaintTextA(&box, "", -1, 0, 0);
    surface.PaintTextOutA(0, 0, "ab", 0, 0, 0);
    surface.PaintTextOutA(0, 0, nullptr, -1, 0, 0);
    ASSERT_EQ(painter.draws.size(), 2u);
    EXPECT_EQ(painter.draws[0].text, "ab");
    EXPECT_EQ(painter.draws[0].format, 0x1u);
    EXPECT_EQ(painter.draws[1].x, 7);
    EXPECT_EQ(painter.draws[1].format, 0x2u);
    for (const CellPainter::Draw& d : painter.draws) {
        EXPECT_EQ(d.ox, 3);
        EXPECT_EQ(d.oy, 4);
    }
}

TEST_F(TextSurface, RotatedTextCornersIncludeMarginAndTurnAboutThePoint)
{
    // "MMAA": 60 x 16.
    struct Case {
        float angle;
        unsigned format;
        float corners[4][2];
    } cases[] = {
        {0, 0, {{8, 19}, {72, 19}, {72, 37}, {8, 37}}},
        {float(M_PI / 2), 0, {{11, 18}, {11, 82}, {-7, 82}, {-7, 18}}},
        {0, 0x1 | 0x4, {{-22, 11}, {42, 11}, {42, 29}, {-22, 29}}},
        {0, 0x2 | 0x8, {{-52, 3}, {12, 3}, {12, 21}, {-52, 21}}},
    };
    // "MMAA" is 60 x 16, and margin (2, 1) adds 2 at each side and 1 at each end. At angle 0,
    // unaligned, x runs from 10 - 2 = 8 to 10 + 60 + 2 = 72. Centred, it runs from 10 - 30 - 2 =
    // -22 to 42. At a quarter turn, corner offset (-2, -1) from (10, 20) becomes (1, -2), giving
    // (11, 18).
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << " " << c.format);
        VecFloat2 out[4];
        surface.GetTextAnglePloygonA(10, 20, c.angle, "MMAA", -1, c.format, VecFloat2(2, 1), &out);
        VecFloat2 wide[4];
        surface.GetTextAnglePloygonW(10, 20, c.angle, u"MMAA", -1, c.format, VecFloat2(2, 1), &wide);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(out[i].x, c.corners[i][0], 1e-4);
            EXPECT_NEAR(out[i].y, c.corners[i][1], 1e-4);
            EXPECT_EQ(wide[i].x, out[i].x);
            EXPECT_EQ(wide[i].y, out[i].y);
        }
    }
    VecFloat2 untouched[4] = {{5, 5}, {5, 5}, {5, 5}, {5, 5}};
    // Length 0 must leave the output untouched, and the call with no output array must return
    // without writing.
    surface.GetTextAnglePloygonA(10, 20, 0, "MMAA", 0, 0, VecFloat2(), &untouched);
    EXPECT_EQ(untouched[0].x, 5);
    surface.GetTextAnglePloygonA(10, 20, 0, "MMAA", -1, 0, VecFloat2(), nullptr);
}

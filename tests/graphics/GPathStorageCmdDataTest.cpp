#include "graphics/GPathStorage.h"

#include "support/PathVertices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace TNC;

namespace {

using Stored = StoredVertex;

std::vector<Stored> Dump(GPathStorage& p) { return StoredVertices(p); }

const unsigned M = PathCmdMoveTo, L = PathCmdLineTo, Q = PathCmdCurve3, C = PathCmdCurve4;
const Stored Z{0, 0, PathCmdEndPoly | PathFlagClose};

}  // namespace

TEST(GPathStorageCmdData, CommandsAppendTheirVertices)
{
    struct Case {
        const char* data;
        bool startAtOrigin;  // the path already holds a move-to (0, 0)
        std::vector<Stored> appended;
    } cases[] = {
        {"M 10 10 L 20 10 20 20", false, {{10, 10, M}, {20, 10, L}, {20, 20, L}}},
        {"M10-5L20-5", false, {{10, -5, M}, {20, -5, L}}},
        {"m 5 5 l 10 0", false, {{5, 5, M}, {15, 5, L}}},
        {"M 0 0 h 10 v 10 h -10", false, {{0, 0, M}, {10, 0, L}, {10, 10, L}, {0, 10, L}}},
        {"V 10", false, {}},
        {"H 10", false, {{10, 0, M}}},
        {"M 0 0 L 5", false, {{0, 0, M}, {5, 0, L}}},  // the missing y keeps the last group's
        {"M 0 0 Q 5 10 10 0 T 20 0", false, {{0, 0, M}, {5, 10, Q}, {10, 0, Q}, {15, -10, Q}, {20, 0, Q}}},
        {"M 1 1 c 1 2 3 4 5 6", false, {{1, 1, M}, {2, 3, C}, {4, 5, C}, {6, 7, C}}},
        {"C 1 2 3 4 5 6", false, {{1, 2, C}, {3, 4, C}, {5, 6, C}}},  // even without a start point
        {"M 0 0 C 0 5 10 5 10 0 s 10 -5 10 0",
         false,
         {{0, 0, M}, {0, 5, C}, {10, 5, C}, {10, 0, C}, {10, -5, C}, {20, -5, C}, {20, 0, C}}},
        {"M 2 2 q 1 1 2 0 t 2 0", false, {{2, 2, M}, {3, 3, Q}, {4, 2, Q}, {5, 1, Q}, {6, 2, Q}}},
        // A smooth curve mirrors only a curve of its own kind just before it; otherwise its first
        // control point is the current point.
        {"M 0 0 C 0 5 10 5 10 0 L 20 0 S 30 5 30 0",
         false,
         {{0, 0, M}, {0, 5, C}, {10, 5, C}, {10, 0, C}, {20, 0, L}, {20, 0, C}, {30, 5, C}, {30, 0, C}}},
        {"M 0 0 C 0 5 10 5 10 0 T 20 0", false, {{0, 0, M}, {0, 5, C}, {10, 5, C}, {10, 0, C}, {10, 0, Q}, {20, 0, Q}}},
        {"M 0 0 Q 5 10 10 0 S 15 5 20 0",
         false,
         {{0, 0, M}, {5, 10, Q}, {10, 0, Q}, {10, 0, C}, {15, 5, C}, {20, 0, C}}},
        {"M 0 0 Q 5 10 10 0 T 20 0 T 30 0",
         false,
         {{0, 0, M}, {5, 10, Q}, {10, 0, Q}, {15, -10, Q}, {20, 0, Q}, {25, 10, Q}, {30, 0, Q}}},
        {"M 0 0 S 5 5 10 0", false, {{0, 0, M}, {0, 0, C}, {5, 5, C}, {10, 0, C}}},
        {"M 0 0 x7 L 3 4 ?", false, {{0, 0, M}, {3, 4, L}}},  // stray characters are skipped
        {"M 0 0 L 1 2 - 3 4", false, {{0, 0, M}, {1, 2, L}}},  // a sign that starts no number ends it
        {"M 0 0 c 1 1 2 2 3 3 .", false, {{0, 0, M}, {1, 1, C}, {2, 2, C}, {3, 3, C}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        GPathStorage p;
        if (c.startAtOrigin)
            p.PathMoveTo(0, 0);
        unsigned before = p.size();
        p.ParseCmdData(c.data);
        std::vector<Stored> v = Dump(p);
        EXPECT_EQ(std::vector<Stored>(v.begin() + before, v.end()), c.appended);
    }
}

// The forms of the SVG grammar that files are written with, compact ones included.
TEST(GPathStorageCmdData, GrammarFormsAppendTheirVertices)
{
    struct Case {
        const char* data;
        std::vector<Stored> appended;
    } cases[] = {
        // Z closes the sub-path and the current point goes back to its start.
        {"M 10 10 l 10 0 l 0 10 z l 5 5", {{10, 10, M}, {20, 10, L}, {20, 20, L}, Z, {10, 10, M}, {15, 15, L}}},
        {"M 0 0 L 10 0 Z L 10 10", {{0, 0, M}, {10, 0, L}, Z, {0, 0, M}, {10, 10, L}}},
        {"m 10 10 l 5 0 z m 1 1 l 1 0", {{10, 10, M}, {15, 10, L}, Z, {11, 11, M}, {12, 11, L}}},
        {"M 0 0 L 1 0 Z M 5 5 z z", {{0, 0, M}, {1, 0, L}, Z, {5, 5, M}, Z}},
        {"M 0 0 h 4 v 4 z h 2", {{0, 0, M}, {4, 0, L}, {4, 4, L}, Z, {0, 0, M}, {2, 0, L}}},
        // Pairs after a move are lines, relative after a relative move.
        {"M 10 10 20 20 30 10", {{10, 10, M}, {20, 20, L}, {30, 10, L}}},
        {"m 1 1 2 0 0 2", {{1, 1, M}, {3, 1, L}, {3, 3, L}}},
        // Commas and blanks separate; every command repeats.
        {"M1,2,3,4", {{1, 2, M}, {3, 4, L}}},
        {"M 0 0 L 1,2,3,4 , 5 6", {{0, 0, M}, {1, 2, L}, {3, 4, L}, {5, 6, L}}},
        {"M 0 0 H 5 10 V 3,4", {{0, 0, M}, {5, 0, L}, {10, 0, L}, {10, 3, L}, {10, 4, L}}},
        {"M 0 0 h 1 2 v 1 2", {{0, 0, M}, {1, 0, L}, {3, 0, L}, {3, 1, L}, {3, 3, L}}},
        // A sign or a second point starts the next number; exponents need digits.
        {"M0-1030.36", {{0, -1030.36f, M}}},
        {"M.5.5L1.5e1-2E-1", {{0.5f, 0.5f, M}, {15, -0.2f, L}}},
        {"M-.5+.25l1e+1.5", {{-0.5f, 0.25f, M}, {9.5f, 0.75f, L}}},
        // Not numbers: hexadecimal, "inf", an exponent letter without digits.
        {"M 1 2 L 0x10 3", {{1, 2, M}, {0, 2, L}}},
        {"M 1 2 L inf 3", {{1, 2, M}, {1, 2, L}}},  // runs once with the last values
        {"M 1e 4", {{1, 0, M}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        GPathStorage p;
        p.ParseCmdData(c.data);
        EXPECT_EQ(Dump(p), c.appended);
    }
}

TEST(GPathStorageCmdData, ArcFlagsNeedNoSeparators)
{
    const struct {
        const char* compact;
        const char* spaced;
    } cases[] = {
        {"M 0 0 a6.9 6.9 0 001 8", "M 0 0 a 6.9 6.9 0 0 0 1 8"},
        {"M 0 0 a5 5 0 1110 0", "M 0 0 a 5 5 0 1 1 10 0"},
        {"M 0 0 A5,5,0,0,1,10,0,5,5,0,1,0,0,0", "M 0 0 A 5 5 0 0 1 10 0 A 5 5 0 1 0 0 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.compact);
        GPathStorage compact, spaced;
        compact.ParseCmdData(c.compact);
        spaced.ParseCmdData(c.spaced);
        EXPECT_GT(compact.size(), 3u);
        EXPECT_EQ(Dump(compact), Dump(spaced));
    }
    GPathStorage p;
    p.ParseCmdData("M 0 0 a6.9 6.9 0 001 8");
    EXPECT_EQ(Dump(p).back(), (Stored{1, 8, C}));
}

TEST(GPathStorageCmdData, RelativeMoveAfterAnEndMarkerCountsFromTheOrigin)
{
    GPathStorage p;
    p.PathMoveTo(10, 10);
    p.PathLineTo(20, 10);
    p.ClosePath();
    p.ParseCmdData("m 1 1");
    EXPECT_EQ(Dump(p).back(), (Stored{1, 1, M}));
}

TEST(GPathStorageCmdData, NullOrEmptyTextAppendsNothing)
{
    GPathStorage p;
    p.ParseCmdData(nullptr);
    p.ParseCmdData("");
    p.ParseCmdData("Z z , 12");
    EXPECT_EQ(p.size(), 0u);
}

TEST(GPathStorageCmdData, ArcsBecomeCubicsEndingExactlyAtTheEndPoint)
{
    GPathStorage half;
    half.ParseCmdData("M 0 0 A 10 10 0 1 1 20 0");
    std::vector<Stored> v = Dump(half);
    ASSERT_EQ(v.size(), 7u);  // two quarter circles
    EXPECT_EQ(v[0], (Stored{0, 0, M}));
    for (size_t i = 1; i < v.size(); ++i)
        EXPECT_EQ(v[i].cmd, C);
    EXPECT_EQ(v.back(), (Stored{20, 0, C}));
    EXPECT_NEAR(std::hypot(v[3].x - 10, v[3].y), 10, 1e-4);  // on the circle about (10, 0)

    // The flags count only when they are exactly 1: written as 2 they choose the other side.
    GPathStorage other;
    other.ParseCmdData("M 0 0 A 10 10 0 2 2 20 0");
    EXPECT_EQ(other.size(), half.size());
    double sideHalf = 0, sideOther = 0;
    for (unsigned i = 1; i < half.size(); ++i)
        sideHalf += half[i].y, sideOther += other[i].y;
    EXPECT_LT(sideHalf * sideOther, 0);

    // Relative: only the end point moves with the current point.
    GPathStorage relative;
    relative.ParseCmdData("M 5 5 a 10 10 0 1 1 20 0");
    EXPECT_EQ(Dump(relative).back(), (Stored{25, 5, C}));
}

TEST(GPathStorageCmdData, DegenerateArcsFallBackToLinesMovesOrNothing)
{
    struct Case {
        const char* data;
        std::vector<Stored> vertices;
    } cases[] = {
        {"M 0 0 A 0 10 0 0 1 20 0", {{0, 0, M}, {20, 0, L}}},        // a zero radius draws a line
        {"M 5 5 A 10 10 0 0 1 5 5", {{5, 5, M}}},                     // the end point is the start
        {"A 10 10 0 0 1 20 0", {{20, 0, M}}},                         // no current point
        {"M 0 0 A 1 1 0 0 1 100 0", {{0, 0, M}, {100, 0, L}}},        // radii far too small
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        GPathStorage p;
        p.ParseCmdData(c.data);
        EXPECT_EQ(Dump(p), c.vertices);
    }
}

/*
 * Exercises GShadowContain as an ordered list of ShadowInfo records. Adding a record returns its
 * index, and updating or removing ignores indices out of range. CloneFrom appends copies. The
 * inset flag chooses which records IsShadowCount and DrawShadow look at, and GetShadowRect grows a
 * rectangle to cover every shadow.
 */
#include "graphics/GShadowContain.h"

#include "surface/GSurface.h"

#include <gtest/gtest.h>

#include <vector>

using namespace TNC;

namespace {

const GColor kGrey(10, 20, 30, 40);

// Records which shadows a list asks a surface to fill.
class RecordingSurface : public GSurface {
public:
    // Keeps each record pointer in call order, so a test can compare which shadows were filled and
    // in what order.
    void FillShadow(ShadowInfo* s, const PathTransInfo&) override { filled.push_back(s); }
    std::vector<ShadowInfo*> filled;
};

}  // namespace

TEST(GShadowContain, AddUpdateAndRemoveKeepOrderAndIgnoreIndicesOutOfRange)
{
    GShadowContain list;
    EXPECT_EQ(list.AddShadow(1, 2, 3, 4, 5, 6, kGrey, true, false), 0);
    EXPECT_EQ(list.AddShadow(7, 7, 0, 0, 0, 0, kGrey, false, true), 1);
    EXPECT_EQ(list.AddShadow(8, 8, 0, 0, 0, 0, kGrey, false, true), 2);

    // Blur comes before spread in the arguments.
    ShadowInfo* first = list.GetShadows(0);
    EXPECT_EQ(first->offsetX, 1);
    EXPECT_EQ(first->offsetY, 2);
    EXPECT_EQ(first->blurX, 3);
    EXPECT_EQ(first->blurY, 4);
    EXPECT_EQ(first->spreadX, 5);
    EXPECT_EQ(first->spreadY, 6);
    EXPECT_EQ(first->colour, kGrey);
    EXPECT_EQ(first->inset, 1);
    EXPECT_EQ(first->useColour, 0);
    EXPECT_EQ(first->enabled, 1);

    // After ShowShadow(0) the first record's enabled flag reads 0, and UpdateShadow rewrites the
    // other fields but leaves that flag as it was.
    list.ShowShadow(0);
    list.UpdateShadow(0, 9, 9, 0, 0, 0, 0, GColor(), false, true);
    EXPECT_EQ(first->offsetX, 9);
    EXPECT_EQ(first->enabled, 0);  // updating keeps the enabled flag
    // Indices -1, 3 and 5 all fall outside the three records, so neither call may change the list.
    for (int bad : {-1, 3, 5}) {
        list.UpdateShadow(bad, 0, 0, 0, 0, 0, 0, GColor(), false, true);
        list.RemoveShadow(bad);
    }
    EXPECT_EQ(list.Count(), 3);

    // Removing index 1 shifts the later record down into its place.
    list.RemoveShadow(1);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetShadows(1)->offsetX, 8);  // the gap closes
    list.ClearShadow();
    EXPECT_EQ(list.Count(), 0);
}

TEST(GShadowContain, CloneFromAppendsCopiesOfEveryFieldAfterExistingRecords)
{
    GShadowContain source, target;
    source.AddShadow(1, 2, 3, 4, 5, 6, kGrey, true, false);
    source.AddShadow(2, 2, 0, 0, 0, 0, kGrey, false, true);
    source.ShowShadow(0);
    target.AddShadow(99, 0, 0, 0, 0, 0, GColor(), false, true);
    // A null source adds nothing. A real source is appended after the existing record as new
    // ShadowInfo objects, not as shared pointers.
    target.CloneFrom(nullptr);
    target.CloneFrom(&source);

    ASSERT_EQ(target.Count(), 3);
    EXPECT_EQ(target.GetShadows(0)->offsetX, 99);
    const ShadowInfo* copy = target.GetShadows(1);
    EXPECT_NE(copy, source.GetShadows(0));
    EXPECT_EQ(copy->spreadY, 6);
    EXPECT_EQ(copy->colour, kGrey);
    EXPECT_EQ(copy->inset, 1);
    EXPECT_EQ(copy->enabled, 0);  // hidden in the source, hidden in the copy
    EXPECT_EQ(target.GetShadows(2)->offsetX, 2);

    // Only the three records present when the call starts are copied, so the count doubles to 6
    // instead of growing without end.
    target.CloneFrom(&target);  // into itself: each record once more
    EXPECT_EQ(target.Count(), 6);
}

TEST(GShadowContain, InsetFlagSelectsWhatIsCountedAndFilled)
{
    GShadowContain list;
    RecordingSurface surface;
    PathTransInfo shape;
    // IsShadowCount answers whether any record has the given inset flag, not how many there are,
    // so two outset shadows still give 1.
    EXPECT_EQ(list.IsShadowCount(false), 0);
    list.AddShadow(0, 0, 0, 0, 0, 0, kGrey, false, true);
    list.AddShadow(0, 0, 0, 0, 0, 0, kGrey, false, true);
    EXPECT_EQ(list.IsShadowCount(false), 1);
    EXPECT_EQ(list.IsShadowCount(true), 0);

    list.AddShadow(0, 0, 0, 0, 0, 0, kGrey, true, true);
    // DrawShadow hands over, in list order, only the records whose inset flag matches its
    // argument, and it accepts a null surface.
    list.ShowShadow(0);  // hidden shadows are still handed to the surface
    list.DrawShadow(&surface, shape, false);
    EXPECT_EQ(surface.filled, (std::vector<ShadowInfo*>{list.GetShadows(0), list.GetShadows(1)}));
    surface.filled.clear();
    list.DrawShadow(&surface, shape, true);
    EXPECT_EQ(surface.filled, std::vector<ShadowInfo*>{list.GetShadows(2)});
    list.DrawShadow(nullptr, shape, true);
}

TEST(GShadowContain, ShadowRectUnitesTheRectWithEveryShadowsBox)
{
    struct Shadow {
        int offset, blur, spread;
        bool inset;
    };
    struct Case {
        const char* name;
        std::vector<Shadow> shadows;
        RECT want;
    };
    // Each box is the rectangle moved by the offset, deflated by the spread, inflated by the blur.
    const Case cases[] = {
        {"none", {}, {0, 0, 100, 50}},
        {"offset 4, blur 6", {{4, 6, 0, false}}, {-2, -2, 110, 60}},
        {"spread shrinks inside the rect", {{0, 0, 5, false}}, {0, 0, 100, 50}},
        {"negative spread grows", {{0, 0, -3, false}}, {-3, -3, 103, 53}},
        {"inset counts too", {{-10, 0, 0, true}, {5, 0, 0, false}}, {-10, -10, 105, 55}},
    };
    // For offset 4 and blur 6, the rect {0, 0, 100, 50} moves to {4, 4, 104, 54} and inflates to
    // {-2, -2, 110, 60}. The union with the rect keeps those edges. With offsets -10 and 5 the
    // union spans {-10, -10, 105, 55}.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        GShadowContain list;
        for (const Shadow& s : k.shadows)
            list.AddShadow(s.offset, s.offset, s.blur, s.blur, s.spread, s.spread, kGrey, s.inset, true);
        list.ShowShadow(0);  // hidden shadows count
        RECT got = list.GetShadowRect(RECT{0, 0, 100, 50});
        EXPECT_EQ(got.left, k.want.left);
        EXPECT_EQ(got.top, k.want.top);
        EXPECT_EQ(got.right, k.want.right);
        EXPECT_EQ(got.bottom, k.want.bottom);
    }
}

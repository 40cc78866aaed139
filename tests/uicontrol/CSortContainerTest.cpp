/*
 * Tests for CSortContainer. Each test appends SortData keys, each holding a value and a row, then
 * sets the data type, the case flag and the order, calls DoSort, and reads the result back through
 * At and SortDataCounts. The tests cover which end of the sorted keys At reads for each order, how
 * text and NaN keys compare, how pausing and the sort mark decide whether DoSort does anything,
 * and which key DeleteSortData removes.
 */
#include "uicontrol/CSortContainer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace TNC;

namespace {

// Each value gets its index as its row, so Rows() shows where each input ended up; for example,
// {3, 1, 2} sorted descending gives rows 0, 2, 1.
void AppendInts(CSortContainer& keys, std::vector<int64_t> values)
{
    int row = 0;
    for (int64_t value : values) {
        SortData key;
        key.integer = value;
        key.row = row++;
        keys.AppendSortData(key);
    }
}

// Collects the rows in the order At returns them, which is the form most tests compare against.
std::vector<int> Rows(const CSortContainer& keys)
{
    std::vector<int> rows;
    for (unsigned i = 0; i < keys.SortDataCounts(); ++i)
        rows.push_back(keys.At(i).row);
    return rows;
}

}  // namespace

TEST(CSortContainer, OrderDecidesWhichEndAtReads)
{
    struct Case {
        OrderByType order;
        int64_t first;
    } cases[] = {{OrderBy_Descending, 3}, {OrderBy_Ascending, 1}, {OrderBy_None, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        CSortContainer keys;
        keys.SetSortType(DataType_Int, 0);
        AppendInts(keys, {3, 1, 2});
        // With OrderBy_None, At(0) returns 1 for the keys 3, 1, 2, which is the same end that
        // ascending order reads.
        keys.SetOrderType(c.order);
        keys.DoSort();
        EXPECT_EQ(keys.At(0).integer, c.first);
    }
}

TEST(CSortContainer, TextKeysWithAndWithoutCase)
{
    // Runs once with the case flag off and once with it on; both runs must give the same rows.
    for (int ignoreCase : {0, 1}) {
        SCOPED_TRACE(ignoreCase);
        CSortContainer keys;
        keys.SetSortType(DataType_Text, ignoreCase);
        const char* texts[] = {"b", "A", "c"};
        for (int i = 0; i < 3; ++i) {
            SortData key;
            key.text = texts[i];
            key.row = i;
            keys.AppendSortData(key);
        }
        keys.SetOrderType(OrderBy_Ascending);
        keys.DoSort();
        // Byte order puts "A" first either way; ignoring case also keeps b before c.
        EXPECT_EQ(Rows(keys), (std::vector<int>{1, 0, 2}));
    }
}

TEST(CSortContainer, NumberKeysWithNaNSortLowest)
{
    CSortContainer keys;
    keys.SetSortType(DataType_Number, 0);
    double values[] = {2.5, std::nan(""), -1.0, std::nan(""), 7.0};
    for (int i = 0; i < 5; ++i) {
        SortData key;
        key.number = values[i];
        key.row = i;
        keys.AppendSortData(key);
    }
    keys.SetOrderType(OrderBy_Descending);
    keys.DoSort();
    std::vector<int> rows = Rows(keys);
    // Descending order puts 7.0, 2.5 and -1.0 first and the NaN keys after them, so only the first
    // three rows are checked and the order of the two NaNs is left open.
    EXPECT_EQ(std::vector<int>(rows.begin(), rows.begin() + 3), (std::vector<int>{4, 0, 2}));
}

TEST(CSortContainer, PauseAndMarkGateSorting)
{
    CSortContainer keys;
    keys.SetSortType(DataType_Int, 0);
    keys.SetOrderType(OrderBy_Descending);
    AppendInts(keys, {1, 3});
    keys.SetPauseStatus(1);
    keys.DoSort();
    EXPECT_EQ(keys.At(0).integer, 1) << "paused: untouched";
    keys.SetPauseStatus(0);
    keys.DoSort();
    EXPECT_EQ(keys.At(0).integer, 3);

    // Same sort type again: not marked, so the next sort does nothing until a key comes.
    keys.ClearSortData();
    AppendInts(keys, {1, 3});
    keys.DoSort();
    keys.SetSortType(DataType_Int, 0);
    keys.SetOrderType(OrderBy_Ascending);
    keys.DoSort();
    EXPECT_EQ(keys.At(0).integer, 1);
}

TEST(CSortContainer, DeleteRemovesFirstKeyOfRowOnly)
{
    CSortContainer keys;
    keys.SetOrderType(OrderBy_Descending);
    AppendInts(keys, {10, 20, 30});
    SortData again;
    again.integer = 40;
    again.row = 1;
    keys.AppendSortData(again);
    // Row 1 has two keys, 20 and 40, and only the first of them is removed. Row 99 has no key, so
    // that call removes nothing and three keys remain. No DoSort follows, so At returns them in
    // append order: 10, 30, 40.
    keys.DeleteSortData(1);
    keys.DeleteSortData(99);
    ASSERT_EQ(keys.SortDataCounts(), 3u);
    EXPECT_EQ(keys.At(1).integer, 30);
    EXPECT_EQ(keys.At(2).integer, 40);
}

TEST(CSortContainer, AKeyAppendedToAPausedSortFollowsTheSortedKeys)
{
    // Keys 3, 1, 2 sort to rows 0, 2, 1 (descending); row 3 (key 5), appended while paused, comes
    // after them, and ascending order reads that sequence backwards. The next sort places it.
    struct Case {
        OrderByType order;
        std::vector<int> paused, resorted;
    } cases[] = {{OrderBy_Descending, {0, 2, 1, 3}, {3, 0, 2, 1}}, {OrderBy_Ascending, {3, 1, 2, 0}, {1, 2, 0, 3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        CSortContainer keys;
        keys.SetSortType(DataType_Int, 0);
        keys.SetOrderType(c.order);
        AppendInts(keys, {3, 1, 2});
        keys.DoSort();
        keys.SetPauseStatus(1);
        SortData key;
        key.integer = 5;
        key.row = 3;
        keys.AppendSortData(key);
        // While paused, this sort leaves row 3 where it was appended, at the end of the stored
        // keys.
        keys.DoSort();
        EXPECT_EQ(Rows(keys), c.paused);
        keys.SetPauseStatus(0);
        // Once unpaused, the sort places key 5 as the highest value: first when descending, last
        // when ascending.
        keys.DoSort();
        EXPECT_EQ(Rows(keys), c.resorted);
    }
}

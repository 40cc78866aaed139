/*
 * Tests LoadCursorA for the built-in system cursors: each listed id loads to its own handle,
 * repeat loads return the same shared handle, and Win32Cursor::ShapeOf maps a handle back to its
 * id.
 */
#include "win32/Win32.h"

#include <gtest/gtest.h>

#include <set>

TEST(WinCursor, LoadsEverySystemCursorById)
{
    // Ids as Windows documents them.
    struct Case {
        LPCSTR name;
        WORD id;
    } cases[] = {
        {IDC_ARROW, 32512},    {IDC_IBEAM, 32513},    {IDC_WAIT, 32514},   {IDC_CROSS, 32515},
        {IDC_UPARROW, 32516},  {IDC_SIZE, 32640},     {IDC_ICON, 32641},   {IDC_SIZENWSE, 32642},
        {IDC_SIZENESW, 32643}, {IDC_SIZEWE, 32644},   {IDC_SIZENS, 32645}, {IDC_SIZEALL, 32646},
        {IDC_NO, 32648},       {IDC_HAND, 32649},     {IDC_APPSTARTING, 32650}, {IDC_HELP, 32651},
    };
    std::set<HCURSOR> handles;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        HCURSOR cursor = LoadCursorA(nullptr, c.name);
        ASSERT_NE(cursor, nullptr);
        EXPECT_EQ(Win32Cursor::ShapeOf(cursor), c.id);
        EXPECT_EQ(LoadCursorA(nullptr, c.name), cursor) << "system cursors are shared";
        handles.insert(cursor);
    }
    // Sixteen distinct handles for sixteen ids show that no two ids share a cursor.
    EXPECT_EQ(handles.size(), 16u);
    // An id missing from the table, a string name and a non-null instance each fail to load, and
    // ShapeOf on null gives 0.
    EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(32647)), nullptr);
    EXPECT_EQ(LoadCursorA(nullptr, "arrow"), nullptr);
    EXPECT_EQ(LoadCursorA(reinterpret_cast<HINSTANCE>(1), IDC_ARROW), nullptr);
    EXPECT_EQ(Win32Cursor::ShapeOf(nullptr), 0);

    HCURSOR hand = LoadCursorA(nullptr, IDC_HAND);
    // DestroyCursor reports success on a shared cursor, yet the handle stays loaded and keeps its
    // id, while a null handle makes it fail.
    EXPECT_TRUE(DestroyCursor(hand));
    EXPECT_EQ(LoadCursorA(nullptr, IDC_HAND), hand) << "destroying a shared cursor changes nothing";
    EXPECT_EQ(Win32Cursor::ShapeOf(hand), 32649);
    EXPECT_FALSE(DestroyCursor(nullptr));
}

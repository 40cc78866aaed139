#include "win32/WinCursor.h"

namespace {

struct CursorShape {
    WORD id;
};

// Constant-initialised, so cursor tables built during static initialisation can load from it.
const CursorShape kSystemCursors[] = {
    {32512}, {32513}, {32514}, {32515}, {32516}, {32640}, {32641}, {32642},
    {32643}, {32644}, {32645}, {32646}, {32648}, {32649}, {32650}, {32651},
};

const CursorShape* FromHandle(HCURSOR cursor) { return reinterpret_cast<const CursorShape*>(cursor); }

// The entry of a system shape table that a null module and a numeric name ask for.
template <size_t N>
const CursorShape* SystemShape(const CursorShape (&table)[N], HINSTANCE module, LPCSTR name)
{
    if (module != nullptr || name == nullptr || !IS_INTRESOURCE(name))
        return nullptr;
    WORD id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
    for (const CursorShape& shape : table)
        if (shape.id == id)
            return &shape;
    return nullptr;
}

}  // namespace

HCURSOR LoadCursorA(HINSTANCE module, LPCSTR name)
{
    return reinterpret_cast<HCURSOR>(const_cast<CursorShape*>(SystemShape(kSystemCursors, module, name)));
}

BOOL DestroyCursor(HCURSOR cursor) { return cursor != nullptr; }

// Icons are handles that name a system icon; there are no pictures to show.
HICON LoadIconA(HINSTANCE module, LPCSTR name)
{
    static const CursorShape kSystemIcons[] = {{32512}, {32513}, {32514}, {32515}, {32516}, {32517}, {32518}};
    return reinterpret_cast<HICON>(const_cast<CursorShape*>(SystemShape(kSystemIcons, module, name)));
}

WORD Win32Cursor::ShapeOf(HCURSOR cursor) { return cursor != nullptr ? FromHandle(cursor)->id : 0; }

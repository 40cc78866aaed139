/*
 * Tracks which GDI objects are live, so a handle (an object address) is used only once it is found
 * in that set, and holds the rectangle, coordinate and drawable-area helpers that DC code shares.
 * Plain lookups take the table mutex themselves. Callers that must keep a result valid hold
 * TableMutex and use FindLocked and UntrackLocked, then free what SwapSelection doomed with
 * FreeObjects after unlocking. Buffer DCs record their drawn box under a separate mutex and raise
 * a process-wide flag for the presenting thread.
 */
#include "win32/WinGdiObjects.h"

#include <algorithm>
#include <atomic>
#include <unordered_set>

namespace WinGdi {

namespace {

// Immortal, like the objects a process may still hold at exit.
struct Table {
    std::mutex mutex;
    std::unordered_set<const Object*> live;
};

Table& TheTable()
{
    // Allocated on the heap and never destroyed, so lookups made during static destruction still
    // find a valid table.
    static Table* table = new Table();
    return *table;
}

}  // namespace

std::mutex& TableMutex() { return TheTable().mutex; }

std::shared_mutex& BufferLock()
{
    static std::shared_mutex* lock = new std::shared_mutex();
    return *lock;
}

Object* FindLocked(const void* handle)
{
    const Object* object = static_cast<const Object*>(handle);
    // The handle is only used as a set key until it is found, so a stale or foreign pointer yields
    // null without being dereferenced.
    return TheTable().live.count(object) != 0 ? const_cast<Object*>(object) : nullptr;
}

void UntrackLocked(const Object* object) { TheTable().live.erase(object); }

// Runs without the table lock held, and deletes through the virtual destructor.
void FreeObjects(const std::vector<Object*>& doomed)
{
    for (Object* object : doomed)
        delete object;
}

void Track(Object* object)
{
    std::lock_guard<std::mutex> lock(TheTable().mutex);
    TheTable().live.insert(object);
}

Object* FindAny(const void* handle)
{
    std::lock_guard<std::mutex> lock(TheTable().mutex);
    return FindLocked(handle);
}

Object* Find(const void* handle, Kind kind)
{
    Object* object = FindAny(handle);
    // A live handle of another kind counts as not found, so a font handle passed as a DC gives
    // null.
    return object != nullptr && object->kind == kind ? object : nullptr;
}

DC* FindDC(HDC dc) { return static_cast<DC*>(Find(dc, Kind::DC)); }

RectList IntersectRects(const RectList& a, const RectList& b)
{
    RectList out;
    for (const RECT& x : a) {
        for (const RECT& y : b) {
            // Each pair is cut separately: {0,0,10,10} and {5,5,20,20} give {5,5,10,10}, while
            // edge-touching rectangles give an empty rectangle, which is dropped.
            RECT r = {std::max(x.left, y.left), std::max(x.top, y.top), std::min(x.right, y.right),
                      std::min(x.bottom, y.bottom)};
            if (r.left < r.right && r.top < r.bottom)
                out.push_back(r);
        }
    }
    return out;
}

RECT BoundsOf(const RectList& rects)
{
    // An empty list gives an all-zero rectangle.
    if (rects.empty())
        return RECT{0, 0, 0, 0};
    RECT box = rects[0];
    for (const RECT& r : rects)
        box = RECT{std::min(box.left, r.left), std::min(box.top, r.top), std::max(box.right, r.right),
                   std::max(box.bottom, r.bottom)};
    return box;
}

int RegionType(const RectList& rects)
{
    // Counts rectangles rather than judging shape, so any two rectangles report COMPLEXREGION.
    return rects.empty() ? NULLREGION : (rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION);
}

void LogicalToDevice(const DC& dc, double x, double y, double* outX, double* outY)
{
    const XFORM& m = dc.world;
    // In GM_COMPATIBLE the world transform is skipped. With window origin (10,10) and viewport
    // origin (0,0), the point (15,20) maps to (5,10).
    double wx = dc.graphicsMode == GM_ADVANCED ? x * m.eM11 + y * m.eM21 + m.eDx : x;
    double wy = dc.graphicsMode == GM_ADVANCED ? x * m.eM12 + y * m.eM22 + m.eDy : y;
    *outX = wx - dc.windowOrg.x + dc.viewportOrg.x;
    *outY = wy - dc.windowOrg.y + dc.viewportOrg.y;
}

RectList DrawableArea(const DC& dc)
{
    // With no bitmap or a zero size, the area is empty and nothing may be drawn.
    if (dc.bitmap == nullptr || dc.bitmap->width <= 0 || dc.bitmap->height <= 0)
        return RectList();
    RectList area = {RECT{0, 0, dc.bitmap->width, dc.bitmap->height}};
    if (dc.limited)
        area = IntersectRects(dc.limit, area);
    return dc.clipped ? IntersectRects(dc.clip, area) : area;
}

namespace {
// Buffer DCs draw on their window's thread; the box is taken by whichever thread presents.
std::mutex& DrawnMutex()
{
    static std::mutex mutex;
    return mutex;
}
std::atomic<bool> g_anyDrawn{false};
}  // namespace

void NoteDrawn(DC& dc, const RECT& box)
{
    if (!dc.buffer || box.right <= box.left || box.bottom <= box.top)
        return;
    std::lock_guard<std::mutex> lock(DrawnMutex());
    RECT& d = dc.drawn;
    // An empty record takes the box as it is; otherwise the two are joined, so {0,0,10,10} plus
    // {20,5,30,8} gives {0,0,30,10}.
    d = (d.right <= d.left || d.bottom <= d.top)
            ? box
            : RECT{std::min(d.left, box.left), std::min(d.top, box.top), std::max(d.right, box.right),
                   std::max(d.bottom, box.bottom)};
    // The release store pairs with the acquire-release exchange in TakeAnyDrawn.
    g_anyDrawn.store(true, std::memory_order_release);
}

}  // namespace WinGdi

bool Win32Internal::TakeDrawnBox(HDC handle, RECT* box)
{
    WinGdi::DC* dc = WinGdi::FindDC(handle);
    if (dc == nullptr || box == nullptr)
        return false;
    std::lock_guard<std::mutex> lock(WinGdi::DrawnMutex());
    *box = dc->drawn;
    // Emptied so that the next call reports only later drawing.
    dc->drawn = RECT{};
    return box->right > box->left && box->bottom > box->top;
}

// Reads and clears in one atomic step, so a draw noted in between is not lost.
bool Win32Internal::TakeAnyDrawn() { return WinGdi::g_anyDrawn.exchange(false, std::memory_order_acq_rel); }

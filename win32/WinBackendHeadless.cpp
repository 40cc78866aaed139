/*
 * Shows nothing; while a test records, it keeps for each top-level window a copy of what the
 * window presented and the areas presented. WindowPainted passes each painted area to Present,
 * which updates the copy. RecordPresentations resets the records, and the test hooks read them.
 * The records are touched only under the recording's mutex.
 */
#include "win32/WinBackend.h"

#include "win32/WinBackendTest.h"

#include <atomic>
#include <map>

namespace {

// What the headless back end was asked to present, while a test records it: a copy of each
// top-level window's image kept up to date area by area, as a display would, and the areas.
struct Recording {
    std::mutex mutex;
    std::atomic<bool> on{false};
    struct Shown {
        Win32Test::WindowImage image;
        std::vector<RECT> areas;
    };
    std::map<HWND, Shown> windows;
};

Recording& TheRecording()
{
    static Recording* recording = new Recording();  // immortal: windows may go at exit
    return *recording;
}

constexpr size_t kMaxAreas = 1024;  // a window's list keeps the latest areas

void Present(HWND window, const RECT& area)
{
    Recording& r = TheRecording();
    // The kept size is read under the lock, which is then released: ReadShownArea runs without it
    // and returns the whole image when this size differs (0 by 0 for a window not kept yet).
    LONG width = 0, height = 0;
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        auto it = r.windows.find(window);
        if (it != r.windows.end()) {
            width = it->second.image.width;
            height = it->second.image.height;
        }
    }
    Win32Internal::ShownArea part;
    if (!Win32Internal::ReadShownArea(window, area, width, height, &part))
        return;
    std::lock_guard<std::mutex> lock(r.mutex);
    Recording::Shown& shown = r.windows[window];
    Win32Test::WindowImage& image = shown.image;
    // A first presentation or a resize starts from a zeroed image; 200 by 100 gives 20000 pixels.
    // ReadShownArea then read all of it, so the box refills it.
    if (image.width != part.width || image.height != part.height) {
        image.width = part.width;
        image.height = part.height;
        image.pixels.assign(static_cast<size_t>(part.width) * static_cast<size_t>(part.height), 0);
    }
    const LONG boxWidth = part.box.right - part.box.left;
    // Box pixels are packed in rows of the box's width: with box {10,5,20,8}, pixel (12,6) comes
    // from index (6-5)*10+(12-10) = 12.
    for (LONG y = part.box.top; y < part.box.bottom; ++y)
        for (LONG x = part.box.left; x < part.box.right; ++x)
            image.pixels[static_cast<size_t>(y) * image.width + x] =
                part.pixels[static_cast<size_t>(y - part.box.top) * boxWidth + (x - part.box.left)];
    if (part.box.right > part.box.left) {
        // At 1024 areas the oldest goes first.
        if (shown.areas.size() == kMaxAreas)
            shown.areas.erase(shown.areas.begin());
        shown.areas.push_back(part.box);
    }
}

// Windows live only in the layer's records.
class HeadlessBackend final : public WinBackend {
public:
    const char* Name() const override { return "headless"; }
    void WindowCreated(HWND) override {}
    void WindowDestroyed(HWND window) override
    {
        Recording& r = TheRecording();
        std::lock_guard<std::mutex> lock(r.mutex);
        r.windows.erase(window);
    }
    void WindowPlaced(HWND, const RECT&, bool) override {}
    void WindowTitleChanged(HWND, const char*) override {}
    void WindowPainted(HWND window, const RECT& area) override
    {
        // With recording off, nothing is read or kept.
        if (TheRecording().on.load())
            Present(window, area);
    }
    void ClipboardChanged() override {}
    void CaretChanged() override {}
    void TrayChanged() override {}
};

}  // namespace

std::unique_ptr<WinBackend> CreateHeadlessWinBackend() { return std::make_unique<HeadlessBackend>(); }

void Win32Test::RecordPresentations(bool on)
{
    Recording& r = TheRecording();
    std::lock_guard<std::mutex> lock(r.mutex);
    // Either switch forgets every kept image and area.
    r.windows.clear();
    r.on = on;
}

bool Win32Test::ReadPresentedImage(HWND window, WindowImage* out)
{
    Recording& r = TheRecording();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.windows.find(window);
    if (out == nullptr || it == r.windows.end())
        return false;
    *out = it->second.image;
    return true;
}

std::vector<RECT> Win32Test::TakePresentedAreas(HWND window)
{
    Recording& r = TheRecording();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.windows.find(window);
    if (it == r.windows.end())
        return {};
    std::vector<RECT> areas;
    // Swapping hands over the list and leaves it empty, so the next call returns only later areas.
    areas.swap(it->second.areas);
    return areas;
}

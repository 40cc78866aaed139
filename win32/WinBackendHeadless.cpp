#include "win32/WinBackend.h"

namespace {

// Windows live only in the layer's records; the screen is a fixed 1920 x 1080.
class HeadlessBackend final : public WinBackend {
public:
    RECT ScreenRect() override { return RECT{0, 0, 1920, 1080}; }
    void WindowCreated(HWND) override {}
    void WindowDestroyed(HWND) override {}
    void WindowPlaced(HWND, const RECT&, bool) override {}
    void WindowTitleChanged(HWND, const char*) override {}
};

}  // namespace

std::unique_ptr<WinBackend> CreateHeadlessWinBackend() { return std::make_unique<HeadlessBackend>(); }

#include "win32/WinBackend.h"

namespace {

// Windows live only in the layer's records.
class HeadlessBackend final : public WinBackend {
public:
    const char* Name() const override { return "headless"; }
    void WindowCreated(HWND) override {}
    void WindowDestroyed(HWND) override {}
    void WindowPlaced(HWND, const RECT&, bool) override {}
    void WindowTitleChanged(HWND, const char*) override {}
    void WindowPainted(HWND) override {}
    void ClipboardChanged() override {}
    void CaretChanged() override {}
    void TrayChanged() override {}
};

}  // namespace

std::unique_ptr<WinBackend> CreateHeadlessWinBackend() { return std::make_unique<HeadlessBackend>(); }

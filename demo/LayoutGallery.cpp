#include "LayoutGallery.h"

#include "framework/UIManager.h"
#include "tarnic.h"

#include <cstdio>
#include <memory>
#include <string>

using namespace TNC;

namespace {

// One layout file built into a manager of its own, laid out at the size its UI element asks
// for and painted off screen.
bool RenderLayout(const std::string& file, const std::string& png)
{
    // The size the file asks for arrives as the resize request a window would get.
    struct SizeProbe : IAdapterPlatform {
        int OnPlatformHandler(UINT message, WPARAM wparam, LPARAM lparam) override
        {
            if (message == UIMSG_WINDOW_RESIZE) {
                width = LOWORD(lparam);
                height = HIWORD(lparam);
            }
            return IAdapterPlatform::OnPlatformHandler(message, wparam, lparam);
        }
        int width = 640, height = 480;
    };
    CControlGC registry;
    InstallGCManager(&registry);
    bool written = false;
    {
        UIManager manager;
        auto probe = std::make_shared<SizeProbe>();
        manager.InitPlatformAdapter(probe);
        XmlBuilder builder;
        if (builder.ParseUiFile(file.c_str(), &manager, nullptr, nullptr, nullptr)) {
            manager.LayoutBox()->Layout(0, 0, probe->width, probe->height, 0);
            GMemorySurface surface(probe->width, probe->height);
            surface.FillRect(RECT{0, 0, probe->width, probe->height}, GColor(243, 244, 248, 255));
            RECT all{0, 0, probe->width, probe->height};
            manager.OnDrawControls(&surface, &all);
            written = surface.SaveAsPNG(png.c_str());
        }
        manager.DestoryManger();
    }
    InstallGCManager(nullptr);
    return written;
}

}  // namespace

int WriteLayoutGallery(const char* galleryFolder)
{
    CResourceGraphics resources;
    CResourceFont fonts;
    InstallResourceGraphics(&resources);
    InstallResourceFont(&fonts);
    const std::string folder = std::string(galleryFolder) + "/";
    XmlBuilder::ApplyResourceWithFile((folder + "theme.xml").c_str(), Format_Auto);
    int written = 0;
    for (const char* name : {"base-control", "layouts"}) {
        const std::string png = std::string("gallery-") + name + ".png";
        const bool ok = RenderLayout(folder + name + ".xml", png);
        std::printf("gallery: %s %s\n", png.c_str(), ok ? "written" : "not written");
        written += ok;
    }
    InstallResourceFont(nullptr);
    InstallResourceGraphics(nullptr);
    return written;
}

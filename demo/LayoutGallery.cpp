#include "LayoutGallery.h"

#include "framework/UIManager.h"
#include "tarnic.h"

#include <cstdio>
#include <string>

using namespace TNC;

namespace {

// One layout file built into a manager of its own, laid out at the size its UI element asks
// for and painted off screen.
bool RenderLayout(const std::string& file, const std::string& png)
{
    CControlGC registry;
    InstallGCManager(&registry);
    bool written = false;
    {
        UIManager manager;
        XmlBuilder builder;
        if (builder.ParseUiFile(file.c_str(), &manager, nullptr, nullptr, nullptr)) {
            // The size the UI element asks for (a window would be resized to it).
            const int width = builder.UIWidth() > 0 ? builder.UIWidth() : 640;
            const int height = builder.UIHeight() > 0 ? builder.UIHeight() : 480;
            manager.LayoutBox()->Layout(0, 0, width, height, 0);
            GMemorySurface surface(width, height);
            surface.FillRect(RECT{0, 0, width, height}, GColor(243, 244, 248, 255));
            RECT all{0, 0, width, height};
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
    for (const char* name : {"base-control", "layouts", "containers", "cells", "edits"}) {
        const std::string png = std::string("gallery-") + name + ".png";
        const bool ok = RenderLayout(folder + name + ".xml", png);
        std::printf("gallery: %s %s\n", png.c_str(), ok ? "written" : "not written");
        written += ok;
    }
    InstallResourceFont(nullptr);
    InstallResourceGraphics(nullptr);
    return written;
}

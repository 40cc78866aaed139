#include "LayoutGallery.h"

#include "framework/UIManager.h"
#include "tarnic.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace TNC;

namespace {

bool EndsWith(const char* text, const char* tail)
{
    const size_t length = std::strlen(text), tailLength = std::strlen(tail);
    return length >= tailLength && std::strcmp(text + length - tailLength, tail) == 0;
}

// Samples named "...-hot" are shown under the pointer, "...-pressed" held down as well: a
// still picture has no pointer to put there.
void ShowPointerStates(UIManager& manager)
{
    std::vector<CControlUI*> all;
    for (CControlUI* root : manager.Roots()) {
        all.push_back(root);
        root->FindAllControl(all, 1);
    }
    for (CControlUI* control : all) {
        const char* name = control->GetVarName().c_str();
        const bool hot = EndsWith(name, "-hot"), pressed = EndsWith(name, "-pressed");
        if (!hot && !pressed)
            continue;
        control->ModifyControlFlags(pressed ? HotState | PressedState : HotState, 0);
        // A slider's thumb is hot under the pointer: the pointer goes to its first thumb.
        if (auto* slider = dynamic_cast<CSliderUI*>(control)) {
            const POINT thumb = slider->ThumbCentre(slider->GetGeometry(), slider->ThumbPosition(1));
            slider->OnMessageHandler(UIMSG_MOUSEMOVE, 0, UIPackPoint(thumb.x, thumb.y));
        }
    }
}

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
            ShowPointerStates(manager);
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
    for (const char* name : {"base-control", "layouts", "containers", "cells", "controls"}) {
        const std::string png = std::string("gallery-") + name + ".png";
        const bool ok = RenderLayout(folder + name + ".xml", png);
        std::printf("gallery: %s %s\n", png.c_str(), ok ? "written" : "not written");
        written += ok;
    }
    InstallResourceFont(nullptr);
    InstallResourceGraphics(nullptr);
    return written;
}

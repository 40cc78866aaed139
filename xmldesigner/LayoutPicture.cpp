/*
 * Renders a layout file off screen. StandIn guards supply any resource, font and control registry
 * the host lacks, a private manager and builder build and lay out the file, an optional callback
 * adjusts it, and the manager's paint message draws into a new memory surface. SaveLayoutAsPNG
 * writes that surface to a file.
 */
#include "xmldesigner/LayoutPicture.h"

#include "framework/CControlGC.h"
#include "framework/UIManager.h"
#include "framework/UIMessage.h"
#include "graphics/CResourceGraphics.h"
#include "graphics/GFont.h"
#include "xmldesigner/XmlBuilder.h"

namespace TNC {

namespace {

// Installs a registry of its own for the call when the host has none, and takes it out after.
template <class Registry, Registry* (*Get)(), void (*Install)(Registry*)>
class StandIn {
public:
    StandIn()
    {
        // A registry the host already installed is used as it is; only a missing one is made here.
        if (!Get()) {
            m_own = std::make_unique<Registry>();
            Install(m_own.get());
        }
    }
    ~StandIn()
    {
        // The installed pointer is cleared before m_own destroys the registry it names.
        if (m_own)
            Install(nullptr);
    }

private:
    std::unique_ptr<Registry> m_own;
};

}  // namespace

std::unique_ptr<GMemorySurface> RenderLayoutFile(const char* layoutFile, int width, int height,
                                                 const LayoutPicturePrepare& prepare)
{
    if (!layoutFile || width < 0 || height < 0)
        return nullptr;
    StandIn<CResourceGraphics, &ResourceGraphics, &InstallResourceGraphics> resources;
    StandIn<CResourceFont, &ResourceFont, &InstallResourceFont> fonts;
    StandIn<CControlGC, &GCManager, &InstallGCManager> controls;
    std::unique_ptr<GMemorySurface> surface;
    {
        UIManager manager;
        XmlBuilder builder;
        if (builder.ParseUiFile(layoutFile, &manager, nullptr, nullptr, nullptr)) {
            // 0 takes the size the UI element gave during the build; none gives 640 x 480.
            if (width == 0)
                width = builder.UIWidth() > 0 ? builder.UIWidth() : 640;
            if (height == 0)
                height = builder.UIHeight() > 0 ? builder.UIHeight() : 480;
            // Layout first so prepare sees controls in their final places, and prepare before the
            // paint so the states it sets are drawn.
            manager.LayoutBox()->Layout(0, 0, width, height, 0);
            if (prepare)
                prepare(manager);
            surface = std::make_unique<GMemorySurface>(width, height);
            // What a window's paint does: its colour where no control paints, then the controls.
            RECT all{0, 0, width, height};
            const COLORREF colour = manager.GetWindowColor();
            surface->FillRect(all, GColor(GetRValue(colour), GetGValue(colour), GetBValue(colour), 255));
            manager.OnMessageHandler(UIMSG_PAINT, reinterpret_cast<WPARAM>(static_cast<ISurface*>(surface.get())),
                                     reinterpret_cast<LPARAM>(&all));
        }
        manager.DestoryManger();
    }
    return surface;
}

bool SaveLayoutAsPNG(const char* layoutFile, const char* pngFile, int width, int height,
                     const LayoutPicturePrepare& prepare)
{
    std::unique_ptr<GMemorySurface> surface = RenderLayoutFile(layoutFile, width, height, prepare);
    // A failed build or a null pngFile gives false.
    return surface && pngFile && surface->SaveAsPNG(pngFile);
}

}  // namespace TNC

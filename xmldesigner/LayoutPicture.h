// A layout file as a picture: built into a manager of its own, laid out at a size and painted
// the way its window paints (the window colour first, then the controls), off screen.
#pragma once

#include "surface/GMemorySurface.h"

#include <functional>
#include <memory>

namespace TNC {

class UIManager;

// Called after the layout, before the paint: to set states (hot, pressed) a picture should show.
using LayoutPicturePrepare = std::function<void(UIManager& manager)>;

// Builds `layoutFile` and paints it into a new surface of width x height; a size of 0 takes the
// size the layout's UI element asks for, else 640 x 480. Registries the build needs and the
// host has not installed (controls, fonts, resources) are made for the call. Null when the
// file does not build.
std::unique_ptr<GMemorySurface> RenderLayoutFile(const char* layoutFile, int width = 0, int height = 0,
                                                 const LayoutPicturePrepare& prepare = nullptr);
// The same picture written as a PNG; false when the file does not build or nothing is written.
bool SaveLayoutAsPNG(const char* layoutFile, const char* pngFile, int width = 0, int height = 0,
                     const LayoutPicturePrepare& prepare = nullptr);

}  // namespace TNC

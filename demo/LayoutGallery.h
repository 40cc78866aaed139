// The gallery of layout files: each file of demo/gallery/ built into a window's manager, laid
// out and painted, and written as a PNG.
#pragma once

#include <string>

namespace TNC {
class CToastBox;
class UIManager;
}  // namespace TNC

// Writes gallery-<name>.png into the current directory for each layout; returns how many.
int WriteLayoutGallery(const char* galleryFolder);

// Puts the page `name` (its file's name without .xml), laid out, into the state its picture
// shows: samples under the pointer or held down, checks, selections, a sub-menu, the notice over
// the controls page, and the combos' drop-downs opened and painted, written as pictures of their
// own into the current directory when `savePictures` is set.
void PrepareGalleryPage(const std::string& name, TNC::UIManager& manager, TNC::CToastBox& toast, bool savePictures);

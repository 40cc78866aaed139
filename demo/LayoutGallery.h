// The gallery of layout files: each file of demo/gallery/ built into a window's manager, laid
// out and painted, and written as a PNG.
#pragma once

// Writes gallery-<name>.png into the current directory for each layout; returns how many.
int WriteLayoutGallery(const char* galleryFolder);

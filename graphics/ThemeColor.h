// The theme colour table: the colour styles every control takes its default colours from, per
// theme (0, 1, 2) and colour-set index (the built-in palettes hold 0-35).
#pragma once

#include "graphics/GColor.h"
#include "win32/WinTypes.h"

// A style registered at the index wins in every theme; otherwise the built-in entry of the
// index modulo 36. An unknown theme or a negative index gives four zeros (opaque black).
COLORSTYLE GetThemeColorStyle(int theme, int index);
// Registers a custom style at index 0-256; other indexes are ignored. Registrations are kept
// until the process ends. Safe to call while other threads read the table.
void SetThemeColorStyle(int index, const COLORSTYLE& style);
// The window colour of a theme: the normal colour of the controls' back style (index 22), which a
// window shows where neither its layout's background colour nor a control paints.
COLORREF GetThemeWindowColor(int theme);

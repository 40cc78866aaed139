// The theme colour table: the colour styles every control takes its default colours from, per
// theme (0, 1, 2) and colour-set index (the built-in palettes hold 0-35).
#pragma once

#include "graphics/GColor.h"

// A style registered at the index wins in every theme; otherwise the built-in entry of the
// index modulo 36. An unknown theme or a negative index gives four zeros (opaque black).
COLORSTYLE GetThemeColorStyle(int theme, int index);
// Registers a custom style at index 0-256; other indexes are ignored. Registrations are kept
// until the process ends. Safe to call while other threads read the table.
void SetThemeColorStyle(int index, const COLORSTYLE& style);

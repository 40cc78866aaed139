// Colour conversions and the readers of colour texts. Colours travel as packed 0xTTBBGGRR
// values; hue is in degrees, every other component 0-1.
#pragma once

#include "graphics/GColor.h"

#include <cstdint>

namespace UtilsColor {

// The hue is taken in whole degrees modulo 360.
void HSVToRGB(float* r, float* g, float* b, float h, float s, float v);
void RGBToHSV(float r, float g, float b, float* h, float* s, float* v);
void RGBToHSV(uint32_t packed, float* h, float* s, float* v);
// Both do nothing when an output pointer is null.
void HSLToRGB(float* r, float* g, float* b, float h, float s, float l);
void RGBToHSL(float r, float g, float b, float* h, float* s, float* l);

// alpha 0-255 (larger counts as 255).
uint32_t HSVColor(float h, float s, float v, unsigned alpha);
// Opaque grey of the colour's luminance.
uint32_t GrayColor(uint32_t packed);
// Entry i modulo 24 (negative i counts back from the end) of a hue wheel of opaque colours.
uint32_t Get24PhaseColor(int i);

// Reads a colour text: "rand", "hsv(h,s,v[,a])", "hsl(h,s,l)", "rgb(r,g,b[,a])" (letters in any
// case, "hsva(" and "rgba(" too), "0x" followed by the packed value, "#RRGGBB" or "#TTRRGGBB".
// end limits the text (null: the terminator). Returns where the colour ended, the text itself
// when it is none of these forms (a colour name, a plain number), or null when it is malformed;
// packed is written only on success.
const char* ParseColor(const char* text, const char* end, uint32_t* packed);
bool ParseStringToColor(const char* text, uint32_t* packed);
// Applies "state:colour;..." items (normal, highlight/light/high, selected/select, disable, all);
// true when an entry was set.
bool ParseColorStyle(const char* text, COLORSTYLE* style);
// Reads "hsv(h,s,v[,a])" into hue 0-360, saturation and value 0-1, alpha 0-255. Returns 0 for a
// blank or malformed text, and 1 without touching the outputs for a text of another form.
int ParseHSVColor(const char* text, float* h, float* s, float* v, float* a);

}  // namespace UtilsColor

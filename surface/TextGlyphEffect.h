// Text laid along a path: the chart path-text element's attributes feed the bending settings.
#pragma once

#include "foundation/TnString.h"
#include "graphics/GPathStorage.h"

namespace TNC {

// Applies one attribute, by name ignoring case: "glyph-align" or "text-align" (alignment words),
// "distance" (integer offset across the guide) or "position" (fraction of the guide's length).
// Other names change nothing.
void ShellTextGlyphEffect(TransAlongSinglePath& info, const TnStringA& name, const TnStringA& value);

}  // namespace TNC

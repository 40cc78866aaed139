#include "surface/TextGlyphEffect.h"

#include "foundation/UtilsStringSplit.h"
#include "win32/WinRuntime.h"

namespace TNC {

void ShellTextGlyphEffect(TransAlongSinglePath& info, const TnStringA& name, const TnStringA& value)
{
    const char* key = name.c_str();
    if (!_stricmp(key, "glyph-align") || !_stricmp(key, "text-align")) {
        unsigned flags = info.alignment;
        UtilsString::ParseToAlign(flags, value.c_str());
        info.alignment = flags;
    } else if (!_stricmp(key, "distance")) {
        info.distance = value.toInt(true);
    } else if (!_stricmp(key, "position")) {
        info.position = value.tofloat(true);
    }
}

}  // namespace TNC

/*
 * Fills a TransAlongSinglePath from named string attributes, using a table that maps each name to
 * a setter for one of its fields.
 */
#include "surface/TextGlyphEffect.h"

#include "foundation/AttributeTable.h"
#include "foundation/UtilsStringSplit.h"

namespace TNC {

namespace {

void ReadAlignment(TransAlongSinglePath& info, const TnStringA& value)
{
    // Parses into a local copy that starts from the current alignment, then writes the result back
    // to the field.
    unsigned flags = info.alignment;
    UtilsString::ParseToAlign(flags, value.c_str());
    info.alignment = flags;
}

// Both alignment names use the same reader, so either one sets the same field.
const AttributeRow<TransAlongSinglePath, const TnStringA&> kGlyphEffectAttributes[] = {
    {"glyph-align", ReadAlignment},
    {"text-align", ReadAlignment},
    {"distance", [](TransAlongSinglePath& info, const TnStringA& v) { info.distance = v.toInt(true); }},
    {"position", [](TransAlongSinglePath& info, const TnStringA& v) { info.position = v.tofloat(true); }},
};

}  // namespace

void ShellTextGlyphEffect(TransAlongSinglePath& info, const TnStringA& name, const TnStringA& value)
{
    ApplyAttribute(kGlyphEffectAttributes, info, name.c_str(), value);
}

}  // namespace TNC

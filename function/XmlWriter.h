// The XML element writer shared by the document storage and the settings file.
#pragma once

#include <cstdio>

#include "function/XMLItem.h"

namespace TNC {

extern const char kXmlDeclaration[];

// Writes node and its subtree at depth, as UTF-8. With inheritLabels, a node without a tag
// or text takes its nearest ancestor's (JSON array elements become repeated elements named
// after their array) and a node without any tag writes only its children; extra, when
// given, is written behind the last child of node itself.
template <typename C>
void WriteXmlElement(FILE* file, const XMLItemBasic<C>* node, int depth, bool inheritLabels, const XMLItemBasic<C>* extra);

}  // namespace TNC

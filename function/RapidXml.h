// The one place the XML parser is included: its pool sizes change the parser's layout, so
// every user must see the same values.
#pragma once

#define RAPIDXML_STATIC_POOL_SIZE 4096
#define RAPIDXML_DYNAMIC_POOL_SIZE 4096

#include <rapidxml/rapidxml.hpp>

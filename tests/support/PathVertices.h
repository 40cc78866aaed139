// A path's stored vertices as comparable values, for tests of path builders.
#pragma once

#include "graphics/GPathStorage.h"

#include <ostream>
#include <vector>

namespace TNC {

struct StoredVertex {
    float x, y;
    unsigned cmd;
    bool operator==(const StoredVertex& o) const { return x == o.x && y == o.y && cmd == o.cmd; }
};

inline void PrintTo(const StoredVertex& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.cmd << ")"; }

inline std::vector<StoredVertex> StoredVertices(GPathStorage& p)
{
    std::vector<StoredVertex> out;
    for (unsigned i = 0; i < p.size(); ++i)
        out.push_back({p[i].x, p[i].y, p[i].cmd});
    return out;
}

}  // namespace TNC

// SVG path data ("M 10 10 l 5 0 a 4 4 0 0 1 8 8 z"): reading, walking the vertices, bounds.
#include "fuzz/FuzzCheck.h"
#include "graphics/GPathStorage.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace TNC;

namespace {

bool SameNumber(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

bool KnownCommand(unsigned cmd) { return cmd == PathCmdStop || IsVertexCommand(cmd) || (cmd & 0x0F) == PathCmdEndPoly; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<char> text(data, data + size);
    text.push_back(0);
    size_t length = std::strlen(text.data());

    GPathStorage path;
    path.ParseCmdData(text.data());
    // The arc of one command is the longest output of a few characters.
    FUZZ_CHECK(path.size() <= 16 * (length + 1));

    // A path partly in a caller's array reads the same.
    GPathLinesStorage lines;
    lines.ParseCmdData(text.data());
    FUZZ_CHECK(lines.size() == path.size());
    for (unsigned i = 0; i < path.size(); ++i)
        FUZZ_CHECK(SameNumber(lines[i].x, path[i].x) && SameNumber(lines[i].y, path[i].y) &&
                   lines[i].cmd == path[i].cmd);

    BoundRect box = path.PathBox(0, false);
    path.rewind(0);
    double x, y;
    for (unsigned i = 0; i < path.size(); ++i) {
        unsigned cmd = path.vertex(&x, &y);
        FUZZ_CHECK(KnownCommand(cmd));
        if (IsVertexCommand(cmd) && !std::isnan(x) && !std::isnan(y))
            FUZZ_CHECK(x >= box.minX && x <= box.maxX && y >= box.minY && y <= box.maxY);
    }
    FUZZ_CHECK(path.vertex(&x, &y) == PathCmdStop);

    RECT rect = path.PathBoxToRect(0, false);
    FUZZ_CHECK(rect.left <= rect.right && rect.top <= rect.bottom);
    path.HitTestPoint((box.minX + box.maxX) / 2, (box.minY + box.maxY) / 2);
    path.IsClosed();
    path.PathIDCounts();
    return 0;
}

// The reader of SVG path data (the "d" attribute of a path element).
#include "foundation/CharClass.h"
#include "graphics/GPathStorage.h"
#include "graphics/SvgNumber.h"

#include <agg_bezier_arc.h>

#include <cmath>

namespace TNC {

namespace {

struct PathDataCommand {
    char letter;  // upper case; the lower-case letter is the relative form
    int values;   // numbers in one group; further groups may follow without the letter
};

const PathDataCommand kCommands[] = {
    {'M', 2}, {'L', 2}, {'H', 1}, {'V', 1}, {'C', 6}, {'S', 4}, {'Q', 4}, {'T', 2}, {'A', 7}, {'Z', 0},
};

const PathDataCommand* FindCommand(char c)
{
    char upper = IsCharLower(c) ? char(c - 'a' + 'A') : c;
    for (const PathDataCommand& command : kCommands)
        if (command.letter == upper)
            return &command;
    return nullptr;
}

bool StartsNumber(char c) { return IsCharDigit(c) || c == '.' || c == '-' || c == '+'; }

// Reads up to the command's count of values into v, stopping at the first that is missing, and
// returns how many were read. An arc's two flags are single digits, so "001" is two flags and 1.
int ReadGroup(const char*& p, const PathDataCommand& command, double* v)
{
    int read = 0;
    for (; read < command.values; ++read) {
        const char* q = SkipSvgSeparators(p);
        bool flag = command.letter == 'A' && (read == 3 || read == 4);
        if (flag && (*q == '0' || *q == '1')) {
            v[read] = *q - '0';
            p = q + 1;
            continue;
        }
        const char* end = ReadSvgNumber(q, &v[read]);
        if (end == q)
            break;
        p = end;
    }
    return read;
}

// The move-to that starts the last sub-path. Each vertex is looked at once over a whole text, so
// that many "Z" in long data stay linear.
class SubPathStart {
public:
    // False when the last sub-path has no move-to.
    bool Find(GPathStorage& path, double* x, double* y)
    {
        for (unsigned i = path.size(); i-- > scanned;) {
            unsigned cmd = path[i].cmd;
            if (cmd == PathCmdMoveTo || cmd == PathCmdStop) {
                found = cmd == PathCmdMoveTo ? long(i) : -1;
                break;
            }
        }
        scanned = path.size();
        if (found < 0)
            return false;
        *x = path[unsigned(found)].x;
        *y = path[unsigned(found)].y;
        return true;
    }

private:
    unsigned scanned = 0;
    long found = -1;
};

}  // namespace

// An elliptical arc from the last point to (x, y), the rotation in radians.
static void SvgArcTo(GPathStorage& path, double rx, double ry, double angle, bool large, bool sweep, double x,
                     double y)
{
    double lx, ly;
    if (!IsVertexCommand(path.last_vertex(&lx, &ly))) {
        path.PathMoveTo(x, y);
        return;
    }
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    if (rx < 1e-30 || ry < 1e-30) {
        path.PathLineTo(x, y);
        return;
    }
    if (std::hypot(x - lx, y - ly) < 1e-30)
        return;
    // Radii far too small to reach the end point (grown by a factor whose square exceeds 10)
    // give a straight line instead.
    agg::bezier_arc_svg arc(lx, ly, rx, ry, angle, large, sweep, x, y);
    if (!arc.radii_ok()) {
        path.PathLineTo(x, y);
        return;
    }
    // The arc starts on the last point, so joining it adds only its curve vertices.
    double px = lx, py = ly;
    unsigned cmd;
    arc.rewind(0);
    arc.vertex(&px, &py);
    if (std::hypot(px - lx, py - ly) > 1e-14)
        path.add_vertex(px, py, PathCmdLineTo);
    while ((cmd = arc.vertex(&px, &py)) != PathCmdStop)
        path.add_vertex(px, py, cmd);
}

// The first control point of a smooth curve: the previous curve's last control point mirrored
// through the current point when the previous command was a curve of the same kind ("C" or "S"
// before "S", "Q" or "T" before "T"), else the current point itself.
static void SmoothControlPoint(GPathStorage& path, bool mirror, double* cx, double* cy)
{
    double lx, ly, px, py;
    path.last_vertex(&lx, &ly);
    *cx = lx;
    *cy = ly;
    if (mirror && path.prev_vertex(&px, &py) != PathCmdStop) {
        *cx = 2 * lx - px;
        *cy = 2 * ly - py;
    }
}

// One group of values of a command; v holds the values, upper the command letter, previous the
// letter of the group before (0 for none).
static void RunPathDataGroup(GPathStorage& path, char upper, char previous, bool relative, double* v)
{
    auto absolute = [&](double& x, double& y) {
        if (relative)
            path.RelToAbs(&x, &y);
    };
    double lx, ly, unused = 0;
    switch (upper) {
    case 'M':
        absolute(v[0], v[1]);
        path.PathMoveTo(v[0], v[1]);
        break;
    case 'L':
        absolute(v[0], v[1]);
        path.PathLineTo(v[0], v[1]);
        break;
    case 'H':
        path.last_vertex(&lx, &ly);
        absolute(v[0], unused);
        path.PathLineTo(v[0], ly);
        break;
    case 'V':
        if (path.size() == 0)
            break;
        path.last_vertex(&lx, &ly);
        absolute(unused, v[0]);
        path.PathLineTo(lx, v[0]);
        break;
    case 'C':
        // All three pairs count from the same current point.
        absolute(v[0], v[1]);
        absolute(v[2], v[3]);
        absolute(v[4], v[5]);
        for (int i = 0; i < 6; i += 2)
            path.add_vertex(v[i], v[i + 1], PathCmdCurve4);
        break;
    case 'S': {
        if (!IsVertexCommand(path.last_command()))
            break;
        absolute(v[0], v[1]);
        absolute(v[2], v[3]);
        double cx, cy;
        SmoothControlPoint(path, previous == 'C' || previous == 'S', &cx, &cy);
        path.add_vertex(cx, cy, PathCmdCurve4);
        path.add_vertex(v[0], v[1], PathCmdCurve4);
        path.add_vertex(v[2], v[3], PathCmdCurve4);
        break;
    }
    case 'Q':
        absolute(v[0], v[1]);
        absolute(v[2], v[3]);
        path.add_vertex(v[0], v[1], PathCmdCurve3);
        path.add_vertex(v[2], v[3], PathCmdCurve3);
        break;
    case 'T': {
        if (!IsVertexCommand(path.last_command()))
            break;
        absolute(v[0], v[1]);
        double cx, cy;
        SmoothControlPoint(path, previous == 'Q' || previous == 'T', &cx, &cy);
        path.add_vertex(cx, cy, PathCmdCurve3);
        path.add_vertex(v[0], v[1], PathCmdCurve3);
        break;
    }
    case 'A': {
        double x = v[5], y = v[6];
        absolute(x, y);
        SvgArcTo(path, v[0], v[1], v[2] * M_PI / 180, v[3] == 1, v[4] == 1, x, y);
        break;
    }
    }
}

void GPathStorage::ParseCmdData(const char* text)
{
    if (!text)
        return;
    // Shared by every command: values a group does not supply keep what the last one read.
    double values[7] = {};
    // After "Z" the current point is the closed sub-path's start, where the next command
    // begins: a relative move counts from it and any other command first moves there.
    bool closed = false;
    double startX = 0, startY = 0;
    SubPathStart start;
    char previous = 0;  // the letter of the last group run, for smooth curves
    const char* p = text;
    while (*p) {
        const PathDataCommand* command = FindCommand(*p);
        bool relative = IsCharLower(*p);
        ++p;
        if (!command)
            continue;
        if (command->letter == 'Z') {
            if (IsVertexCommand(last_command()) && start.Find(*this, &startX, &startY)) {
                ClosePath();
                closed = true;
            }
            previous = 'Z';
            continue;
        }
        for (bool first = true;; first = false) {
            int read = ReadGroup(p, *command, values);
            // A sign or point that starts no number ("L 1 2 -") ends the repeats, which would
            // otherwise add the last group for ever.
            if (!first && read == 0)
                break;
            char letter = command->letter;
            bool offset = relative;
            if (closed && letter == 'M' && relative) {
                values[0] += startX;
                values[1] += startY;
                offset = false;
            } else if (closed && letter != 'M') {
                PathMoveTo(startX, startY);
            }
            closed = false;
            // Pairs after a move are lines, relative after a relative move.
            const char upper = letter == 'M' && !first ? 'L' : letter;
            RunPathDataGroup(*this, upper, previous, offset, values);
            previous = upper;
            p = SkipSvgSeparators(p);
            if (!StartsNumber(*p))
                break;
        }
    }
}

}  // namespace TNC

// The reader of SVG path data (the "d" attribute of a path element).
#include "foundation/CharClass.h"
#include "foundation/UtilsStringNumeric.h"
#include "graphics/GPathStorage.h"

#include <agg_bezier_arc.h>

#include <cmath>

namespace TNC {

namespace {

struct PathDataCommand {
    char letter;  // upper case; the lower-case letter is the relative form
    int values;   // numbers in one group
    bool repeats; // further groups may follow without the letter
};

// "Z" is not here: it is skipped like any other character, so it closes nothing.
const PathDataCommand kCommands[] = {
    {'M', 2, false}, {'L', 2, true}, {'H', 1, false}, {'V', 1, false}, {'C', 6, true},
    {'S', 4, true},  {'Q', 4, true}, {'T', 2, true},  {'A', 7, true},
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

// One group of values of a command; v holds the values, upper the command letter.
static void RunPathDataGroup(GPathStorage& path, char upper, bool relative, double* v)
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
    case 'S':
        absolute(v[0], v[1]);
        absolute(v[2], v[3]);
        path.Curve4(v[0], v[1], v[2], v[3]);
        break;
    case 'Q':
        absolute(v[0], v[1]);
        absolute(v[2], v[3]);
        path.add_vertex(v[0], v[1], PathCmdCurve3);
        path.add_vertex(v[2], v[3], PathCmdCurve3);
        break;
    case 'T':
        absolute(v[0], v[1]);
        path.Curve3(v[0], v[1]);
        break;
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
    const char* p = text;
    while (*p) {
        const PathDataCommand* command = FindCommand(*p);
        bool relative = IsCharLower(*p);
        ++p;
        if (!command)
            continue;
        for (bool first = true;; first = false) {
            const char* start = p;
            UtilsString::ParseCsvDoubles(p, values, command->values, &p);
            // A sign or point that starts no number ("L 1 2 -") ends the repeats, which would
            // otherwise add the last group for ever.
            if (!first && p == start)
                break;
            RunPathDataGroup(*this, command->letter, relative, values);
            if (!command->repeats)
                break;
            while (IsCharSpace(*p))
                ++p;
            if (!StartsNumber(*p))
                break;
        }
    }
}

}  // namespace TNC

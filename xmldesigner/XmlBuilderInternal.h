// Helpers the builder's sources share (not installed with the public headers).
#pragma once

#include "foundation/Char16String.h"
#include "foundation/StrtodC.h"
#include "foundation/TnString.h"
#include "function/DebugLoger.h"
#include "function/XMLItem.h"
#include "win32/WinRuntime.h"
#include "xmldesigner/LayoutFiles.h"

#include <cstring>

namespace TNC {

// Element and attribute names compare ignoring ASCII case.
inline bool SameName(const TnStringA& name, const char* other) { return _stricmp(name.c_str(), other) == 0; }

// Truncated toward zero and held to the int range (NaN gives 0): values come from files.
inline int ClampToInt(double value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483647.0)
        return 2147483647;
    if (value <= -2147483648.0)
        return -2147483647 - 1;
    return int(value);
}

// Up to count numbers separated by ","; a missing or empty one is 0. Returns how many were read.
inline int ReadNumbers(const char* text, double* out, int count)
{
    for (int i = 0; i < count; ++i)
        out[i] = 0;
    int read = 0;
    for (const char* p = text; p && read < count; ++read) {
        out[read] = StrtodC(p, nullptr);
        p = std::strchr(p, ',');
        if (p)
            ++p;
    }
    return read;
}

// More repetitions than this are cut (with a log line): a slip of the keyboard should not
// build forever.
constexpr int kMaxRepeat = 10000;

// An integer attribute (fallback when absent), held to the int range: a value past it is logged
// with the file, its line and the word, and taken as the nearest int.
inline int IntWord(const TnStringA& text, const char* name, const char* function, bool evaluate = true)
{
    const double value = StrtodC(text.c_str(), nullptr);
    if (value > 2147483647.0 || value < -2147483648.0)
        LayoutFiles::LogValueOutOfRange(function, name, text.c_str(),
                                        value < 0 ? "the least int is taken" : "the greatest int is taken");
    return text.toInt(evaluate);
}

inline int IntAttribute(const XMLItemA* element, const char* name, int fallback, const char* function)
{
    TnStringA text;
    return element->FindAttribute(name, text) ? IntWord(text, name, function) : fallback;
}

// The number of repetitions an element asks for ("repeat", default 1), cut to the cap; 0 or
// less builds nothing.
inline int RepeatCount(const XMLItemA* element, const char* function)
{
    const int count = IntAttribute(element, "repeat", 1, function);
    if (count <= kMaxRepeat)
        return count;
    DebugLoger(__FILE__, __LINE__, function, true)
        .printA("repeat %d on <%s> cut to %d", count, element->LabelPair().first.c_str(), kMaxRepeat);
    return kMaxRepeat;
}

class CControlUI;
// The creators of "TabContain" and "PopMenu": the tab and option containers by class name.
CControlUI* CreateTabContainControl(const char* element, const char* designerClass, const char* className);
CControlUI* CreatePopMenuControl(const char* element, const char* designerClass, const char* className);

}  // namespace TNC

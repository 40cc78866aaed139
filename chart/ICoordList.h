// How chart objects find coordinate systems by name and reach the control that hosts them.
// The chart view implements it and hands it to every attribute and item reader of the family.
#pragma once

#include "foundation/TnString.h"
#include "win32/WinTypes.h"

namespace TNC {

class CControlUI;
class PathTransform;

class ICoordList {
public:
    virtual ~ICoordList() = default;
    // Passes a message to the host; the answer is dropped.
    virtual void HandlerCChartCoordinate(UINT message, WPARAM wparam, LPARAM lparam) = 0;
    // The first coordinate system of exactly that name, or null.
    virtual PathTransform* FindCChartCoordinate(const TnStringA& name) = 0;
    virtual CControlUI* GetHostControlUI() = 0;
    // The host's shared in-place editor; null when it cannot be made.
    virtual CControlUI* GetHostEditControlUI() = 0;
};

// The coordinate system of that name when it is of class T: the checked look-up every "Coord"
// attribute goes through. Null for a null list, an unknown name or another class.
template <class T>
T* FindCoordinateOf(ICoordList* list, const TnStringA& name)
{
    return list ? dynamic_cast<T*>(list->FindCChartCoordinate(name)) : nullptr;
}

}  // namespace TNC

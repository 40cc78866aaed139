// A loaded plug-in module, offered to hosts: its exported functions by name, unloaded with the
// object.
#pragma once

#include "win32/Win32.h"

namespace TNC {

class DynamicLibrary {
public:
    // A module that cannot be loaded is reported on the debugger output; get then answers null.
    explicit DynamicLibrary(const char* path);
    ~DynamicLibrary();
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    // The address of an exported function; null when the module is not loaded or has none.
    FARPROC get(const char* name) const;

private:
    HMODULE m_module = nullptr;
};

}  // namespace TNC

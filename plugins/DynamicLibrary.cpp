/*
 * Loads a module by path on construction, frees it on destruction, and resolves its exported
 * functions by name; after a failed load the handle stays null and every lookup returns null.
 */
#include "plugins/DynamicLibrary.h"

#include "function/DebugLoger.h"

namespace TNC {

DynamicLibrary::DynamicLibrary(const char* path) : m_module(LoadLibraryA(path))
{
    if (m_module == nullptr)
        DebugLoger(__FILE__, 13, "TNC::DynamicLibrary::DynamicLibrary", true).printA("[ X ] %s", path != nullptr ? path : "");
}

DynamicLibrary::~DynamicLibrary()
{
    if (m_module != nullptr)
        FreeLibrary(m_module);
}

FARPROC DynamicLibrary::get(const char* name) const
{
    return m_module != nullptr ? GetProcAddress(m_module, name) : nullptr;
}

}  // namespace TNC

#include "framework/RuntimeInfo.h"

#include "function/DebugLoger.h"
#include "win32/WinRuntime.h"

// Constant-initialised: registrars in any translation unit may run before this one.
RuntimeInfo* RuntimeInfo::pFirstClass = nullptr;

UI_CLASS_INIT::UI_CLASS_INIT(RuntimeInfo* info)
{
    if (!info)
        return;
    // Linking a listed record again would make the list a cycle.
    for (const RuntimeInfo* record = RuntimeInfo::pFirstClass; record; record = record->pNextClass)
        if (record == info)
            return;
    info->pNextClass = RuntimeInfo::pFirstClass;
    RuntimeInfo::pFirstClass = info;
}

const RuntimeInfo* RuntimeInfo::FindClass(const char* name)
{
    if (!name || !*name)
        return nullptr;
    // Class names are ASCII, so folding ASCII letters is the whole of the comparison.
    for (const RuntimeInfo* record = pFirstClass; record; record = record->pNextClass)
        if (_stricmp(name, record->pClassName) == 0)
            return record;
    return nullptr;
}

void* RuntimeInfo::CreateObject(const char* name) { return CreateObject(name, RuntimeHierarchy::Any); }

void* RuntimeInfo::CreateObject(const char* name, RuntimeHierarchy expected)
{
    const RuntimeInfo* record = FindClass(name);
    if (!record)
        return nullptr;
    if (expected != RuntimeHierarchy::Any && record->hierarchy != expected) {
        TNC::DebugLoger(__FILE__, __LINE__, "RuntimeInfo::CreateObject", true)
            .printA("class [%s] is not of the kind asked for; not created", record->pClassName);
        return nullptr;
    }
    return record->pfnCreate();
}

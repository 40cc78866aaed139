#include "win32/WinBackend.h"

WinBackend& CurrentWinBackend()
{
    static WinBackend* backend = CreateHeadlessWinBackend().release();
    return *backend;
}

// Monitors and their DPI. The layer shows virtual monitors: by default one 1920x1080 monitor
// at 96 DPI, 508x286 mm; tests set others through win32/WinMonitorTest.h.
#pragma once

#include "win32/WinTypes.h"

#define E_ACCESSDENIED ((HRESULT)0x80070005L)

#define MONITOR_DEFAULTTONULL 0x00000000
#define MONITOR_DEFAULTTOPRIMARY 0x00000001
#define MONITOR_DEFAULTTONEAREST 0x00000002
#define MONITORINFOF_PRIMARY 0x00000001
#define CCHDEVICENAME 32

struct MONITORINFO {
    DWORD cbSize;
    RECT rcMonitor;
    RECT rcWork;
    DWORD dwFlags;
};
typedef MONITORINFO* LPMONITORINFO;

struct MONITORINFOEXA : MONITORINFO {
    CHAR szDevice[CCHDEVICENAME];
};
static_assert(sizeof(MONITORINFO) == 40 && sizeof(MONITORINFOEXA) == 72, "Windows layout of the monitor records");

enum MONITOR_DPI_TYPE { MDT_EFFECTIVE_DPI = 0, MDT_ANGULAR_DPI = 1, MDT_RAW_DPI = 2, MDT_DEFAULT = MDT_EFFECTIVE_DPI };
enum PROCESS_DPI_AWARENESS : int { PROCESS_DPI_UNAWARE = 0, PROCESS_SYSTEM_DPI_AWARE = 1, PROCESS_PER_MONITOR_DPI_AWARE = 2 };

HMONITOR MonitorFromPoint(POINT point, DWORD flags);
// cbSize selects the record: sizeof(MONITORINFO), or sizeof(MONITORINFOEXA) for the device name.
BOOL GetMonitorInfoA(HMONITOR monitor, LPMONITORINFO info);
// The effective and angular DPI are the monitor's DPI whatever the process awareness; the raw
// DPI is counted from the pixels and the physical size.
HRESULT GetDpiForMonitor(HMONITOR monitor, MONITOR_DPI_TYPE type, UINT* dpiX, UINT* dpiY);
// S_OK the first time, E_ACCESSDENIED once the awareness is set.
HRESULT SetProcessDpiAwareness(PROCESS_DPI_AWARENESS awareness);

#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define LOGPIXELSX 88
#define LOGPIXELSY 90

// An information context of a display: device (or, when it is null, driver) is a monitor's
// device name; the driver "DISPLAY" with no device is the primary monitor. The device mode is
// ignored.
HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR output, const void* deviceMode);
// Sizes in millimetres, resolutions in pixels and DPI of a display context; 0 otherwise.
int GetDeviceCaps(HDC dc, int index);
// DeleteDC (win32/WinDC.h) also releases these contexts.

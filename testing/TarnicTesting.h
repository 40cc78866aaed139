// Tarnic's testing kit: what a host's tests need to drive a window without a display. Inject
// mouse and keyboard input, pump the queues, steer the clock and the time zone, script the
// common dialogs and monitors, and read what a window shows. Not part of tarnic.h: tests
// include this beside it.
#pragma once

#include "win32/Win32GdiTest.h"
#include "win32/Win32Test.h"
#include "win32/WinBackendTest.h"
#include "win32/WinDesktopTest.h"
#include "win32/WinEnvironment.h"
#include "win32/WinMonitorTest.h"
#include "win32/WinShellTest.h"
#include "win32/WinTestInput.h"

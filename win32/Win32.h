// The platform layer: the Win32 subset the toolkit calls, implemented on Linux.
#pragma once

#include "win32/WinTypes.h"
#include "win32/WinCodePage.h"
#include "win32/WinRuntime.h"
#include "win32/WinLocale.h"
#include "win32/WinFileSystem.h"
#include "win32/WinProfile.h"
#include "win32/WinResource.h"
#include "win32/WinCursor.h"
#include "win32/WinMonitor.h"
#include "win32/WinShell.h"
#include "win32/WinUser.h"
#include "win32/WinWindowProc.h"
#include "win32/WinWindow.h"
#include "win32/WinMessage.h"
#include "win32/WinInput.h"

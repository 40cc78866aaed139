// Tarnic: every public header, for hosts.
#pragma once

#include "win32/Win32.h"
#include "foundation/ThreadPool.h"
#include "foundation/TimeElapsed.h"
#include "foundation/TimerWheel.h"

// Tarnic: every public header, for hosts.
#pragma once

#include "win32/Win32.h"
#include "foundation/BSpline.h"
#include "foundation/Char16Printf.h"
#include "foundation/Char16String.h"
#include "foundation/ThreadPool.h"
#include "foundation/TimeElapsed.h"
#include "foundation/TimerWheel.h"
#include "foundation/Transform2d.h"
#include "foundation/UnicodeConv.h"
#include "foundation/UtilsMath.h"
#include "foundation/UtilsRect.h"
#include "foundation/VecMatrix.h"
#include "graphics/GColor.h"
#include "graphics/ShadowInfo.h"

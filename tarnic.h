// Tarnic: every public header, for hosts.
#pragma once

#include "win32/Win32.h"
#include "foundation/UnicodeConv.h"
#include "foundation/Char16String.h"
#include "foundation/Char16Printf.h"
#include "foundation/VecMatrix.h"
#include "foundation/Transform2d.h"
#include "foundation/UtilsRect.h"
#include "foundation/UtilsMath.h"
#include "foundation/BSpline.h"
#include "graphics/GColor.h"
#include "graphics/ShadowInfo.h"
#include "graphics/PolygonClip.h"

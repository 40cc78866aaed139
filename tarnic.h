// Tarnic: every public header, for hosts.
#pragma once

#include "win32/Win32.h"
#include "foundation/UnicodeConv.h"
#include "foundation/Char16String.h"
#include "foundation/Char16Printf.h"
#include "foundation/GlobalScale.h"
#include "foundation/UtilsString.h"
#include "foundation/SpinLock.h"
#include "foundation/TnString.h"
#include "foundation/TnStringPair.h"
#include "foundation/StringBuffer.h"
#include "foundation/PenType.h"

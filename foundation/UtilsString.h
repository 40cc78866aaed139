// The UtilsString family: text conversion, numbers and expressions written as text.
#pragma once

#include "foundation/UtilsStringCalculator.h"
#include "foundation/UtilsStringCodePage.h"
#include "foundation/UtilsStringNumeric.h"

// The UtilsString family: text conversion, numbers and expressions written as text,
// splitting and keyword parsing.
#pragma once

#include "foundation/UtilsStringCalculator.h"
#include "foundation/UtilsStringCodePage.h"
#include "foundation/UtilsStringConvert.h"
#include "foundation/UtilsStringNumeric.h"
#include "foundation/UtilsStringPinyin.h"
#include "foundation/UtilsStringSplit.h"

#pragma once

// Every value class at once, for code that handles JSON-like data.
#include "platform/base/Array.h"
#include "platform/base/Copying.h"
#include "platform/base/Data.h"
#include "platform/base/Date.h"
#include "platform/base/Dictionary.h"
#include "platform/base/MutableArray.h"
#include "platform/base/MutableData.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/MutableSet.h"
#include "platform/base/MutableString.h"
#include "platform/base/Null.h"
#include "platform/base/Number.h"
#include "platform/base/Object.h"
#include "platform/base/Set.h"
#include "platform/base/String.h"

#pragma once

#include <string_view>

#include "platform/base/Json.h"

namespace base::detail {

// The recursive-descent JSON reader behind Json::parse.
Result<ObjectPtr> readJson(std::string_view text, const JsonReadingOptions& options);

} // namespace base::detail

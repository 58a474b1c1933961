#pragma once

#include <string>

namespace base {

// The locale that formatters and calendars use when none is given, as an
// ICU/CLDR identifier ("zh_CN", "en_US_POSIX"). The app runs as a phone set to
// simplified Chinese, so "zh_CN" unless something else is set.
std::string currentLocaleIdentifier();
// An empty identifier restores "zh_CN".
void setCurrentLocaleIdentifier(std::string identifier);

} // namespace base

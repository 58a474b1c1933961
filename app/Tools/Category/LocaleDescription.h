#pragma once

#include <cstddef>
#include <string>

#include "platform/base/Object.h"

// The nested description of a collection for a locale, as the collections'
// descriptionWithLocale forms give it: indented by `level` steps, and with
// fractional numbers written with the locale's decimal separator ("1,5" in
// German). `locale` is a base::String holding an ICU locale identifier
// ("de_DE"); null, or anything else, describes the values as description() does.
std::string describeWithLocale(const base::Object& collection, const base::ObjectPtr& locale, std::size_t level);

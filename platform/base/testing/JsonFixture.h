#pragma once

#include <string_view>

#include "platform/base/Json.h"

namespace base::testing {

// A JSON fixture as the object it spells, or null when it does not parse (the
// test then fails on what it reads from it).
inline ObjectPtr jsonFixture(std::string_view text) {
    auto parsed = Json::parse(text);
    return parsed ? parsed.value() : nullptr;
}

} // namespace base::testing

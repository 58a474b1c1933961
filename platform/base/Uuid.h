#pragma once

#include <string>

namespace base {

// A new random (version 4) UUID in the canonical 36-character upper-case form,
// "E621E1F8-C36C-495A-93FC-0C247A3E6E5F".
std::string makeUuidString();

} // namespace base

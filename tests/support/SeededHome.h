#pragma once

#include <filesystem>

namespace testing_support {

// Makes `home` a data root whose user has seen this version's first-run
// guide, so a launch shows the launch cover and then the root screen, not
// the guide video. Returns `home`.
std::filesystem::path markGuideSeen(const std::filesystem::path& home);

} // namespace testing_support

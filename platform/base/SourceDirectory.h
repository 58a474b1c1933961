#pragma once

#include <filesystem>

namespace base {

// The project's source folder, fixed when the build is configured; the bundle's
// default resources and tests find their files under it.
std::filesystem::path sourceDirectory();

}  // namespace base

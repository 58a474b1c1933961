#pragma once

#include <string>

#include "platform/base/Result.h"

namespace media {

// The length in seconds of a local media file, read from its headers.
base::Result<double> probeDuration(const std::string& path);

} // namespace media

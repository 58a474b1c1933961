#pragma once
// Media files made by ffmpeg for the player's tests, in a temporary folder
// removed at the end of the test program.

#include <filesystem>
#include <string>

namespace media::testing {

// The folder (made on first use).
const std::filesystem::path& mediaTestFolder();
// Runs ffmpeg with `arguments` (after -y and quiet logging) writing `name` in
// the folder, once per program; returns the path, or empty when ffmpeg failed.
std::filesystem::path makeMediaFile(const std::string& name, const std::string& arguments);
// The first `bytes` bytes of `source` followed by `garbage` random bytes.
std::filesystem::path damagedCopy(const std::filesystem::path& source, const std::string& name, std::size_t bytes,
                                  std::size_t garbage);
// Sound through SDL's silent driver, set before any player opens a device.
void useSilentAudio();

} // namespace media::testing

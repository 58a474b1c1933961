#pragma once

// Resource files for the screen's scale: "name@3x", "name@2x" or "name",
// tried in the order that suits the screen.

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace base {
class Bundle;
}

class BundleQVAdd {
public:
    BundleQVAdd() = delete;

    // 3, 2, 1 with the main screen's scale moved to the front; worked out once per process.
    static const std::vector<int>& allScales();
    static std::vector<int> allScalesForScreenScale(int screenScale);

    // The first existing "<directory>/<name@Nx>.<type>" for the scales in
    // order (without a type the suffix goes before the name's extension); a
    // name ending in "/" is looked up as it is. Nothing for an empty name or
    // when no scale finds a file.
    static std::optional<std::filesystem::path> pathForScaledResource(const base::Bundle& bundle, std::string_view name,
                                                                      std::string_view type,
                                                                      std::string_view directory = {});
    // The same, searching the bundle folder at `bundlePath`.
    static std::optional<std::filesystem::path> pathForScaledResource(std::string_view name, std::string_view type,
                                                                      const std::filesystem::path& bundlePath);
};

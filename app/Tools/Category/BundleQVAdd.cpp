#include "app/Tools/Category/BundleQVAdd.h"

#include <algorithm>

#include "app/Tools/Category/StringQVAdd.h"
#include "platform/base/Bundle.h"
#include "platform/ui/Screen.h"

const std::vector<int>& BundleQVAdd::allScales() {
    static const std::vector<int> scales = allScalesForScreenScale(static_cast<int>(ui::Screen::main().scale()));
    return scales;
}

std::vector<int> BundleQVAdd::allScalesForScreenScale(int screenScale) {
    std::vector<int> scales = {3, 2, 1};
    auto found = std::find(scales.begin(), scales.end(), screenScale);
    if (found != scales.end()) std::rotate(scales.begin(), found, found + 1);
    return scales;
}

std::optional<std::filesystem::path> BundleQVAdd::pathForScaledResource(const base::Bundle& bundle,
                                                                       std::string_view name, std::string_view type,
                                                                       std::string_view directory) {
    if (name.empty()) return std::nullopt;
    if (name.back() == '/') return bundle.pathForResource(name, type, directory);
    for (int scale : allScales()) {
        std::string scaled =
            type.empty() ? stringByAppendingPathScale(name, scale) : stringByAppendingNameScale(name, scale);
        if (auto path = bundle.pathForResource(scaled, type, directory)) return path;
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> BundleQVAdd::pathForScaledResource(std::string_view name, std::string_view type,
                                                                       const std::filesystem::path& bundlePath) {
    return pathForScaledResource(base::Bundle(bundlePath), name, type);
}

#include "app/LiveHouse/Activity/QVActivityManager.h"

#include <system_error>

#include <spdlog/spdlog.h>

#include "app/Tools/ToolsHelper.h"
#include "platform/base/Array.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/PropertyList.h"

std::optional<std::filesystem::path> QVActivityManager::getActivityFolder() {
    auto folder = ToolsHelper::documentPath() / "Activity";
    std::error_code error;
    if (!std::filesystem::exists(folder, error)) {
        std::filesystem::create_directories(folder, error);
        if (error) return std::nullopt;
    }
    return folder;
}

std::optional<std::filesystem::path> QVActivityManager::getPlistPath() {
    auto folder = getActivityFolder();
    std::error_code error;
    if (!folder || !std::filesystem::is_directory(*folder, error)) return std::nullopt;
    auto path = *folder / "Activity.plist";
    if (!std::filesystem::exists(path, error)) {
        auto written = base::PropertyList::writeFile(base::MutableDictionary::make(), path);
        if (!written.ok()) spdlog::warn("activity file could not be created: {}", written.error().description());
    }
    return path;
}

std::shared_ptr<base::MutableDictionary> QVActivityManager::getPlistDictionary() {
    auto path = getPlistPath();
    std::error_code error;
    if (!path || !std::filesystem::exists(*path, error)) return nullptr;
    auto read = base::PropertyList::readFile(*path, true);
    if (!read.ok()) return nullptr;
    return base::as<base::MutableDictionary>(read.value());
}

void QVActivityManager::writeFile(const std::shared_ptr<const base::Array>& list) {
    if (!list || list->count() == 0) return;
    auto dictionary = getPlistDictionary();
    auto path = getPlistPath();
    if (!dictionary || !path) return;
    dictionary->setObjectForKey(std::const_pointer_cast<base::Array>(list), kActivityListKey);
    auto written = base::PropertyList::writeFile(dictionary, *path);
    if (!written.ok()) spdlog::warn("activity list not stored: {}", written.error().description());
}

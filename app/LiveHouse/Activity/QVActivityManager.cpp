#include "app/LiveHouse/Activity/QVActivityManager.h"

#include "app/Tools/Category/StringURLString.h"
#include "app/Web/QVWebOrigins.h"

#include <system_error>

#include <spdlog/spdlog.h>

#include "app/LiveHouse/Activity/QVActivityObject.h"
#include "app/Tools/Category/QVModel.h"
#include "app/Tools/ToolsHelper.h"
#include "platform/base/Clock.h"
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

std::vector<std::shared_ptr<QVActivityObject>> QVActivityManager::getActivityList() {
    std::vector<std::shared_ptr<QVActivityObject>> list;
    auto dictionary = getPlistDictionary();
    auto items = dictionary ? dictionary->objectForKeyAs<base::Array>(kActivityListKey) : nullptr;
    if (!items) return list;
    for (const auto& item : *items)
        if (auto activity = modelWithDictionary<QVActivityObject>(item)) list.push_back(std::move(activity));
    return list;
}

std::shared_ptr<QVActivityObject> QVActivityManager::getActivityObjectToday(std::uint64_t roomType) {
    if (roomType == 3) return nullptr;
    const auto now = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(base::Clock::wallClockNow().time_since_epoch()).count());
    for (const auto& activity : getActivityList()) {
        const bool running = now >= static_cast<std::uint64_t>(activity->startTime) &&
                             now <= static_cast<std::uint64_t>(activity->endTime);
        const bool applies = activity->type == 0 || (roomType == 0 && activity->type == 1) ||
                             (roomType == 8 && activity->type == 2);
        if (running && applies && activity->imageUrl && activity->webUrl) return activity;
    }
    return nullptr;
}

std::optional<std::string> QVActivityManager::getLHUrl(const std::string&, const std::string& returnUrl,
                                                       const std::optional<std::string>& token) {
    const auto scheme = returnUrl.substr(0, returnUrl.find("://"));
    if (scheme != "http" && scheme != "https") return std::nullopt;
    if (!QVWebOrigins::isPlatformURL(returnUrl)) return returnUrl;
    std::string address = QVWebOrigins::redirectBase() + "v1/cross/redirect?";
    if (token && !token->empty()) address += "id=" + urlEncode2(*token).value_or("") + "&";
    address += "returnUrl=" + urlEncode2(returnUrl).value_or("");
    return address;
}

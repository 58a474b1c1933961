#include "app/FansGroup/QVCommunityMedalManager.h"

#include <string>

#include "app/FansGroup/QVCommunityMedalConfigObject.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"

namespace {

// Every lookup reads the stored table again, so there is no copy to go stale.
std::shared_ptr<base::Dictionary> storedMedalTable() {
    return base::as<base::Dictionary>(
        UserGlobalSetting::medalConfig(QVCommunityMedalConfigObject::archivedTableClasses()));
}

std::string_view medalIdText(const std::shared_ptr<base::String>& medalId) {
    return medalId ? std::string_view(medalId->utf8()) : std::string_view();
}

} // namespace

std::shared_ptr<QVCommunityMedalConfigObject> QVCommunityMedalManager::getMedalConfigObject(
    std::string_view medalId) {
    if (medalId.empty()) return nullptr;
    auto table = storedMedalTable();
    if (!table) return nullptr;
    return base::as<QVCommunityMedalConfigObject>(table->objectForKey(medalId));
}

std::shared_ptr<QVCommunityMedalConfigObject> QVCommunityMedalManager::getMedalConfigObject(
    const std::shared_ptr<base::String>& medalId) {
    return getMedalConfigObject(medalIdText(medalId));
}

std::shared_ptr<base::String> QVCommunityMedalManager::getMedalImageUrl(std::string_view medalId) {
    auto entry = getMedalConfigObject(medalId);
    return entry ? entry->url : nullptr;
}

std::shared_ptr<base::String> QVCommunityMedalManager::getMedalImageUrl(const std::shared_ptr<base::String>& medalId) {
    return getMedalImageUrl(medalIdText(medalId));
}

std::shared_ptr<base::String> QVCommunityMedalManager::getMedalImageURLWithMedalID(const base::ObjectPtr& medalId) {
    if (auto number = base::as<base::Number>(medalId)) return getMedalImageUrl(number->stringValue());
    if (auto text = base::as<base::String>(medalId)) return getMedalImageUrl(text->utf8());
    return nullptr;
}

std::uint64_t QVCommunityMedalManager::getMedalType(std::string_view medalId) {
    auto entry = getMedalConfigObject(medalId);
    return entry ? entry->type : 0;
}

std::uint64_t QVCommunityMedalManager::getMedalType(const std::shared_ptr<base::String>& medalId) {
    return getMedalType(medalIdText(medalId));
}

#include "app/FansGroup/QVCommunityMedalManager.h"

#include <string>

#include "app/FansGroup/QVActiveMedalImageView.h"
#include "app/FansGroup/QVCommunityActiveStageObject.h"
#include "app/FansGroup/QVCommunityMedalConfigObject.h"
#include "platform/base/Array.h"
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

std::string QVCommunityMedalManager::getActiveStageName(std::string_view roomId,
                                                       const std::shared_ptr<QVCommunityMedalConfigObject>& entry) {
    static const std::string kPlain = "普通";
    if (!entry || entry->metaType < 7 || entry->metaType > 9) return kPlain;
    const std::int64_t stage = entry->metaType - 6;
    if (roomId.empty()) return kPlain;
    auto stages = UserGlobalSetting::medalStageArray(roomId, QVCommunityActiveStageObject::archivedListClasses());
    if (!stages) return kPlain;
    for (std::size_t i = 0; i < stages->count(); ++i) {
        auto item = base::as<QVCommunityActiveStageObject>(stages->objectAtIndex(i));
        if (item && item->stage == stage) return item->stageName ? item->stageName->utf8() : std::string();
    }
    return kPlain;
}

std::shared_ptr<QVActiveMedalImageView> QVCommunityMedalManager::getMedalImageViewById(
    std::string_view medalId, std::string_view roomId, const std::optional<std::string>& text) {
    auto entry = getMedalConfigObject(medalId);
    if (!entry || entry->type != QVCommunityMedalConfigObject::KindActiveLevel) return nullptr;
    std::string name = text ? *text : getActiveStageName(roomId, entry);
    std::optional<std::string> url;
    if (entry->url) url = entry->url->utf8();
    return QVActiveMedalImageView::medalImageViewWithName(name, url, {0, 0});
}

std::shared_ptr<QVActiveMedalImageView> QVCommunityMedalManager::getMedalImageViewById(std::string_view medalId,
                                                                                     std::string_view roomId) {
    return getMedalImageViewById(medalId, roomId, std::nullopt);
}

std::optional<std::string> QVCommunityMedalManager::activeTextWithRoomID(std::string_view roomId,
                                                                         std::string_view medalId) {
    if (roomId.empty()) return std::nullopt;
    return getActiveStageName(roomId, getMedalConfigObject(medalId));
}

#include "app/FansGroup/QVFGEnterInfo.h"

#include <map>

#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/Bundle.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Number.h"
#include "platform/base/PropertyList.h"
#include "platform/base/String.h"

namespace {

std::optional<std::string> enterInfoText(const base::Dictionary& dictionary, const char* key) {
    auto text = stringForKey(dictionary, key);
    if (!text) return std::nullopt;
    return text->utf8();
}

// City id -> name, read once from the bundle (entries lacking either are skipped).
const std::map<std::string, std::string, std::less<>>& enterInfoCityTable() {
    static const auto table = [] {
        std::map<std::string, std::string, std::less<>> cities;
        auto bundle = base::Bundle::main();
        auto path = bundle ? bundle->pathForResource("hometown", "plist") : std::nullopt;
        if (!path) return cities;
        auto list = base::PropertyList::readFile(*path);
        auto provinces = list ? base::as<base::Array>(*list) : nullptr;
        if (!provinces) return cities;
        for (std::size_t i = 0; i < provinces->count(); ++i) {
            auto province = base::as<base::Dictionary>(provinces->objectAtIndex(i));
            auto entries = province ? province->objectForKeyAs<base::Array>("cities") : nullptr;
            if (!entries) continue;
            for (std::size_t j = 0; j < entries->count(); ++j) {
                auto entry = base::as<base::Dictionary>(entries->objectAtIndex(j));
                if (!entry) continue;
                auto id = stringForKey(*entry, "cityID");
                auto name = stringForKey(*entry, "cityName");
                if (id && name) cities.emplace(id->utf8(), name->utf8());
            }
        }
        return cities;
    }();
    return table;
}

} // namespace

std::optional<std::string> QVFGEnterInfo::cityName(std::int32_t city) {
    const auto& table = enterInfoCityTable();
    auto found = table.find(std::to_string(city));
    if (found == table.end()) return std::nullopt;
    return found->second;
}

std::shared_ptr<QVFGEnterInfo> QVFGEnterInfo::initWithDic(const base::ObjectPtr& data) {
    auto dic = base::as<base::Dictionary>(data);
    if (!dic) return nullptr;
    auto info = std::make_shared<QVFGEnterInfo>();
    info->role = static_cast<std::uint64_t>(longLongForKey(*dic, "role"));
    info->allow = static_cast<std::uint64_t>(longLongForKey(*dic, "right"));
    info->timestamp = longLongForKey(*dic, "timestamp");
    info->checkRank = static_cast<std::uint64_t>(integerForKey(*dic, "checkRank"));
    info->showPrompt = boolForKey(*dic, "prompt");
    auto anchor = dic->objectForKeyAs<base::Dictionary>("anchor");
    if (!anchor) return info;
    const auto& a = *anchor;
    info->roomId = enterInfoText(a, "roomId");
    info->anchorId = enterInfoText(a, "anchorId");
    info->nickName = enterInfoText(a, "nickName");
    info->anchorLevel = static_cast<std::uint32_t>(intForKey(a, "al"));
    info->fansNum = longLongForKey(a, "fansNum");
    info->attrNum = longLongForKey(a, "attrNum");
    info->loyalNum = static_cast<std::uint64_t>(integerForKey(a, "psNum"));
    info->nextShow = longLongForKey(a, "nextShow");
    info->avatarURL = enterInfoText(a, "faceUrl");
    info->avatarBigURL = enterInfoText(a, "faceUrl600");
    info->coverURL = enterInfoText(a, "coverUrl");
    if (auto birthday = a.objectForKey("birthday"); 
        base::is<base::Number>(birthday) || base::is<base::String>(birthday))
        info->birthday = QVNumberFromValue(birthday);
    info->cityID = enterInfoText(a, "city");
    info->city = cityName(intForKey(a, "city"));
    info->checkNum = static_cast<std::uint64_t>(integerForKey(a, "checkNum"));
    info->signature = enterInfoText(a, "signature");
    info->age = enterInfoText(a, "age");
    info->gender = integerForKey(a, "gender");
    info->rmType = static_cast<std::uint64_t>(integerForKey(a, "type"));
    info->phone = enterInfoText(a, "phone");
    info->firstPlayTimeStr = enterInfoText(a, "firstPlayTimeStr");
    info->fanBlack = boolForKey(a, "fanBlack");
    info->isPlaying = boolForKey(a, "show");
    info->isRelation = boolForKey(a, "relation");
    return info;
}

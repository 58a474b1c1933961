#include "app/Room/Audience/OnlineUserObject.h"

#include <mutex>

#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(OnlineUserObject,
                  QV_PROPERTY(authority, base::attr::copy),
                  QV_PROPERTY(headUrl, base::attr::copy),
                  QV_PROPERTY(level),
                  QV_PROPERTY(anchorLevel),
                  QV_PROPERTY(userId, base::attr::copy),
                  QV_PROPERTY(enterRoomTime, base::attr::copy),
                  QV_PROPERTY(endPointType, base::attr::copy),
                  QV_PROPERTY(aliveTime),
                  QV_PROPERTY(isBanSpeak),
                  QV_PROPERTY(userName, base::attr::copy),
                  QV_PROPERTY(gender),
                  QV_PROPERTY(zipcode),
                  QV_PROPERTY(isYing),
                  QV_PROPERTY(goldMedalUrl, base::attr::copy),
                  QV_PROPERTY(activeMedalUrl, base::attr::copy),
                  QV_PROPERTY(activeStage, base::attr::copy),
                  QV_PROPERTY(isLogined))

namespace {

std::mutex& lookupMutex() {
    static std::mutex mutex;
    return mutex;
}

OnlineUserObject::MedalLookup& medalLookup() {
    static OnlineUserObject::MedalLookup lookup;
    return lookup;
}

std::optional<OnlineUserObject::Medal> findMedal(const std::string& medalId) {
    OnlineUserObject::MedalLookup lookup;
    {
        std::lock_guard lock(lookupMutex());
        lookup = medalLookup();
    }
    return lookup ? lookup(medalId) : std::nullopt;
}

std::string medalIdText(const base::ObjectPtr& medalId) {
    if (auto number = base::as<base::Number>(medalId)) return std::to_string(number->longLongValue());
    if (auto text = base::as<base::String>(medalId)) return text->utf8();
    return {};
}

constexpr std::int64_t kGoldMedal = 1;
constexpr std::int64_t kActiveMedal = 2;

} // namespace

void OnlineUserObject::setMedalLookup(MedalLookup lookup) {
    std::lock_guard lock(lookupMutex());
    medalLookup() = std::move(lookup);
}

std::shared_ptr<OnlineUserObject> OnlineUserObject::initWithDic(const base::ObjectPtr& dictionary) {
    ModelValueDictionary d(dictionary);
    auto text = [&](std::string_view key, std::string_view fallback = {}) {
        return stringForKey(d, key, base::String::make(fallback));
    };
    auto user = std::make_shared<OnlineUserObject>();
    user->authority = text("authority");
    user->headUrl = text("avtarURL");
    user->level = intForKey(d, "level", 0);
    user->anchorLevel = intForKey(d, "anchorLevel", 0);
    user->userId = base::String::make(std::to_string(longLongForKey(d, "uid", 0)));
    user->enterRoomTime = text("enterRoomTime");
    user->endPointType = text("defaultEndpointType");
    user->aliveTime = intForKey(d, "alivetm", 0);
    user->isBanSpeak = longLongForKey(d, "muted", 0) != 0;
    user->userName = text("nickname");
    user->gender = intForKey(d, "gender", 0);
    user->zipcode = intForKey(d, "zip", 0);
    user->isYing = intForKey(d, "ontype", 0) != 0;
    user->goldMedalUrl = base::String::make("");
    user->activeMedalUrl = base::String::make("");
    if (auto medals = qv_objectForKey<base::Array>(d, "medal")) {
        for (const auto& medalId : medals->objects()) {
            auto medal = findMedal(medalIdText(medalId));
            if (!medal) continue;
            if (medal->type == kGoldMedal) user->goldMedalUrl = base::String::make(medal->url);
            else if (medal->type == kActiveMedal) user->activeMedalUrl = base::String::make(medal->url);
        }
    }
    user->activeStage = text("as", "普通");
    auto logined = d.get() ? d.get()->objectForKey("orid") : nullptr;
    if (auto loginedText = base::as<base::String>(logined); loginedText && loginedText->utf8().empty()) {
        user->isLogined = true;
    } else {
        user->isLogined = logined && boolForKey(d, "orid", false);
    }
    return user;
}

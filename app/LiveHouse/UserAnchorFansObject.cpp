#include "app/LiveHouse/UserAnchorFansObject.h"

#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Date.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(UserAnchorFansObject,
                  QV_PROPERTY(uid),
                  QV_PROPERTY(avatarURL),
                  QV_PROPERTY(nickName),
                  QV_PROPERTY(birthday),
                  QV_PROPERTY(level),
                  QV_PROPERTY(endTime),
                  QV_PROPERTY(consumeCoins),
                  QV_PROPERTY(fansRank))

std::shared_ptr<UserAnchorFansObject> UserAnchorFansObject::initWithDic(const base::ObjectPtr& dictionary) {
    const ModelValueDictionary values(dictionary);
    if (!values.get()) return nullptr;
    const auto* raw = values.get();
    auto fan = std::make_shared<UserAnchorFansObject>();
    if (raw->objectForKey("userId")) {
        fan->uid = stringForKey(values, "userId");
        fan->avatarURL = stringForKey(values, "faceUrl");
        fan->nickName = stringForKey(values, "nickName");
        fan->birthday = timestampDataForKey(values, "birth");
        fan->endTime = static_cast<std::uint64_t>(longLongForKey(values, "endTime"));
        fan->level = intForKey(values, "level");
        return fan;
    }
    if (raw->objectForKey("uid")) {
        fan->uid = stringForKey(values, "uid");
        fan->avatarURL = stringForKey(values, "furl");
        fan->nickName = stringForKey(values, "nn");
        fan->birthday = timestampDataForKey(values, "birth");
        fan->level = intForKey(values, "ul");
        fan->consumeCoins = static_cast<std::uint64_t>(longLongForKey(values, "coins"));
        fan->fansRank = static_cast<std::uint64_t>(static_cast<std::uint32_t>(intForKey(values, "rank")));
        return fan;
    }
    return nullptr;
}

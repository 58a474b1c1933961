#include "app/FansGroup/Checkin/QVFGCheckinUserRank.h"

#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(QVFGCheckinUserRank,
                  QV_PROPERTY(uid),
                  QV_PROPERTY(name),
                  QV_PROPERTY(avatarURL),
                  QV_PROPERTY(level),
                  QV_PROPERTY(role),
                  QV_PROPERTY(lastTime),
                  QV_PROPERTY(checkCount),
                  QV_PROPERTY(rank),
                  QV_PROPERTY(sType),
                  QV_PROPERTY(type),
                  QV_PROPERTY(isInRank))

std::shared_ptr<QVFGCheckinUserRank> QVFGCheckinUserRank::itemWithDic(const base::ObjectPtr& dic) {
    auto dictionary = base::as<base::Dictionary>(dic);
    if (!dictionary) return nullptr;
    const auto& d = *dictionary;
    auto rank = std::make_shared<QVFGCheckinUserRank>();
    rank->uid = stringForKey(d, "userId");
    rank->name = stringForKey(d, "userName");
    rank->avatarURL = stringForKey(d, "faceUrl");
    rank->level = static_cast<std::uint32_t>(intForKey(d, "level"));
    rank->role = static_cast<std::uint64_t>(longLongForKey(d, "role"));
    const std::int64_t last = longLongForKey(d, "lastTime");
    rank->lastTime = last > 0 ? static_cast<std::uint64_t>(last) : 0;
    rank->checkCount = intForKey(d, "checkCount");
    return rank;
}

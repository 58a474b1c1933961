#include "app/FansGroup/Feed/QVFGCheckinUser.h"

#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(QVFGCheckinUser,
                  QV_PROPERTY(uid),
                  QV_PROPERTY(level),
                  QV_PROPERTY(role),
                  QV_PROPERTY(name),
                  QV_PROPERTY(avatarURL),
                  QV_PROPERTY(timestamp),
                  QV_PROPERTY(rank))

std::shared_ptr<QVFGCheckinUser> QVFGCheckinUser::itemWithDic(const base::ObjectPtr& dic) {
    auto dictionary = base::as<base::Dictionary>(dic);
    if (!dictionary) return nullptr;
    const auto& d = *dictionary;
    auto user = std::make_shared<QVFGCheckinUser>();
    user->uid = stringForKey(d, "uid");
    user->level = static_cast<std::uint32_t>(intForKey(d, "ul"));
    user->role = static_cast<std::uint64_t>(longLongForKey(d, "role"));
    user->name = stringForKey(d, "nn");
    user->avatarURL = stringForKey(d, "fu");
    user->timestamp = longLongForKey(d, "tt");
    return user;
}

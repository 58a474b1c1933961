#include "app/FansGroup/Feed/QVFGRewardItem.h"

#include "app/Tools/Category/QVModel.h"
#include "platform/base/Array.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(QVFGRewardItem,
                  QV_PROPERTY(rid),
                  QV_PROPERTY(uid),
                  QV_PROPERTY(userLevel),
                  QV_PROPERTY(role),
                  QV_PROPERTY(userName),
                  QV_PROPERTY(avatarURL),
                  QV_PROPERTY(count),
                  QV_PROPERTY(alreadyThanks),
                  QV_PROPERTY(timestamp),
                  QV_PROPERTY(showThanks),
                  QV_CLASS_METHOD(modelCustomPropertyMapper),
                  QV_CLASS_METHOD(modelPropertyBlacklist))

std::shared_ptr<QVFGRewardItem> QVFGRewardItem::itemWithDic(const base::ObjectPtr& json) {
    return modelWithJSON<QVFGRewardItem>(json);
}

std::shared_ptr<base::Dictionary> QVFGRewardItem::modelCustomPropertyMapper() {
    return base::Dictionary::make({
        {"rid", base::String::make("id")},
        {"uid", base::String::make("uid")},
        {"userLevel", base::String::make("ul")},
        {"role", base::String::make("role")},
        {"userName", base::String::make("nn")},
        {"avatarURL", base::String::make("furl")},
        {"count", base::String::make("q")},
        {"alreadyThanks", base::String::make("status")},
        {"timestamp", base::String::make("t")},
    });
}

// showThanks has no key: the post detail sets it.
std::shared_ptr<base::Array> QVFGRewardItem::modelPropertyBlacklist() {
    return base::Array::make({base::String::make("showThanks")});
}

#include "app/FansGroup/Feed/QVFGLikeItem.h"

#include "app/Tools/Category/QVModel.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(QVFGLikeItem,
                  QV_PROPERTY(lid),
                  QV_PROPERTY(uid),
                  QV_PROPERTY(userLevel),
                  QV_PROPERTY(role),
                  QV_PROPERTY(userName),
                  QV_PROPERTY(avatarURL),
                  QV_PROPERTY(timestamp),
                  QV_CLASS_METHOD(modelCustomPropertyMapper))

std::shared_ptr<QVFGLikeItem> QVFGLikeItem::itemWithDic(const base::ObjectPtr& json) {
    return modelWithJSON<QVFGLikeItem>(json);
}

std::shared_ptr<base::Dictionary> QVFGLikeItem::modelCustomPropertyMapper() {
    return base::Dictionary::make({
        {"lid", base::String::make("id")},
        {"uid", base::String::make("uid")},
        {"userLevel", base::String::make("ul")},
        {"role", base::String::make("role")},
        {"userName", base::String::make("nn")},
        {"avatarURL", base::String::make("furl")},
        {"timestamp", base::String::make("tt")},
    });
}

#include "app/FansGroup/Feed/QVFGSinglePicItem.h"

#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"

QV_REGISTER_CLASS(QVFGSinglePicItem,
                  QV_PROPERTY(dataID),
                  QV_PROPERTY(picURL),
                  QV_PROPERTY(type),
                  QV_PROPERTY(width),
                  QV_PROPERTY(height),
                  QV_CLASS_METHOD(modelCustomPropertyMapper))

std::shared_ptr<base::Dictionary> QVFGSinglePicItem::modelCustomPropertyMapper() {
    return base::Dictionary::make({
        {"dataID", base::String::make("dataId")},
        {"picURL", base::String::make("picUrl")},
    });
}

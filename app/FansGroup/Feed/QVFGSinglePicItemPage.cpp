#include "app/FansGroup/Feed/QVFGSinglePicItemPage.h"

#include "app/FansGroup/Feed/QVFGSinglePicItem.h"
#include "platform/base/Array.h"
#include "platform/base/Class.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"

QV_REGISTER_CLASS(QVFGSinglePicItemPage,
                  QV_PROPERTY(items),
                  QV_PROPERTY(hasNext),
                  QV_PROPERTY(pageNo),
                  QV_CLASS_METHOD(modelContainerPropertyGenericClass))

std::shared_ptr<base::Dictionary> QVFGSinglePicItemPage::modelContainerPropertyGenericClass() {
    return base::Dictionary::make({{"items", QVFGSinglePicItem::classObject().self()}});
}

#include "app/FansGroup/Detail/QVFGRewardPage.h"

#include "app/FansGroup/Detail/QVFGDetailPageFields.h"
#include "app/FansGroup/Feed/QVFGRewardItem.h"
#include "app/Tools/Category/QVModel.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/MutableArray.h"

QV_REGISTER_CLASS(QVFGRewardPage, QV_PROPERTY(hasNext), QV_PROPERTY(pageNo), QV_PROPERTY(timestamp))

std::shared_ptr<QVFGRewardPage> QVFGRewardPage::pageWithDic(const base::ObjectPtr& dic) {
    auto dictionary = base::as<base::Dictionary>(dic);
    if (!dictionary) return nullptr;
    auto page = std::make_shared<QVFGRewardPage>();
    if (auto models = modelArrayWithClassJson(&QVFGRewardItem::classObject(), dictionary->objectForKey("items"))) {
        page->rewards.reserve(models->count());
        for (std::size_t i = 0; i < models->count(); ++i) {
            if (auto reward = base::as<QVFGRewardItem>(models->objectAtIndex(i))) page->rewards.push_back(std::move(reward));
        }
    }
    auto fields = QVFGDetailPageFields::read(*dictionary);
    page->hasNext = fields.hasNext;
    page->pageNo = fields.pageNo;
    page->timestamp = fields.timestamp;
    return page;
}

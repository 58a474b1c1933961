#include "app/FansGroup/Detail/QVFGLikePage.h"

#include "app/FansGroup/Detail/QVFGDetailPageFields.h"
#include "app/FansGroup/Feed/QVFGLikeItem.h"
#include "app/Tools/Category/QVModel.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/MutableArray.h"

QV_REGISTER_CLASS(QVFGLikePage, QV_PROPERTY(hasNext), QV_PROPERTY(pageNo), QV_PROPERTY(timestamp))

std::shared_ptr<QVFGLikePage> QVFGLikePage::pageWithDic(const base::ObjectPtr& dic) {
    auto dictionary = base::as<base::Dictionary>(dic);
    if (!dictionary) return nullptr;
    auto page = std::make_shared<QVFGLikePage>();
    if (auto models = modelArrayWithClassJson(&QVFGLikeItem::classObject(), dictionary->objectForKey("items"))) {
        page->likes.reserve(models->count());
        for (std::size_t i = 0; i < models->count(); ++i) {
            if (auto like = base::as<QVFGLikeItem>(models->objectAtIndex(i))) page->likes.push_back(std::move(like));
        }
    }
    auto fields = QVFGDetailPageFields::read(*dictionary);
    page->hasNext = fields.hasNext;
    page->pageNo = fields.pageNo;
    page->timestamp = fields.timestamp;
    return page;
}

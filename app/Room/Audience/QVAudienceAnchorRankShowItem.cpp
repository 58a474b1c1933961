#include "app/Room/Audience/QVAudienceAnchorRankShowItem.h"

#include "app/Tools/Category/QVModel.h"
#include "platform/base/Array.h"
#include "platform/base/MutableArray.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(QVAudienceAnchorRankShowItem,
                  QV_PROPERTY(anchorId),
                  QV_PROPERTY(roomId),
                  QV_PROPERTY(anchorCoin),
                  QV_PROPERTY(faceUrl),
                  QV_PROPERTY(anchorName),
                  QV_PROPERTY(anchorResume),
                  QV_PROPERTY(isSelect),
                  QV_PROPERTY(index))

std::shared_ptr<base::MutableArray> QVAudienceAnchorRankShowItem::itemsWithRank(const base::ObjectPtr& rank) {
    if (!std::dynamic_pointer_cast<base::Array>(rank)) return nullptr;
    return modelArrayWithClassArray(&QVAudienceAnchorRankShowItem::classObject(), rank);
}

base::ObjectPtr QVAudienceAnchorRankShowItem::copy() const {
    auto item = std::make_shared<QVAudienceAnchorRankShowItem>();
    auto copied = [](const std::shared_ptr<base::String>& text) {
        return text ? base::String::make(text->utf8()) : nullptr;
    };
    item->anchorId = copied(anchorId);
    item->roomId = copied(roomId);
    item->anchorCoin = anchorCoin;
    item->faceUrl = copied(faceUrl);
    item->anchorName = copied(anchorName);
    item->anchorResume = copied(anchorResume);
    item->isSelect = isSelect;
    item->index = index;
    return item;
}

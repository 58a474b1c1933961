#include "app/Room/Audience/QVAudienceAnchorRankShowModel.h"

#include "app/Room/Audience/QVAudienceAnchorRankShowItem.h"
#include "app/Room/Audience/QVAudienceTypeManage.h"
#include "app/Tools/Category/QVModel.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/MutableArray.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(QVAudienceAnchorRankShowModel,
                  QV_PROPERTY(title, base::attr::copy),
                  QV_PROPERTY(desc, base::attr::copy),
                  QV_PROPERTY(rank))

static const QVAudienceModelRegistration kAnchorRankModelRegistration(
    0, &QVAudienceAnchorRankShowModel::classObject());

std::shared_ptr<QVAudienceAnchorRankShowModel> QVAudienceAnchorRankShowModel::withData(const base::ObjectPtr& data) {
    auto dictionary = base::as<base::Dictionary>(data);
    if (!dictionary) return nullptr;
    auto model = std::make_shared<QVAudienceAnchorRankShowModel>();
    if (auto title = base::as<base::String>(dictionary->objectForKey("title"))) model->title = title;
    if (auto desc = base::as<base::String>(dictionary->objectForKey("desc"))) model->desc = desc;
    model->rank = QVAudienceAnchorRankShowItem::itemsWithRank(dictionary->objectForKey("rank"));
    if (!model->rank) model->rank = base::MutableArray::make();
    return model;
}

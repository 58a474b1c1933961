#include "app/Room/Audience/QVContributeRankModels.h"

#include "app/Room/Audience/QVAudienceTypeManage.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Category/QVModel.h"
#include "platform/base/Array.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/MutableArray.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(QVLiveHouseAllContributeRankItem,
                  QV_PROPERTY(userId),
                  QV_PROPERTY(nickName, base::attr::copy),
                  QV_PROPERTY(faceUrl, base::attr::copy),
                  QV_PROPERTY(level),
                  QV_PROPERTY(sendCoins))
QV_REGISTER_CLASS(QVLiveHouseAllContributeRankModel,
                  QV_PROPERTY(rank, base::attr::copy),
                  QV_PROPERTY(title, base::attr::copy),
                  QV_PROPERTY(desc, base::attr::copy))
QV_REGISTER_CLASS(QVLiveHouseCurrentContributeRankItem,
                  QV_PROPERTY(userId, base::attr::copy),
                  QV_PROPERTY(nickName, base::attr::copy),
                  QV_PROPERTY(faceUrl, base::attr::copy),
                  QV_PROPERTY(level, base::attr::copy),
                  QV_PROPERTY(sendCoins))
QV_REGISTER_CLASS(QVLiveHouseCurrentContributeRankModel,
                  QV_PROPERTY(rank, base::attr::copy),
                  QV_PROPERTY(title, base::attr::copy),
                  QV_PROPERTY(desc, base::attr::copy))
QV_REGISTER_CLASS(QVNormalAllContributeRankModel,
                  QV_PROPERTY(userId),
                  QV_PROPERTY(nickName, base::attr::copy),
                  QV_PROPERTY(gm),
                  QV_PROPERTY(am),
                  QV_PROPERTY(faceUrl, base::attr::copy),
                  QV_PROPERTY(guizuL),
                  QV_PROPERTY(consumeCoin),
                  QV_PROPERTY(gender))
QV_REGISTER_CLASS(QVNormalCurrentContributeRankModel,
                  QV_PROPERTY(userId, base::attr::copy),
                  QV_PROPERTY(nickName, base::attr::copy),
                  QV_PROPERTY(gender, base::attr::copy),
                  QV_PROPERTY(faceUrl, base::attr::copy),
                  QV_PROPERTY(userLevel, base::attr::copy),
                  QV_PROPERTY(coins))

// Kind 1 has four model classes; they register in this order within this
// one file, so the last one stays.
static const QVAudienceModelRegistration kContributeRegistration1(
    1, &QVLiveHouseCurrentContributeRankModel::classObject());
static const QVAudienceModelRegistration kContributeRegistration2(1, &QVNormalAllContributeRankModel::classObject());
static const QVAudienceModelRegistration kContributeRegistration3(1,
                                                                  &QVLiveHouseAllContributeRankModel::classObject());
static const QVAudienceModelRegistration kContributeRegistration4(
    1, &QVNormalCurrentContributeRankModel::classObject());

void QVLiveHouseAllContributeRankModel::setRank(const std::shared_ptr<base::Array>& items) {
    rank = items ? base::Array::make(items->objects()) : nullptr;
}

std::shared_ptr<QVLiveHouseAllContributeRankModel> QVLiveHouseAllContributeRankModel::withData(
    const base::ObjectPtr& data) {
    auto dictionary = base::as<base::Dictionary>(data);
    if (!dictionary) return nullptr;
    auto model = std::make_shared<QVLiveHouseAllContributeRankModel>();
    if (auto title = base::as<base::String>(dictionary->objectForKey("title"))) model->title = title;
    if (auto desc = base::as<base::String>(dictionary->objectForKey("desc"))) model->desc = desc;
    auto rank = dictionary->objectForKey("rank");
    std::shared_ptr<base::MutableArray> items;
    if (base::as<base::Array>(rank)) items = modelArrayWithClassArray(&QVLiveHouseAllContributeRankItem::classObject(), rank);
    model->setRank(items ? items : base::MutableArray::make());
    return model;
}

std::shared_ptr<base::MutableArray> QVNormalAllContributeRankModel::listWithData(const base::ObjectPtr& data,
                                                                                 bool screen) {
    auto list = base::MutableArray::make();
    auto entries = base::as<base::Array>(data);
    if (!entries) return list;
    for (const auto& entry : entries->objects()) {
        auto dictionary = base::as<base::Dictionary>(entry);
        if (!dictionary) continue;
        auto model = modelWithDictionary<QVNormalAllContributeRankModel>(dictionary);
        if (!model) continue;
        if (screen) {
            if (dictionary->objectForKey("userLevel")) model->guizuL = intForKey(dictionary, "userLevel");
            if (dictionary->objectForKey("gender")) model->gender = intForKey(dictionary, "gender");
            if (dictionary->objectForKey("coins")) model->consumeCoin = longLongForKey(dictionary, "coins");
        }
        list->addObject(model);
    }
    return list;
}

#include "app/Me/MeAttentionModel.h"
#include "app/Me/MeYeEearnModel.h"
#include "app/Me/SetBlackModel.h"

#include "app/Tools/Category/QVModel.h"
#include "platform/base/Array.h"
#include "platform/base/MutableArray.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(MeAttentionInModel,
                  QV_PROPERTY(userId),
                  QV_PROPERTY(roomId),
                  QV_PROPERTY(roomType),
                  QV_PROPERTY(nickName),
                  QV_PROPERTY(faceUrl),
                  QV_PROPERTY(signature),
                  QV_PROPERTY(relation),
                  QV_PROPERTY(showTitle),
                  QV_PROPERTY(state),
                  QV_PROPERTY(showTime),
                  QV_PROPERTY(timeStamp),
                  QV_PROPERTY(nextShow),
                  QV_PROPERTY(sign),
                  QV_PROPERTY(showType))

QV_REGISTER_CLASS(MeAttentionModel,
                  QV_PROPERTY(nextPageNo),
                  QV_PROPERTY(lastPageNo),
                  QV_PROPERTY(pageNo),
                  QV_METHOD(modelCustomTransformFromDictionary))

QV_REGISTER_CLASS(SetBlackInModel, QV_PROPERTY(userId), QV_PROPERTY(faceUrl), QV_PROPERTY(nickName))

QV_REGISTER_CLASS(SetBlackModel,
                  QV_PROPERTY(nextPageNo),
                  QV_PROPERTY(lastPageNo),
                  QV_PROPERTY(pageNo),
                  QV_METHOD(modelCustomTransformFromDictionary))

QV_REGISTER_CLASS(MeYeEearnModel,
                  QV_PROPERTY(userId),
                  QV_PROPERTY(roomId),
                  QV_PROPERTY(nickName),
                  QV_PROPERTY(faceUrl),
                  QV_PROPERTY(relation),
                  QV_PROPERTY(coins))

namespace {

template <class Row>
std::shared_ptr<std::vector<std::shared_ptr<Row>>> rowsOf(const base::ObjectPtr& json) {
    auto mapped = modelArrayWithClassJson(&Row::classObject(), json);
    if (!mapped) return nullptr;
    auto rows = std::make_shared<std::vector<std::shared_ptr<Row>>>();
    rows->reserve(mapped->count());
    for (std::size_t i = 0; i < mapped->count(); ++i) {
        if (auto row = std::dynamic_pointer_cast<Row>(mapped->objectAtIndex(i))) rows->push_back(std::move(row));
    }
    return rows;
}

} // namespace

std::shared_ptr<MeAttentionModel::Rows> meAttentionRowsOf(const std::shared_ptr<base::Object>& json) {
    if (!std::dynamic_pointer_cast<base::Array>(json)) return nullptr;
    return rowsOf<MeAttentionInModel>(json);
}

bool MeAttentionModel::modelCustomTransformFromDictionary(const std::shared_ptr<base::Dictionary>& dictionary) {
    sourceArray = dictionary ? meAttentionRowsOf(dictionary->objectForKey("dataList")) : nullptr;
    return true;
}

bool SetBlackModel::modelCustomTransformFromDictionary(const std::shared_ptr<base::Dictionary>& dictionary) {
    auto list = dictionary ? dictionary->objectForKey("dataList") : nullptr;
    sourceArray = std::dynamic_pointer_cast<base::Array>(list) ? rowsOf<SetBlackInModel>(list) : nullptr;
    return true;
}

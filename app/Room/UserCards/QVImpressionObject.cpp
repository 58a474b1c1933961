#include "app/Room/UserCards/QVImpressionObject.h"

#include "app/Room/Models/ModelReading.h"
#include "app/Room/UserCards/QVImpressionInfo.h"
#include "platform/base/Array.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"

QV_REGISTER_CLASS(QVImpressionInfo, QV_PROPERTY(impressionId, base::attr::copy),
                  QV_PROPERTY(impresssionName, base::attr::copy))
QV_REGISTER_CLASS(QVImpressionObject, QV_PROPERTY(needed), QV_PROPERTY(impressionDesc, base::attr::copy),
                  QV_PROPERTY(impressionSectionName, base::attr::copy),
                  QV_PROPERTY(anchorHeadUrl, base::attr::copy))

std::shared_ptr<QVImpressionObject> QVImpressionObject::initWithDic(const base::ObjectPtr& dictionary) {
    ModelValueDictionary d(dictionary);
    auto impression = std::make_shared<QVImpressionObject>();
    impression->needed = longLongForKey(d, "needed", 0) != 0;
    if (!impression->needed) return impression;
    auto group = qv_objectForKey<base::Dictionary>(d, "imprg");
    if (!group) return impression;
    ModelValueDictionary g(group);
    impression->impressionDesc = room_models::text(g, "desc");
    impression->impressionSectionName = room_models::text(g, "name");
    if (auto tags = qv_objectForKey<base::Array>(g, "imprs")) {
        for (const auto& element : tags->objects()) {
            if (!base::as<base::Dictionary>(element)) continue;
            ModelValueDictionary e(element);
            auto tag = std::make_shared<QVImpressionInfo>();
            tag->impressionId = room_models::idText(e, "id");
            tag->impresssionName = room_models::text(e, "name");
            impression->impressionArray.push_back(tag);
        }
    }
    return impression;
}

#include "app/Room/RedPacket/Hongbao/QVHongBaoDescObj.h"

#include <algorithm>

#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"

std::shared_ptr<QVHongBaoDescObj> QVHongBaoDescObj::modelWithJSON(const base::ObjectPtr& json) {
    auto body = std::dynamic_pointer_cast<const base::Dictionary>(json);
    if (!body) return nullptr;
    auto model = std::make_shared<QVHongBaoDescObj>();
    if (auto text = stringForKey(body, "s")) model->hongBaoTheme = text->utf8();
    if (auto number = std::dynamic_pointer_cast<const base::Number>(body->objectForKey("id")))
        model->hongBaoId = std::to_string(number->longLongValue());
    else if (auto text = stringForKey(body, "id"))
        model->hongBaoId = text->utf8();
    model->grabtime = longLongForKey(body, "c");
    model->hongbaoVaildTime = longLongForKey(body, "e");
    model->hongbaoSendTime = longLongForKey(body, "at");
    model->sCurrentTime = longLongForKey(body, "ct");
    model->isGrabed = boolForKey(body, "ig");
    model->deriveCountdowns();
    return model;
}

void QVHongBaoDescObj::deriveCountdowns() {
    const std::int64_t elapsed = (sCurrentTime - hongbaoSendTime) / 1000;
    time2Expired = hongbaoVaildTime - elapsed;
    time2Grab = std::min(grabtime, grabtime - elapsed);
}

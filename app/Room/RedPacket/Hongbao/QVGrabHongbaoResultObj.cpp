#include "app/Room/RedPacket/Hongbao/QVGrabHongbaoResultObj.h"

#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"

namespace {

std::string hongbaoText(const std::shared_ptr<const base::Dictionary>& body, std::string_view key) {
    auto text = stringForKey(body, key);
    return text ? text->utf8() : std::string();
}

} // namespace

std::shared_ptr<QVGrabHongbaoResultObj> QVGrabHongbaoResultObj::modelWithJSON(const base::ObjectPtr& json) {
    auto body = std::dynamic_pointer_cast<const base::Dictionary>(json);
    if (!body) return nullptr;
    auto model = std::make_shared<QVGrabHongbaoResultObj>();
    model->type = static_cast<std::uint64_t>(longLongForKey(body, "s"));
    model->message = hongbaoText(body, "m");
    model->grabedCoins = longLongForKey(body, "c");
    model->senderName = hongbaoText(body, "an");
    model->piecesCount = longLongForKey(body, "tp");
    model->allCoins = longLongForKey(body, "tc");
    model->restPieces = longLongForKey(body, "rp");
    model->restCoins = longLongForKey(body, "rc");
    model->statusName = hongbaoText(body, "sn");
    model->time2GrabedAll = longLongForKey(body, "t");
    if (auto list = std::dynamic_pointer_cast<const base::Array>(body->objectForKey("l"))) {
        for (std::size_t i = 0; i < list->count(); ++i) {
            auto entry = std::dynamic_pointer_cast<const base::Dictionary>(list->objectAtIndex(i));
            if (!entry) continue;
            model->userList.push_back({longLongForKey(entry, "r"), hongbaoText(entry, "n"), longLongForKey(entry, "c")});
        }
    }
    return model;
}

void QVGrabHongbaoResultObj::fixTypeWithGrabedRedpackUserList() {
    if (type == 0) type = 11;
    else if (type == 1) type = 3;
    else if (type == 2) type = 5;
}

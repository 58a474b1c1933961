#include "app/Room/Models/RoomInfoObject.h"

#include "app/Room/Models/ModelReading.h"
#include "platform/base/Array.h"
#include "platform/base/ClassRegistration.h"

QV_REGISTER_CLASS(RoomInfoObject,
                  QV_PROPERTY(roomID, base::attr::copy),
                  QV_PROPERTY(notice, base::attr::copy),
                  QV_PROPERTY(theme, base::attr::copy),
                  QV_PROPERTY(showID, base::attr::copy),
                  QV_PROPERTY(type),
                  QV_PROPERTY(rollMsg),
                  QV_PROPERTY(imAddress, base::attr::copy),
                  QV_PROPERTY(roomToken, base::attr::copy),
                  QV_PROPERTY(gate, base::attr::copy),
                  QV_PROPERTY(pendPrice),
                  QV_PROPERTY(sendGift),
                  QV_PROPERTY(lhType),
                  QV_PROPERTY(ucShow),
                  QV_PROPERTY(hotShow),
                  QV_PROPERTY(fansRankShow),
                  QV_PROPERTY(anchorRankShow),
                  QV_PROPERTY(showOrder),
                  QV_PROPERTY(status),
                  QV_PROPERTY(uv),
                  QV_PROPERTY(popularityNum))

std::shared_ptr<RoomInfoObject> RoomInfoObject::initWithDic(const base::ObjectPtr& dictionary) {
    using namespace room_models;
    ModelValueDictionary d(dictionary);
    auto room = std::make_shared<RoomInfoObject>();
    room->roomID = idText(d, "id");
    room->notice = text(d, "notice");
    room->theme = text(d, "theme");
    room->showID = text(d, "showId");
    room->type = static_cast<std::uint64_t>(static_cast<std::int64_t>(intForKey(d, "type", 0)));
    room->rollMsg = raw<base::Array>(d, "rollMsg");
    room->imAddress = text(d, "im");
    room->roomToken = text(d, "token");
    room->gate = text(d, "gate");
    room->pendPrice = longForKey(d, "pendPrice", 0);
    room->sendGift = flag(d, "sendGift");
    room->lhType = intForKey(d, "lhType", 0);
    room->ucShow = boolForKey(d, "ucShow", false);
    room->hotShow = boolForKey(d, "hotShow", false);
    room->fansRankShow = boolForKey(d, "fansRankShow", false);
    room->anchorRankShow = boolForKey(d, "anchorRankShow", false);
    room->showOrder = flag(d, "showOrder");
    room->status = intForKey(d, "status", 0);
    room->uv = longLongForKey(d, "uvTotal", 0);
    room->popularityNum = longLongForKey(d, "popularityNum", 0);
    return room;
}

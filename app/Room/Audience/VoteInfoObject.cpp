#include "app/Room/Audience/VoteInfoObject.h"

#include "app/Room/Models/ModelReading.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"

QV_REGISTER_CLASS(VoteInfoObject, QV_PROPERTY(voteId), QV_PROPERTY(ownerId), QV_PROPERTY(title),
                  QV_PROPERTY(isFree), QV_PROPERTY(price), QV_PROPERTY(status), QV_PROPERTY(isVoted),
                  QV_PROPERTY(isShowResult))

std::shared_ptr<VoteInfoObject> VoteInfoObject::initWithDic(const base::ObjectPtr& dictionary) {
    if (!base::as<base::Dictionary>(dictionary)) return nullptr;
    ModelValueDictionary d(dictionary);
    auto vote = std::make_shared<VoteInfoObject>();
    vote->voteId = intForKey(d, "id", 0);
    vote->ownerId = room_models::idText(d, "owner");
    vote->title = room_models::text(d, "title");
    vote->isFree = intForKey(d, "isFree", 1) == 1;
    vote->price = longLongForKey(d, "price", 0);
    vote->status = static_cast<std::uint64_t>(intForKey(d, "status", 0));
    vote->isVoted = longLongForKey(d, "voted", 0) != 0;
    vote->isShowResult = longLongForKey(d, "show", 0) != 0;
    return vote;
}

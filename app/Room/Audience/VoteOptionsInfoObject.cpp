#include "app/Room/Audience/VoteOptionsInfoObject.h"

#include "app/Room/Models/ModelReading.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"

QV_REGISTER_CLASS(VoteOptionsInfoObject, QV_PROPERTY(voteId), QV_PROPERTY(num), QV_PROPERTY(voteNumberOfPerson),
                  QV_PROPERTY(percent), QV_PROPERTY(url), QV_PROPERTY(name), QV_PROPERTY(totalNum))

std::shared_ptr<VoteOptionsInfoObject> VoteOptionsInfoObject::initWithDic(const base::ObjectPtr& dictionary) {
    if (!base::as<base::Dictionary>(dictionary)) return nullptr;
    ModelValueDictionary d(dictionary);
    auto option = std::make_shared<VoteOptionsInfoObject>();
    option->voteId = intForKey(d, "id", 0);
    option->num = intForKey(d, "num", 0);
    option->voteNumberOfPerson = intForKey(d, "quantity", 0);
    option->percent = floatForKey(d, "percent", 0);
    option->url = room_models::text(d, "url");
    option->name = room_models::text(d, "description");
    return option;
}

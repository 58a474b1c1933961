#include "app/Room/GiftEffect/RMGiftDropInfo.h"

#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(RMGiftDropInfo,
                  QV_PROPERTY(roomID, base::attr::copy),
                  QV_PROPERTY(targetUserID, base::attr::copy),
                  QV_PROPERTY(giftID),
                  QV_PROPERTY(giftType),
                  QV_PROPERTY(flowingImageURL, base::attr::copy),
                  QV_PROPERTY(giftImageURL, base::attr::copy),
                  QV_PROPERTY(title, base::attr::copy),
                  QV_PROPERTY(message, base::attr::copy),
                  QV_PROPERTY(giftName, base::attr::copy))

std::shared_ptr<RMGiftDropInfo> RMGiftDropInfo::initWithDic(const base::ObjectPtr& dictionary) {
    auto drop = std::make_shared<RMGiftDropInfo>();
    auto d = base::as<base::Dictionary>(dictionary);
    if (!d) return drop;
    auto empty = [] { return base::String::make(""); };
    drop->giftID = numberForKey(d, "id", base::Number::make(0));
    drop->giftType = numberForKey(d, "type", base::Number::make(-1));
    drop->flowingImageURL = stringForKey(d, "pu", empty());
    drop->giftImageURL = stringForKey(d, "wu", empty());
    drop->title = stringForKey(d, "t", empty());
    drop->message = stringForKey(d, "c", empty());
    drop->giftName = stringForKey(d, "aw", empty());
    return drop;
}

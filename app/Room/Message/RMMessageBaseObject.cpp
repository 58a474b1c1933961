#include "app/Room/Message/RMMessageBaseObject.h"

#include "app/NetWork/QVImageAddress.h"
#include "app/Room/RedPacket/RMPLURedPackModel.h"
#include "app/Room/RedPacket/RMPondDataModel.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Category/QVModel.h"
#include "platform/base/Array.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"

QV_REGISTER_CLASS(RMMessageBaseObject,
                  QV_PROPERTY(userID),
                  QV_PROPERTY(userName),
                  QV_PROPERTY(userLevel),
                  QV_PROPERTY(userAvatar),
                  QV_PROPERTY(anchorLevel),
                  QV_PROPERTY(userGender),
                  QV_PROPERTY(medals),
                  QV_PROPERTY(isSuperAdmin),
                  QV_PROPERTY(message),
                  QV_PROPERTY(toUserID),
                  QV_PROPERTY(toUserName),
                  QV_PROPERTY(toAnchorLevel),
                  QV_PROPERTY(giftID),
                  QV_PROPERTY(giftCount),
                  QV_PROPERTY(coinCount),
                  QV_PROPERTY(rewardCoinCount),
                  QV_PROPERTY(fansCount),
                  QV_PROPERTY(teamTaskStatus),
                  QV_PROPERTY(systemMessage),
                  QV_PROPERTY(redpackUid),
                  QV_PROPERTY(giftReward),
                  QV_PROPERTY(rewardList),
                  QV_PROPERTY(rewardTime),
                  QV_PROPERTY(comboNumber),
                  QV_PROPERTY(comboLevel),
                  QV_PROPERTY(newAnchorLevel),
                  QV_PROPERTY(hasCoins),
                  QV_PROPERTY(needCoins),
                  QV_PROPERTY(recordTimeStamp, base::attr::copy),
                  QV_PROPERTY(redEnvelope),
                  QV_PROPERTY(pondData),
                  QV_PROPERTY(dic),
                  QV_CLASS_METHOD(modelCustomPropertyMapper),
                  QV_CLASS_METHOD(modelContainerPropertyGenericClass),
                  QV_METHOD(modelCustomTransformFromDictionary))

std::shared_ptr<RMMessageBaseObject> RMMessageBaseObject::messageWithBody(const base::ObjectPtr& body) {
    if (!base::as<base::Dictionary>(body)) return nullptr;
    return modelWithDictionary<RMMessageBaseObject>(body);
}

std::shared_ptr<base::Dictionary> RMMessageBaseObject::modelCustomPropertyMapper() {
    auto key = [](std::string_view k) -> base::ObjectPtr { return base::String::make(k); };
    auto keys = [&](std::initializer_list<std::string_view> list) -> base::ObjectPtr {
        std::vector<base::ObjectPtr> texts;
        for (auto k : list) texts.push_back(key(k));
        return base::Array::make(std::move(texts));
    };
    return base::Dictionary::make({
        {"userID", keys({"i", "u", "fanId"})},
        {"userName", keys({"n", "fanName"})},
        {"userLevel", key("l")},
        {"userAvatar", key("f")},
        {"anchorLevel", key("al")},
        {"medals", key("oms")},
        {"isSuperAdmin", key("gf")},
        {"message", key("m")},
        {"toUserID", key("ti")},
        {"toUserName", key("tn")},
        {"giftID", key("g")},
        {"giftCount", key("q")},
        {"coinCount", key("c")},
        {"rewardCoinCount", key("e")},
        {"teamTaskStatus", key("s")},
        {"systemMessage", key("im")},
        {"redpackUid", key("u")},
        {"giftReward", key("r")},
        {"rewardList", key("rd")},
        {"rewardTime", key("t")},
        {"comboNumber", key("cn")},
        {"comboLevel", key("cl")},
        {"recordTimeStamp", key("uk")},
    });
}

std::shared_ptr<base::Dictionary> RMMessageBaseObject::modelContainerPropertyGenericClass() {
    return base::Dictionary::make({{"medals", base::Number::classObject().self()},
                                   {"rewardList", base::Dictionary::classObject().self()}});
}

bool RMMessageBaseObject::modelCustomTransformFromDictionary(const std::shared_ptr<base::Dictionary>& dictionary) {
    if (!dictionary) return true;
    // Live-house bodies mark the sender's id with a leading "*" or "+".
    if (auto marked = stringForKey(dictionary, "kQVLHUserId")) {
        const std::string& text = marked->utf8();
        if (!text.empty() && (text.front() == '*' || text.front() == '+')) userID = base::String::make(text.substr(1));
    }
    if (auto avatar = stringForKey(dictionary, "f")) {
        std::string completed = QVImageAddressForValue(avatar->utf8());
        if (!completed.empty()) {
            if (auto url = base::URL::URLWithString(completed)) userAvatar = url;
        }
    }
    dic = dictionary;
    return true;
}

void RMMessageBaseObject::encodeWithCoder(base::KeyedArchiver& coder) const { modelEncodeWithCoder(*this, &coder); }

bool RMMessageBaseObject::initWithCoder(base::KeyedUnarchiver& coder) {
    modelInitWithCoder(*this, &coder);
    return true;
}

std::shared_ptr<base::Object> RMMessageBaseObject::copy() const { return modelCopy(*this); }
bool RMMessageBaseObject::isEqual(const base::Object& other) const { return modelIsEqual(*this, &other); }
std::size_t RMMessageBaseObject::hash() const { return static_cast<std::size_t>(modelHash(*this)); }
std::string RMMessageBaseObject::description() const { return modelDescription(*this); }

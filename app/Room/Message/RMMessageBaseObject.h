#pragma once

// The one model of every room event the room message bus delivers: the
// event body's one- and two-letter keys mapped to readable fields, with the
// raw body kept beside them in `dic`.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/Coding.h"
#include "platform/base/Object.h"

namespace base {
class Array;
class Dictionary;
class String;
class URL;
} // namespace base
class RMPLURedPackModel;
class RMPondDataModel;

class RMMessageBaseObject : public base::Object, public base::Coding {
    QV_CLASS(RMMessageBaseObject, base::Object)
public:
    std::shared_ptr<base::String> userID;          // "i", "u", "fanId"; "kQVLHUserId" with "*"/"+" overrides
    std::shared_ptr<base::String> userName;        // "n", "fanName"
    std::int64_t userLevel = 0;                    // "l"
    std::shared_ptr<base::URL> userAvatar;         // "f", completed to a full address
    std::int64_t anchorLevel = 0;                  // "al"
    std::int64_t userGender = 0;                   // "userGender"
    std::shared_ptr<base::Array> medals;           // "oms", numbers
    bool isSuperAdmin = false;                     // "gf"
    std::shared_ptr<base::String> message;         // "m"
    std::shared_ptr<base::String> toUserID;        // "ti"
    std::shared_ptr<base::String> toUserName;      // "tn"
    std::int64_t toAnchorLevel = 0;                // "toAnchorLevel"
    std::shared_ptr<base::String> giftID;          // "g"
    std::int64_t giftCount = 0;                    // "q"
    std::int64_t coinCount = 0;                    // "c"
    std::int64_t rewardCoinCount = 0;              // "e"
    std::int64_t fansCount = 0;                    // "fansCount"
    std::uint64_t teamTaskStatus = 0;              // "s"
    std::shared_ptr<base::String> systemMessage;   // "im"
    std::shared_ptr<base::String> redpackUid;      // "u"
    std::int64_t giftReward = 0;                   // "r"
    std::shared_ptr<base::Array> rewardList;       // "rd", dictionaries
    std::shared_ptr<base::String> rewardTime;      // "t"
    std::int64_t comboNumber = 0;                  // "cn"
    std::int64_t comboLevel = 0;                   // "cl"
    std::int64_t newAnchorLevel = 0;               // "newAnchorLevel"
    std::int64_t hasCoins = 0;                     // "hasCoins"
    std::int64_t needCoins = 0;                    // "needCoins"
    std::shared_ptr<base::String> recordTimeStamp; // "uk", copied
    std::shared_ptr<RMPLURedPackModel> redEnvelope; // "redEnvelope"; set by the bus for "plu_assign_redpack"
    std::shared_ptr<RMPondDataModel> pondData;     // "pondData"
    std::shared_ptr<base::Dictionary> dic;         // the whole body

    // A message from an event's body (the model mapper with the hooks
    // below); null when the body is not a dictionary.
    static std::shared_ptr<RMMessageBaseObject> messageWithBody(const base::ObjectPtr& body);

    static std::shared_ptr<base::Dictionary> modelCustomPropertyMapper();
    static std::shared_ptr<base::Dictionary> modelContainerPropertyGenericClass();
    bool modelCustomTransformFromDictionary(const std::shared_ptr<base::Dictionary>& dictionary);

    // The mapper's generic model operations.
    void encodeWithCoder(base::KeyedArchiver& coder) const override;
    bool initWithCoder(base::KeyedUnarchiver& coder) override;
    std::shared_ptr<base::Object> copy() const override;
    bool isEqual(const base::Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override;
};

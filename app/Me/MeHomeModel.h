#pragma once

// The signed-in user's summary (the "info" object of "v2/mine/get_u"): one
// shared instance per process, refreshed in place by the request manager.

#include <cstdint>
#include <memory>

#include "app/Tools/Category/BaseModel.h"

namespace base {
class String;
}

class MeHomeModel : public BaseModel {
    QV_CLASS(MeHomeModel, BaseModel)
public:
    using StringPtr = std::shared_ptr<base::String>;

    StringPtr userId;
    StringPtr name;
    StringPtr faceUrl;
    StringPtr faceUrlBig;
    StringPtr signature;
    StringPtr phoneNum;
    StringPtr gender;  // "0" male, "1" female
    std::uint32_t fans = 0;
    std::uint32_t follows = 0;
    std::uint64_t like = 0;
    std::uint64_t coins = 0;
    std::uint32_t historyView = 0;
    StringPtr firstPlayTimeStr;
    StringPtr city;
    StringPtr notice;
    std::uint64_t timeStamp = 0;
    StringPtr birthdayStr;
    std::uint32_t yEarnings = 0;
    std::uint32_t tEarnings = 0;
    StringPtr isAnchor;
    StringPtr fanAuth;

    // The process-wide summary, made once and never replaced.
    static std::shared_ptr<MeHomeModel> shareInstace();
    // Copies every property of `other` into this one (absent ones as empty).
    void set(const MeHomeModel& other);

    void encodeWithCoder(base::KeyedArchiver& coder) const override;
    bool initWithCoder(base::KeyedUnarchiver& coder) override;
};

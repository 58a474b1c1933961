#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/Coding.h"
#include "platform/base/Object.h"

namespace base {
class String;
} // namespace base

// One red-packet item sold in the gift panel.
class GiftRedPacketObject : public base::Object, public base::Coding {
    QV_CLASS(GiftRedPacketObject, base::Object)
public:
    std::shared_ptr<base::String> giftId;  // "id", decimal
    std::shared_ptr<base::String> name;
    std::int64_t coin = 0;                 // price in coins
    std::int64_t num = 0;                  // "copies": number of parts
    std::shared_ptr<base::String> pacType; // "allocType"
    std::shared_ptr<base::String> sIcon;
    std::shared_ptr<base::String> mIcon;
    std::shared_ptr<base::String> bIcon;
    bool isSelect = false;

    static std::shared_ptr<GiftRedPacketObject> initWithDic(const base::ObjectPtr& dictionary);

    void encodeWithCoder(base::KeyedArchiver& coder) const override;
    bool initWithCoder(base::KeyedUnarchiver& coder) override;
    // Id, name, coins, parts and icons; the split kind and the mark are not carried over.
    base::ObjectPtr copy() const override;
};

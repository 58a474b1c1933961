#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/Coding.h"
#include "platform/base/Object.h"

namespace base {
class String;
} // namespace base

// One gift of the catalogue, read back by id from its own archive file.
class GiftObject : public base::Object, public base::Coding {
    QV_CLASS(GiftObject, base::Object)
public:
    std::shared_ptr<base::String> giftId;             // "id", decimal
    std::shared_ptr<base::String> giftName;           // "name"
    std::int64_t giftPrice = 0;                       // "price": coins for one
    std::shared_ptr<base::String> giftLargeImageUrl;  // "bIcon"
    std::shared_ptr<base::String> giftMidImageUrl;    // "mIcon"
    std::shared_ptr<base::String> giftLittleImageUrl; // "sIcon"
    bool isLucky = false;                             // "lucky"
    bool isWeakStar = false;                          // "weak"
    std::shared_ptr<base::String> groupID;            // "multi": the key of its count list
    std::int64_t type = 0;                            // effect kind
    bool isSelect = false;                            // the panel's mark; not stored

    // Null for anything but a dictionary.
    static std::shared_ptr<GiftObject> initWithDic(const base::ObjectPtr& dictionary);

    void encodeWithCoder(base::KeyedArchiver& coder) const override;
    bool initWithCoder(base::KeyedUnarchiver& coder) override;
    base::ObjectPtr copy() const override;
};

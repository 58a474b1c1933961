#pragma once

#include <memory>

#include "platform/base/Coding.h"
#include "platform/base/Object.h"

namespace base {
class String;
} // namespace base

// A gift's multi-send configuration.
class GiftGroupInfo : public base::Object, public base::Coding {
    QV_CLASS(GiftGroupInfo, base::Object)
public:
    std::shared_ptr<base::String> giftId;         // "id", decimal
    bool isLucky = false;                         // "lucky"
    bool isMultiSelect = false;                   // "multipleSelect"; stored as "isMutiSelect"
    std::shared_ptr<base::String> multiConfigkey; // "multiConfKey"
    bool isWeakStar = false;                      // "isW"

    static std::shared_ptr<GiftGroupInfo> initWithDic(const base::ObjectPtr& dictionary);

    void encodeWithCoder(base::KeyedArchiver& coder) const override;
    bool initWithCoder(base::KeyedUnarchiver& coder) override;
};

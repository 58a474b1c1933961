#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/Coding.h"
#include "platform/base/Object.h"

namespace base {
class MutableArray;
class String;
} // namespace base

// One tab of the gift panel: its name and the ids of its gifts, in order.
class GiftsSectionObject : public base::Object, public base::Coding {
    QV_CLASS(GiftsSectionObject, base::Object)
public:
    GiftsSectionObject();

    std::int64_t sectionId = 0;                  // "gid"
    std::shared_ptr<base::String> sectionName;   // "name"
    std::shared_ptr<base::MutableArray> giftsArray; // decimal texts of the numeric "giftIds"

    static std::shared_ptr<GiftsSectionObject> initWithDic(const base::ObjectPtr& dictionary);

    void encodeWithCoder(base::KeyedArchiver& coder) const override;
    bool initWithCoder(base::KeyedUnarchiver& coder) override;
};

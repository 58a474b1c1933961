#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/base/Coding.h"
#include "platform/base/Object.h"

namespace base {
class String;
} // namespace base

// One choice of a gift's count list: the count and the name shown beside it.
class GiftSegmentInfo : public base::Object, public base::Coding {
    QV_CLASS(GiftSegmentInfo, base::Object)
public:
    std::int64_t number = 0;             // "num"
    std::shared_ptr<base::String> name;  // "name"
    bool isSelected = false;             // the list's mark; not stored

    static std::shared_ptr<GiftSegmentInfo> initWithDic(const base::ObjectPtr& dictionary);
    static std::shared_ptr<GiftSegmentInfo> initWithName(std::string_view name, std::int64_t number);

    void encodeWithCoder(base::KeyedArchiver& coder) const override;
    bool initWithCoder(base::KeyedUnarchiver& coder) override;
};

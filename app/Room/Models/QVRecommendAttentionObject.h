#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/Coding.h"
#include "platform/base/Object.h"

namespace base {
class String;
} // namespace base

// An anchor whose room the viewer opened, kept in the preferences (newest
// first, at most 3) for follow recommendations.
class QVRecommendAttentionObject : public base::Object, public base::Coding {
    QV_CLASS(QVRecommendAttentionObject, base::Object)
public:
    std::shared_ptr<base::String> userId;
    std::shared_ptr<base::String> posterUrl;
    std::shared_ptr<base::String> userName;
    std::shared_ptr<base::String> headUrl;
    std::int64_t level = 0;
    std::shared_ptr<base::String> roomTheme;
    std::shared_ptr<base::String> roomID;

    void encodeWithCoder(base::KeyedArchiver& coder) const override;
    bool initWithCoder(base::KeyedUnarchiver& coder) override;
};

#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/Object.h"

namespace base {
class Dictionary;
class String;
} // namespace base

// A followed anchor who is live now, as the follow-living strip lists them.
// Built by the model mapper (JSON keys equal the property names); the mapper
// hook derives the show-time text.
class QVFollowLivingUser : public base::Object {
    QV_CLASS(QVFollowLivingUser, base::Object)
public:
    std::shared_ptr<base::String> rid;
    std::shared_ptr<base::String> anchorId;
    std::shared_ptr<base::String> faceUrl;
    std::shared_ptr<base::String> coverLink;
    std::shared_ptr<base::String> smallCoverLink;
    std::shared_ptr<base::String> nickName;
    std::uint64_t showTime = 0;   // how long the anchor has been live, milliseconds
    std::uint64_t onlineNum = 0;
    std::shared_ptr<base::String> link;
    std::shared_ptr<base::String> showTimeDesc;   // null while showTime is 0

    // "N秒" up to a minute, "N分钟" up to an hour, then "N.N小时"; empty for 0.
    static std::string showTimeText(std::uint64_t showTimeMilliseconds);

    bool modelCustomTransformFromDictionary(const std::shared_ptr<base::Dictionary>& dictionary);
};

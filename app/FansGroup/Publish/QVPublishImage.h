#pragma once
// One picture of a post being published: its place in the post, the stem of
// its file, the post's server id and its sizes. Archived into the post's row
// through its coding (keys "number", "name", "groupId", "largeSize",
// "thumbSize"); a key missing from a row reads as its default. Main thread,
// like the post that holds it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Coding.h"
#include "platform/base/Object.h"
#include "platform/gfx/Size.h"

namespace base {
class Dictionary;
class String;
} // namespace base

class QVPublishImage : public base::Object, public base::Coding {
    QV_CLASS(QVPublishImage, base::Object)
public:
    void encodeWithCoder(base::KeyedArchiver& coder) const override;
    bool initWithCoder(base::KeyedUnarchiver& coder) override;

    // The bytes of the picture's file; nothing when the file is missing or empty.
    std::optional<std::string> requestData() const;
    // "aid" (the current user), "i", "gid" and "sourceImg" (the file's bytes);
    // null when the bytes or the group id are missing, so no upload goes out
    // without them.
    std::shared_ptr<base::Dictionary> requestDictionary() const;

    std::int64_t number = 0;              // 1-based place in the post; sent as "i"
    std::shared_ptr<base::String> name;   // "<publishId>_<number>"
    std::shared_ptr<base::String> groupId;
    gfx::Size largeSize;
    gfx::Size thumbSize;
};

#pragma once

// A comment or reply under a feed post, also standing for the post's
// see-all-comments row. Parsed with its post (any queue), then main thread.

#include <cstdint>
#include <memory>

#include "platform/base/Object.h"

namespace base {
class String;
}
class QVFGFeedItem;

class QVFGCommentItem : public base::Object {
    QV_CLASS(QVFGCommentItem, base::Object)
public:
    // Null for null or a non-dictionary. Flags and the post are not read.
    static std::shared_ptr<QVFGCommentItem> itemWithDic(const base::ObjectPtr& dic);

    std::shared_ptr<base::String> cid;       // "id"
    std::shared_ptr<base::String> uid;       // "uid": who commented
    std::uint64_t level = 0;                 // "ul"
    std::uint64_t role = 0;                  // "role": fans-group role bits
    std::uint64_t gender = 0;                // "gender"
    std::shared_ptr<base::String> name;      // "nn"
    std::shared_ptr<base::String> avatarURL; // "furl"
    std::shared_ptr<base::String> text;      // "con"
    std::shared_ptr<base::String> toUid;     // "tuid": empty or null for a plain comment
    std::shared_ptr<base::String> toName;    // "tnn"
    std::int64_t timestamp = 0;              // "tt", milliseconds
    bool isFirst = false;                    // first comment row under its post
    bool isLast = false;                     // last comment row under its post
    bool isSeeMore = false;                  // the see-all-comments row
    std::weak_ptr<QVFGFeedItem> item;        // the post it belongs to
};

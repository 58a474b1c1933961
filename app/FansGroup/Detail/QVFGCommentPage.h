#pragma once

// One page of a post's comments as "v1/fw/scan_comments" (or, whole,
// "v1/fw/all_comments") delivers it: under "items" either the post's header
// with its comments in "cs", or the bare array of comments. Built and read on
// the main thread by the post detail.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/Object.h"

namespace base {
class String;
}
class QVFGCommentItem;

class QVFGCommentPage : public base::Object {
    QV_CLASS(QVFGCommentPage, base::Object)
public:
    // Null for null or a non-dictionary. Elements that make no comment are
    // skipped; a page without comments has an empty list.
    static std::shared_ptr<QVFGCommentPage> pageWithDic(const base::ObjectPtr& dic);

    std::vector<std::shared_ptr<QVFGCommentItem>> comments; // in reply order
    bool hasNext = false;                                   // "true" in any case, or a non-zero number
    std::uint64_t pageNo = 0;                               // "pageNo"
    std::int64_t timestamp = 0;                             // "timestamp", milliseconds

    // The post's header, when "items" is one (null texts, 0 and NO otherwise).
    std::shared_ptr<base::String> fid;        // "fid"
    std::shared_ptr<base::String> aid;        // "aid"
    std::shared_ptr<base::String> pid;        // "pid": the poster
    std::shared_ptr<base::String> bid;        // "bid"
    std::uint64_t posterRole = 0;             // "role"
    std::uint64_t likeCount = 0;              // "ln"
    bool isLiked = false;                     // "liked"
    std::uint64_t commentCount = 0;           // "cn"
    std::shared_ptr<base::String> posterName; // "nn"
    std::uint64_t anchorLevel = 0;            // "al"
    std::int64_t postTime = 0;                // "tt", milliseconds
    std::uint64_t rewardCount = 0;            // "spNum"
};

#pragma once
// One fans-wall activity message (a like, comment or sponsorship on a post,
// or a live-house message), read from the record the dynamic message service
// stores as JSON text.

#include <cstdint>
#include <memory>

#include "platform/base/Object.h"

namespace base {
class Dictionary;
class String;
} // namespace base

class QVDynamicMessage : public base::Object {
    QV_CLASS(QVDynamicMessage, base::Object)
public:
    // Row looks: ordinary, live-house message, deleted post.
    enum TemplateType : std::uint64_t { Ordinary = 0, LiveHouse = 1, Deleted = 2 };

    static std::shared_ptr<QVDynamicMessage> initWithDic(const std::shared_ptr<base::Dictionary>& dictionary);

    std::shared_ptr<base::String> messageId;
    std::shared_ptr<base::String> fid;      // the post's id ("eid")
    std::shared_ptr<base::String> bid;
    std::uint64_t feedType = 0;             // the post's feed type ("etype")
    std::uint64_t remindType = 1;           // "tip"
    bool isThumbnail = false;               // template 2 or 4: detail is a picture URL
    std::uint64_t templateType = Ordinary;
    std::shared_ptr<base::String> userId;
    std::shared_ptr<base::String> avatarUrl;
    std::shared_ptr<base::String> userName;
    std::shared_ptr<base::String> body;
    std::shared_ptr<base::String> detail;
    std::shared_ptr<base::String> source;
    std::uint64_t type = 5;                 // "btype": 5 comment, 8 like, 9 sponsorship, 10 live house
    std::int64_t timestamp = 0;             // ms since 1970
    bool isDeleted = false;
    std::shared_ptr<base::String> link;
};

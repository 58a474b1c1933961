#pragma once

#include <memory>

#include "platform/base/Object.h"

namespace base {
class String;
}

// The community notice and whether the viewer may edit it.
class QVCommunityNoticeObject : public base::Object {
    QV_CLASS(QVCommunityNoticeObject, base::Object)
public:
    std::shared_ptr<base::String> content;
    bool isEdit = false;

    // The "CommunityNoticeGet" reply's data: "m" of its body, and "ise" of
    // "rs" when given; a reply without a body changes nothing.
    void updateByDic(const base::ObjectPtr& data);
    static std::shared_ptr<QVCommunityNoticeObject> initWithDic(const base::ObjectPtr& data);
};

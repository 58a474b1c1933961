#pragma once

// One page of a post's likes as "v1/fw/scan_likes" delivers it. Built and
// read on the main thread by the post detail.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/Object.h"

class QVFGLikeItem;

class QVFGLikePage : public base::Object {
    QV_CLASS(QVFGLikePage, base::Object)
public:
    // Null for null or a non-dictionary. Elements of "items" that are not
    // like dictionaries are skipped; without any the list is empty.
    static std::shared_ptr<QVFGLikePage> pageWithDic(const base::ObjectPtr& dic);

    std::vector<std::shared_ptr<QVFGLikeItem>> likes; // "items", in reply order
    bool hasNext = false;                             // "true" in any case, or a non-zero number
    std::uint64_t pageNo = 0;                         // "pageNo"
    std::int64_t timestamp = 0;                       // "timestamp", milliseconds
};

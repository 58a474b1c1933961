#pragma once

// One picture of the picture-mode list of an anchor's pictures, made by the
// model mapper as an element of its page.

#include <cstdint>
#include <memory>

#include "platform/base/Object.h"

namespace base {
class Array;
class Dictionary;
class String;
class URL;
} // namespace base

class QVFGSinglePicItem : public base::Object {
    QV_CLASS(QVFGSinglePicItem, base::Object)
public:
    std::shared_ptr<base::String> dataID; // "dataId": also the paging cursor
    std::shared_ptr<base::URL> picURL;    // "picUrl"
    std::uint64_t type = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    static std::shared_ptr<base::Dictionary> modelCustomPropertyMapper();
};

#pragma once

// One page of the picture-mode list, made by the model mapper from the
// picture list reply (the fans-group API does it).

#include <cstdint>
#include <memory>

#include "platform/base/Object.h"

namespace base {
class Array;
class Dictionary;
} // namespace base

class QVFGSinglePicItemPage : public base::Object {
    QV_CLASS(QVFGSinglePicItemPage, base::Object)
public:
    std::shared_ptr<base::Array> items; // of QVFGSinglePicItem; null when the reply has none
    bool hasNext = false;
    std::int32_t pageNo = 0;

    static std::shared_ptr<base::Dictionary> modelContainerPropertyGenericClass();
};

#pragma once

// A like of a feed post, made by the model mapper (any queue), then main thread.

#include <cstdint>
#include <memory>

#include "platform/base/Object.h"

namespace base {
class Dictionary;
class String;
} // namespace base

class QVFGLikeItem : public base::Object {
    QV_CLASS(QVFGLikeItem, base::Object)
public:
    // The mapper's model of a dictionary or JSON text; null otherwise.
    static std::shared_ptr<QVFGLikeItem> itemWithDic(const base::ObjectPtr& json);

    std::shared_ptr<base::String> lid;       // "id": also the cursor of like lists
    std::shared_ptr<base::String> uid;       // "uid"
    std::uint64_t userLevel = 0;             // "ul"
    std::uint64_t role = 0;                  // "role"
    std::shared_ptr<base::String> userName;  // "nn"
    std::shared_ptr<base::String> avatarURL; // "furl"
    std::uint64_t timestamp = 0;             // "tt"

    static std::shared_ptr<base::Dictionary> modelCustomPropertyMapper();
};

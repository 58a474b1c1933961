#pragma once

#include <memory>

#include "platform/base/Object.h"
#include "platform/gfx/Size.h"

namespace base {
class Dictionary;
class String;
} // namespace base

// A video descriptor for the model mapper.
class QVVideoItem : public base::Object {
    QV_CLASS(QVVideoItem, base::Object)
public:
    std::shared_ptr<base::String> alias;
    std::shared_ptr<base::String> appId;
    std::shared_ptr<base::String> token;
    std::shared_ptr<base::String> playListUrl; // "plUrl"
    gfx::Size videoSize;
    bool showing = false;

    static std::shared_ptr<base::Dictionary> modelCustomPropertyMapper();
};

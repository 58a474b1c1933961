#pragma once

#include <memory>
#include <string>

#include "platform/base/Object.h"

namespace gfx {
class Image;
}

// The share content of a web page: what the page handed over through its
// script object, shared with the page's address when the user picks a target.
class QVShareObject : public base::Object {
public:
    std::string title;
    std::string content;
    std::shared_ptr<gfx::Image> image;
};

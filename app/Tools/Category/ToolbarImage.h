#pragma once

#include <memory>
#include <string_view>

namespace gfx {
class Image;
}
namespace ui {
class Toolbar;
}

// A toolbar's background image at the bottom position and default metrics.
class ToolbarImage {
public:
    ToolbarImage() = delete;

    // The image of a skin key (ImageResource::imageForKey).
    static void setToolBarWithImageKey(ui::Toolbar& toolbar, std::string_view key);
    static void setToolBarWithImage(ui::Toolbar& toolbar, std::shared_ptr<gfx::Image> image);
    static void clearToolBarImage(ui::Toolbar& toolbar);
};

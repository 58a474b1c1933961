#pragma once

// Pictures of what is on screen: the key window, or one view with its subviews.

#include <memory>

namespace gfx {
class Image;
}
namespace ui {
class View;
}

class ImageCutScreen {
public:
    ImageCutScreen() = delete;

    // The key window as shown; null without one.
    static std::shared_ptr<gfx::Image> cutScreen();
    // The view and its subviews at the screen's scale, over a clear background.
    static std::shared_ptr<gfx::Image> cutFromView(const std::shared_ptr<ui::View>& view);
};

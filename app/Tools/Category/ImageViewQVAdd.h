#pragma once

// Small image-view helpers: copying one, and setting an image together with
// the content mode that suits it.

#include <memory>

namespace gfx {
class Image;
}
namespace ui {
class ImageView;
}

class ImageViewQVAdd {
public:
    ImageViewQVAdd() = delete;

    // A plain image view (whatever the original's class) with the same image and frame; nothing else.
    static std::shared_ptr<ui::ImageView> copyImageView(const ui::ImageView& view);
    // Centred when the image is narrower than the view, else aspect fill.
    static void setImageWithContentMode(ui::ImageView& view, std::shared_ptr<gfx::Image> image);
    // Always aspect fill.
    static void setImageWithContentMode1(ui::ImageView& view, std::shared_ptr<gfx::Image> image);
};

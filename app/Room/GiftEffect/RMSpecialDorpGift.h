#pragma once

// The popup of a collected gift drop: the gift's picture, its message, a
// share button and a close button. The room creates it once and shows it
// again for each drop. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace gfx {
class Image;
}
namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

class RMSpecialDorpGift : public ui::View {
public:
    static constexpr gfx::Size kSize{260, 300};

    static std::shared_ptr<RMSpecialDorpGift> create();
    RMSpecialDorpGift();

    const std::shared_ptr<ui::Button>& shareButton() const { return shareButton_; }
    const std::shared_ptr<ui::Button>& closeButton() const { return closeButton_; }
    const std::shared_ptr<ui::ImageView>& giftImage() const { return giftImage_; }
    const std::shared_ptr<ui::Label>& giftDescription() const { return giftDescription_; }

    std::function<void(const std::shared_ptr<gfx::Image>& image, const std::string& text)> shareButtonClick;
    // Called with the popup (or null once it is gone); it removes the popup itself.
    std::function<void(const std::shared_ptr<RMSpecialDorpGift>& popup)>
        closeButtonClickAnimationBeforeViewRemoveFromSuperView;

    void share();
    void close();

private:
    void awakeFromNib();

    std::shared_ptr<ui::Button> shareButton_;
    std::shared_ptr<ui::Button> closeButton_;
    std::shared_ptr<ui::ImageView> giftImage_;
    std::shared_ptr<ui::Label> giftDescription_;
};

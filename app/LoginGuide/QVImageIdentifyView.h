#pragma once

#include <functional>
#include <memory>

#include "platform/ui/View.h"

namespace gfx {
class Image;
}
namespace ui {
class Button;
class ImageView;
}  // namespace ui

// The image captcha beside a captcha text field: the current picture and a
// refresh button. Each download saves the reply's cookie, which the requests
// carrying the typed text send back.
class QVImageIdentifyView : public ui::View {
public:
    static constexpr const char* kRefreshAnimationKey = "refreshAnimation";

    // A 135 × 40 view.
    static std::shared_ptr<QVImageIdentifyView> defaultImageIdentifyView(std::function<void()> block);
    // Builds the subviews and starts the first download at once.
    static std::shared_ptr<QVImageIdentifyView> create(const gfx::Rect& frame, std::function<void()> refreshBlock);
    explicit QVImageIdentifyView(const gfx::Rect& frame);

    // Starts a new download (also to replace a captcha the server refused).
    void refreshImage();

    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ui::Button>& refreshButton() const { return refreshButton_; }
    const std::shared_ptr<ui::ImageView>& refreshImageView() const { return refreshImageView_; }
    // Runs after every completed download, successful or not.
    const std::function<void()>& block() const { return block_; }
    void setBlock(std::function<void()> block) { block_ = std::move(block); }

    // The grey "加载失败" picture shown after a failed download; one per process.
    static std::shared_ptr<gfx::Image> failurePlaceholder();

    std::string dumpClassName() const override { return "QVImageIdentifyView"; }

private:
    void buildSubviews();
    void downloadEnded(std::shared_ptr<gfx::Image> image);

    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::Button> refreshButton_;
    std::shared_ptr<ui::ImageView> refreshImageView_;
    std::function<void()> block_;
};

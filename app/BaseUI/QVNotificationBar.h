#pragma once

// One band of the in-app notification bar: a line (or a few) of text and,
// in the closing style, a close button. It takes no taps except on its close
// button; taps elsewhere reach the views below.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Color.h"
#include "platform/gfx/Rect.h"
#include "platform/ui/View.h"

namespace gfx {
class Image;
}
namespace typeset {
class Font;
}
namespace ui {
class Button;
class Label;
class LayoutConstraint;
} // namespace ui

class QVNotificationBar : public ui::View {
public:
    static constexpr std::int64_t kBarStylePlain = 1;
    static constexpr std::int64_t kBarStyleClosable = 2;

    QVNotificationBar();
    static std::shared_ptr<QVNotificationBar> initWithContent(const std::string& content,
                                                              const std::shared_ptr<gfx::Image>& closeImage,
                                                              std::int64_t barStyle);

    const std::string& content() const { return content_; }
    void setContent(const std::string& content);
    void setContentColor(const gfx::Color& color);
    void setContentFont(std::shared_ptr<const typeset::Font> font);
    const std::shared_ptr<gfx::Image>& closeImage() const { return closeImage_; }
    void setCloseImage(std::shared_ptr<gfx::Image> image);
    gfx::Size closeImageSize() const { return closeImageSize_; }
    void setCloseImageSize(gfx::Size size);
    std::int64_t barStyle() const { return barStyle_; }
    void setBarStyle(std::int64_t style);
    bool displayCloseButton() const { return displayCloseButton_; }
    bool isDisplayed() const { return displayed_; }
    void setDisplayed(bool displayed) { displayed_ = displayed; }
    void setCloseButtonClickedBlock(std::function<void(const std::shared_ptr<QVNotificationBar>&)> block) {
        closeButtonClickedBlock_ = std::move(block);
    }

    const std::shared_ptr<ui::Label>& contentLabel();
    const std::shared_ptr<ui::Button>& closeButton();

    // The constraints that pin the bar in its container; the first one (its
    // bottom against the container's top) slides it.
    std::shared_ptr<ui::LayoutConstraint> bottomConstraint() const {
        return constraints_.empty() ? nullptr : constraints_.front();
    }
    const std::vector<std::shared_ptr<ui::LayoutConstraint>>& pinConstraints() const { return constraints_; }
    void setPinConstraints(std::vector<std::shared_ptr<ui::LayoutConstraint>> constraints) {
        constraints_ = std::move(constraints);
    }

    // The top strip the status bar covers: text and button lie below it.
    double topInset() const { return topInset_; }
    void setTopInset(double inset);

    bool pointInside(gfx::Point point, const ui::Event* event = nullptr) const override;
    void layoutSubviews() override;
    std::string dumpClassName() const override { return "QVNotificationBar"; }

private:
    std::string content_;
    double topInset_ = 0;
    std::shared_ptr<gfx::Image> closeImage_;
    gfx::Size closeImageSize_;
    std::int64_t barStyle_ = kBarStylePlain;
    bool displayCloseButton_ = false;
    bool displayed_ = false;
    std::function<void(const std::shared_ptr<QVNotificationBar>&)> closeButtonClickedBlock_;
    std::shared_ptr<ui::Label> label_;
    std::shared_ptr<ui::Button> button_;
    std::vector<std::shared_ptr<ui::LayoutConstraint>> constraints_;
};

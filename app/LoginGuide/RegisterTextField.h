#pragma once

#include <memory>
#include <string>

#include "platform/ui/TextField.h"

namespace gfx {
class Image;
}
namespace ui {
class ImageView;
class Label;
}  // namespace ui

// The bordered field of the account forms: a caption (or an icon) fixed at
// its left edge, the placeholder and the typed text after it. Font, keyboard,
// return key, background and delegate are the owning screen's to set.
class RegisterTextField : public ui::TextField {
public:
    static constexpr double kCaptionWidth = 80;
    static constexpr double kIconContainerWidth = 100;

    // The caption form.
    static std::shared_ptr<RegisterTextField> create(const gfx::Rect& frame, const std::string& descText,
                                                     const std::string& placeholder);
    // The icon form.
    static std::shared_ptr<RegisterTextField> create(const gfx::Rect& frame, std::shared_ptr<gfx::Image> leftViewImage);
    explicit RegisterTextField(const gfx::Rect& frame);

    // Recorded by the owning screen with each field; the field never reads it.
    double offsetHeight() const { return offsetHeight_; }
    void setOffsetHeight(double offset) { offsetHeight_ = offset; }
    const std::shared_ptr<ui::Label>& descLabel() const { return descLabel_; }
    void setDescLabel(std::shared_ptr<ui::Label> label) { descLabel_ = std::move(label); }
    const std::shared_ptr<ui::View>& leftViewContent() const { return leftViewContent_; }
    void setLeftViewContent(std::shared_ptr<ui::View> view) { leftViewContent_ = std::move(view); }
    const std::shared_ptr<ui::ImageView>& leftImageView() const { return leftImageView_; }
    void setLeftImageView(std::shared_ptr<ui::ImageView> view) { leftImageView_ = std::move(view); }

    std::string dumpClassName() const override { return "RegisterTextField"; }

private:
    void installLeftView(double width);

    double offsetHeight_ = 0;
    std::shared_ptr<ui::Label> descLabel_;
    std::shared_ptr<ui::View> leftViewContent_;
    std::shared_ptr<ui::ImageView> leftImageView_;
};

#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/View.h"

class LoadErrorViewProtocol;

namespace ui {
class Button;
class ImageView;
class Label;
class TextView;
}  // namespace ui

// The full-area panel a list shows when its load failed: a picture, "网络连接失败",
// the error code when there is one, a hint with the support group's number
// (tappable, it opens a "tel:" link) and a "刷新一下" button that asks the
// delegate to load again.
class LoadErrorView : public ui::View {
public:
    static std::shared_ptr<LoadErrorView> create(const gfx::Rect& frame);
    explicit LoadErrorView(const gfx::Rect& frame);

    std::shared_ptr<LoadErrorViewProtocol> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<LoadErrorViewProtocol> delegate) { delegate_ = std::move(delegate); }

    // Codes above 0 show as "错误<code>" and make room for it; others clear it.
    void setErrorCode(std::int64_t code);
    std::int64_t code() const { return code_; }

    void reloadButtonClick();

    const std::shared_ptr<ui::ImageView>& errorImageView() const { return errorImageView_; }
    const std::shared_ptr<ui::Label>& errorLabel() const { return errorLabel_; }
    const std::shared_ptr<ui::TextView>& errorMessageLabel() const { return errorMessageLabel_; }
    const std::shared_ptr<ui::Button>& reloadButton() const { return reloadButton_; }
    const std::shared_ptr<ui::Label>& errorCodeLabel() const { return errorCodeLabel_; }

    // The hint's text for a support group number.
    static std::string hintText(const std::string& groupNumber);

    void layoutSubviews() override;

private:
    void buildSubviews();

    std::weak_ptr<LoadErrorViewProtocol> delegate_;
    std::shared_ptr<ui::ImageView> errorImageView_;
    std::shared_ptr<ui::Label> errorLabel_;
    std::shared_ptr<ui::TextView> errorMessageLabel_;
    std::shared_ptr<ui::Button> reloadButton_;
    std::shared_ptr<ui::Label> errorCodeLabel_;
    std::int64_t code_ = 0;
};

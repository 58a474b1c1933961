#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace ui {
class Button;
}

// The picker's top bar: close on the left, the album title with its arrow in
// the middle, the done button on the right, a hairline at the bottom.
class QVImagePickerNav : public ui::View {
public:
    static constexpr double kHeight = 64;

    // Screen wide, 64 high.
    static std::shared_ptr<QVImagePickerNav> defaultView();
    static std::shared_ptr<QVImagePickerNav> create(const gfx::Rect& frame);
    explicit QVImagePickerNav(const gfx::Rect& frame);

    const std::shared_ptr<ui::Button>& closeButton() const { return closeButton_; }
    const std::shared_ptr<ui::Button>& titleButton() const { return titleButton_; }
    const std::shared_ptr<ui::Button>& okButton() const { return okButton_; }
    const std::shared_ptr<ui::View>& lineView() const { return lineView_; }

    bool isOpen() const { return isOpen_; }
    void setIsOpen(bool open);
    void setTitle(const std::string& title);
    void setRightTitle(const std::string& title);
    void setRightTitle(const std::string& title, std::int64_t selectCount);
    void setRightHidden(bool hidden);
    void setRightEnable(bool enabled);

    void setCloseBlock(std::function<void()> block) { closeBlock_ = std::move(block); }
    void setOkBlock(std::function<void()> block) { okBlock_ = std::move(block); }
    void setChangeGroupBlock(std::function<void(bool isOpen)> block) { changeGroupBlock_ = std::move(block); }

private:
    void build();
    void placeTitleArrow();

    std::shared_ptr<ui::Button> closeButton_;
    std::shared_ptr<ui::Button> titleButton_;
    std::shared_ptr<ui::Button> okButton_;
    std::shared_ptr<ui::View> lineView_;
    std::string title_ = "相册";
    bool isOpen_ = false;
    std::function<void()> closeBlock_;
    std::function<void()> okBlock_;
    std::function<void(bool)> changeGroupBlock_;
};

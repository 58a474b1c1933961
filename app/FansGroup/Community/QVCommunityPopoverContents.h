#pragma once
// The small contents of the community tab's arrow popovers: a message, a
// message with a link button (recharge or sign in), and the dark one-line
// toast of a level circle. Each is made for one popover. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace ui {
class Button;
class Label;
} // namespace ui
namespace typeset {
class AttributedString;
}

class QVCommunityHotCirclePopoverContentView : public ui::View {
public:
    static std::shared_ptr<QVCommunityHotCirclePopoverContentView> create();
    QVCommunityHotCirclePopoverContentView();

    // Another text, wrapped within the width of the one shown before.
    void setText(const std::string& text);
    const std::shared_ptr<ui::Label>& label() const { return label_; }

private:
    std::shared_ptr<ui::Label> label_;
};

class QVCommunityLinkHotCirclePopContentView : public ui::View {
public:
    static std::shared_ptr<QVCommunityLinkHotCirclePopContentView> create();
    QVCommunityLinkHotCirclePopContentView();

    std::uint64_t style() const { return style_; }
    // 0 "余额不足" / "去充值>", 1 "请先登录" / "去登录>"; other values keep the texts.
    void setStyle(std::uint64_t style);
    std::function<void()> btnAction;
    const std::shared_ptr<ui::Label>& label() const { return label_; }
    const std::shared_ptr<ui::Button>& btn() const { return btn_; }

private:
    void buildViews();

    std::shared_ptr<ui::Label> label_;
    std::shared_ptr<ui::Button> btn_;
    std::uint64_t style_ = 0;
};

class QVCommunityToastContentView : public ui::View {
public:
    // Null for a null or empty title.
    static std::shared_ptr<QVCommunityToastContentView> create(const gfx::Rect& frame,
                                                               const std::shared_ptr<typeset::AttributedString>& title);
    // A toast with an empty title.
    static std::shared_ptr<QVCommunityToastContentView> create(const gfx::Rect& frame);
    explicit QVCommunityToastContentView(const gfx::Rect& frame);

    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }
    const std::shared_ptr<typeset::AttributedString>& attributedTitle() const { return attributedTitle_; }

private:
    void initial();

    std::shared_ptr<ui::Label> contentLabel_;
    std::shared_ptr<typeset::AttributedString> attributedTitle_;
};

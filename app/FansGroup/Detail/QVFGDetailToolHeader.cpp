#include "app/FansGroup/Detail/QVFGDetailToolHeader.h"

#include <cmath>
#include <string>

#include "app/FansGroup/Cells/QVFGCell.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Gradient.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Path.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace {

constexpr const char* kHeaderTabNames[] = {"喜欢", "评论", "赞助"};

double headerPixel() { return 1 / ui::Screen::main().scale(); }

gfx::Color headerHairlineColor() { return gfx::Color::fromWhite(0.357, 0.22); }

gfx::Color headerHex(std::string_view text) {
    return ColorQVAdd::colorWithHexString(text).value_or(gfx::Color::blackColor());
}

} // namespace

std::shared_ptr<gfx::Image> QVFGDetailToolHeader::arrowImage() {
    static const std::shared_ptr<gfx::Image> image = ImageQVAdd::imageWithSize({14, 7.5}, [](gfx::Context& context) {
        gfx::Path path;
        path.moveTo({0.5, 7.5});
        path.lineTo({7, 1});
        path.lineTo({13.5, 7.5});
        context.setStrokeColor(headerHairlineColor());
        context.setLineWidth(headerPixel());
        context.strokePath(path);
    });
    return image;
}

std::shared_ptr<gfx::Image> QVFGDetailToolHeader::vLineImage() {
    static const std::shared_ptr<gfx::Image> image =
        ImageQVAdd::imageWithSize({headerPixel(), kHeight}, [](gfx::Context& context) {
            const auto gradient = gfx::Gradient::withColors(
                {gfx::Color::fromWhite(0, 0), gfx::Color::fromWhite(0, 0.2), gfx::Color::fromWhite(0, 0)}, {0, 0.5, 1});
            context.drawLinearGradient(gradient, {0, kHeight * 0.2}, {0, kHeight * 0.8});
        });
    return image;
}

std::shared_ptr<QVFGDetailToolHeader> QVFGDetailToolHeader::create(const gfx::Rect& frame) {
    auto header = std::make_shared<QVFGDetailToolHeader>(frame);
    header->buildViews();
    return header;
}

QVFGDetailToolHeader::QVFGDetailToolHeader(const gfx::Rect& frame)
    : ui::View({frame.origin.x, frame.origin.y, QVFGCell::screenWidth(), kHeight}) {}

QVFGDetailToolHeader::~QVFGDetailToolHeader() = default;

void QVFGDetailToolHeader::buildViews() {
    const double width = QVFGCell::screenWidth();
    setBackgroundColor(gfx::Color::clearColor());
    setClipsToBounds(true);

    backView_ = ui::View::create({0, 0, width, kHeight});
    backView_->setBackgroundColor(gfx::Color::whiteColor());
    addSubview(backView_);

    auto weak = std::weak_ptr<QVFGDetailToolHeader>(std::static_pointer_cast<QVFGDetailToolHeader>(shared_from_this()));
    const auto pressed = ImageQVAdd::imageWithColor(gfx::Color::fromWhite(0, 0.04));
    for (std::uint64_t tab : {kTabRewards, kTabComments, kTabLikes}) {
        auto button = ui::Button::create(ui::ButtonType::Custom, {0, 0, 0, kHeight});
        button->setClipsToBounds(true);
        button->setExclusiveTouch(true);
        button->setBackgroundImage(pressed, ui::ControlState::Highlighted);
        button->titleLabel()->setFont(typeset::Font::systemFont(14));
        button->addHandler(ui::ControlEvent::TouchUpInside, [weak, tab](ui::Control&) {
            if (auto header = weak.lock()) header->tapped(tab);
        });
        backView_->addSubview(button);
        buttons_[tab] = button;
    }

    const double line = headerPixel();
    topLine_ = ui::View::create({0, 0, width, line});
    bottomLine_ = ui::View::create({0, kHeight - line, width, line});
    for (const auto& hairline : {topLine_, bottomLine_}) {
        hairline->setBackgroundColor(headerHairlineColor());
        hairline->setUserInteractionEnabled(false);
        backView_->addSubview(hairline);
    }
    vLine0_ = ui::ImageView::create(vLineImage());
    vLine1_ = ui::ImageView::create(vLineImage());
    for (const auto& separator : {vLine0_, vLine1_}) {
        separator->setFrame({0, 0, line, kHeight});
        backView_->addSubview(separator);
    }

    arrow_ = ui::ImageView::create(arrowImage());
    arrow_->setFrame({0, kHeight - 7.5, 14, 7.5});
    backView_->addSubview(arrow_);
    maskLayer_ = ui::View::create({0, kHeight - line, 13 - 1.5 * line, line});
    maskLayer_->setBackgroundColor(gfx::Color::whiteColor());
    maskLayer_->setUserInteractionEnabled(false);
    backView_->addSubview(maskLayer_);

    allowReward_ = true;
    setLikeCount(0);
    setCommentCount(0);
    setRewardCount(0);
    reLayout();
    currentType_ = kTabComments;
    placeCaret(currentType_, false);
}

void QVFGDetailToolHeader::tapped(std::uint64_t tab) {
    setCurrentType(tab, true);
    // Held for the call: the page may drop the block while it runs.
    if (auto block = tapBlock_) block(tab);
}

void QVFGDetailToolHeader::setCurrentType(std::uint64_t type, bool animated) {
    if (type == currentType_ || type > kTabRewards) return;
    currentType_ = type;
    placeCaret(type, animated);
}

void QVFGDetailToolHeader::placeCaret(std::uint64_t type, bool animated) {
    const double unit = bounds().width() / 6;
    const double centreX = unit * (2 * static_cast<double>(type) + 1);
    auto move = [this, centreX] {
        arrow_->setCenter({centreX, arrow_->center().y});
        maskLayer_->setCenter({centreX, maskLayer_->center().y});
    };
    if (animated)
        ui::View::animate(0.2, 0, ui::AnimationOptions::None, move);
    else
        move();
    for (std::uint64_t tab = 0; tab < buttons_.size(); ++tab)
        buttons_[tab]->setTitleColor(headerHex(tab == type ? "2d2d2d" : "929292"));
}

void QVFGDetailToolHeader::setAllowReward(bool allowReward) {
    // Three tabs whatever is asked.
    allowReward_ = true;
    if (allowReward) return;
    reLayout();
    placeCaret(currentType_, false);
}

void QVFGDetailToolHeader::setCount(std::uint64_t tab, std::uint64_t count) {
    std::string title = kHeaderTabNames[tab];
    if (count != 0) title += " " + std::to_string(count);
    buttons_[tab]->setTitle(std::move(title));
}

void QVFGDetailToolHeader::setLikeCount(std::uint64_t count) {
    likeCount_ = count;
    setCount(kTabLikes, count);
}

void QVFGDetailToolHeader::setCommentCount(std::uint64_t count) {
    commentCount_ = count;
    setCount(kTabComments, count);
}

void QVFGDetailToolHeader::setRewardCount(std::uint64_t count) {
    rewardCount_ = count;
    setCount(kTabRewards, count);
}

void QVFGDetailToolHeader::reLayout() {
    const double w = bounds().width(), h = bounds().height();
    const double line = headerPixel();
    backView_->setFrame({0, 0, w, h});
    topLine_->setFrame({0, 0, w, line});
    bottomLine_->setFrame({0, h - line, w, line});
    const double tabWidth = std::ceil(w / 3);
    const double lefts[] = {0, std::floor(w / 3), std::floor(2 * w / 3)};
    for (std::size_t tab = 0; tab < buttons_.size(); ++tab) {
        const double buttonHeight = buttons_[tab]->frame().height();
        buttons_[tab]->setFrame({lefts[tab], (h - buttonHeight) / 2, tabWidth, buttonHeight});
    }
    vLine0_->setFrame({lefts[kTabComments], 0, line, h});
    vLine1_->setFrame({lefts[kTabRewards], 0, line, h});
    rewardButton()->setHidden(false);
    vLine1_->setHidden(false);
    auto caret = arrow_->frame();
    caret.origin.y = h - caret.height();
    arrow_->setFrame(caret);
    auto mask = maskLayer_->frame();
    mask.origin.y = h - mask.height();
    maskLayer_->setFrame(mask);
}

#include "app/PersonalPage/QVPersonalPageFollowView.h"

#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace {

gfx::Color followHex(std::string_view text) {
    return ColorQVAdd::colorWithHexString(text).value_or(gfx::Color::blackColor());
}

} // namespace

std::shared_ptr<QVPersonalPageFollowView> QVPersonalPageFollowView::initWithFrame(const gfx::Rect& frame) {
    auto bar = std::make_shared<QVPersonalPageFollowView>();
    bar->setFrame(frame);
    bar->loadElements();
    return bar;
}

QVPersonalPageFollowView::QVPersonalPageFollowView() = default;

void QVPersonalPageFollowView::loadElements() {
    setBackgroundColor(gfx::Color::whiteColor());
    const auto size = bounds().size;
    followBtn_ = ui::Button::create(ui::ButtonType::Custom,
                                    {(size.width - (size.width - 40)) / 2, (size.height - 37) / 2, size.width - 40, 37});
    followBtn_->setCornerRadius(18);
    followBtn_->setClipsToBounds(true);
    followBtn_->setExclusiveTouch(true);
    followBtn_->titleLabel()->setFont(typeset::Font::systemFont(16));
    std::weak_ptr<QVPersonalPageFollowView> weak =
        std::static_pointer_cast<QVPersonalPageFollowView>(shared_from_this());
    followBtn_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->didClickFollowBtn();
    });
    addSubview(followBtn_);
    lineView_ = ui::View::create({0, 0, size.width, 1});
    lineView_->setBackgroundColor(followHex("#dddddd"));
    addSubview(lineView_);
}

void QVPersonalPageFollowView::layoutSubviews() {
    // The line follows the bar's width; the button keeps its frame.
    if (lineView_) lineView_->setFrame({0, 0, bounds().width(), 1});
}

void QVPersonalPageFollowView::setIsFollow(bool follow) {
    isFollow_ = follow;
    if (follow) {
        followBtn_->setBackgroundColor(followHex("#f5f5f5"));
        followBtn_->setBorderWidth(1);
        followBtn_->setBorderColor(followHex("#dddddd"));
        followBtn_->setImage(ImageResource::imageForKey("btn_concern_finish"));
        followBtn_->setTitle(" 已关注");
        followBtn_->setTitleColor(followHex("#9d9e9f"));
    } else {
        followBtn_->setBackgroundColor(followHex("#ffd855"));
        followBtn_->setBorderWidth(0);
        followBtn_->setImage(ImageResource::imageForKey("btn_concern_small"));
        followBtn_->setTitle(" 关注");
        followBtn_->setTitleColor(gfx::Color::blackColor());
    }
}

void QVPersonalPageFollowView::didClickFollowBtn() {
    if (followDidClickBlock) followDidClickBlock();
}

#include "app/Me/Views/QVAttentBtn.h"

#include "app/Me/Views/MeLook.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {


constexpr double kIconGap = 3;

} // namespace

std::shared_ptr<QVAttentBtn> QVAttentBtn::create(const gfx::Rect& frame) {
    auto button = std::make_shared<QVAttentBtn>(frame);
    button->buildSubviews();
    return button;
}

QVAttentBtn::QVAttentBtn(const gfx::Rect& frame) : ui::Button(ui::ButtonType::Custom, frame) {
    setCornerRadius(frame.size.height / 2);
    setClipsToBounds(true);
}

void QVAttentBtn::buildSubviews() {
    icon_ = ui::ImageView::create();
    title_ = ui::Label::create();
    title_->setBackgroundColor(gfx::Color::clearColor());
    title_->setFont(typeset::Font::systemFont(12));
    title_->setTextColor(meColor("9d9e9f"));
    bV_ = ui::View::create();
    bV_->setUserInteractionEnabled(false);
    bV_->addSubview(icon_);
    bV_->addSubview(title_);
    addSubview(bV_);
}

void QVAttentBtn::updateAttentBtnState(std::int64_t state) {
    state_ = state;
    setBackgroundImage(ImageQVAdd::imageWithColor(meColor("dddddd")), ui::ControlState::Highlighted);
    if (state != 0 && state != 1 && state != 2) return;
    const gfx::Size size = bounds().size;
    if (state == 2) {
        icon_->setHidden(true);
        title_->setText("互相关注");
        meFit(*title_);
        const gfx::Size t = title_->frame().size;
        title_->setFrame({0, 0, t.width, t.height});
        bV_->setFrame({(size.width - t.width) / 2, (size.height - t.height) / 2, t.width, t.height});
        title_->setTextColor(meColor("9d9e9f"));
        setBackgroundImage(ImageQVAdd::imageWithColor(meColor("f1f1f1")), ui::ControlState::Normal);
        return;
    }
    icon_->setHidden(false);
    icon_->setImage(ImageResource::imageForKey(state == 0 ? "btn_concern_small" : "btn_concern_finish"));
    icon_->sizeToFit();
    const gfx::Size i = icon_->frame().size;
    title_->setText(state == 0 ? "关注" : "已关注");
    meFit(*title_);
    const gfx::Size t = title_->frame().size;
    const double width = i.width + kIconGap + t.width;
    const double height = t.height;
    bV_->setFrame({(size.width - width) / 2, (size.height - height) / 2, width, height});
    icon_->setFrame({0, (height - i.height) / 2, i.width, i.height});
    title_->setFrame({i.width + kIconGap, (height - t.height) / 2, t.width, t.height});
    title_->setTextColor(meColor(state == 0 ? "424448" : "9d9e9f"));
    setBackgroundImage(ImageQVAdd::imageWithColor(meColor(state == 0 ? "ffd855" : "f1f1f1")), ui::ControlState::Normal);
}

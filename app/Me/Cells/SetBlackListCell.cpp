#include "app/Me/Cells/SetBlackListCell.h"

#include "app/Me/SetBlackModel.h"
#include "app/Me/Views/MeLook.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"

void SetBlackListCell::setUpViews() {
    avatar_ = QVWebImageView::create({18, 0, 44, 44});
    avatar_->setCornerRadius(22);
    avatar_->setClipsToBounds(true);
    avatar_->setImage(ImageResource::imageForKey("portrait80"));
    name_ = meLabel(16, "424448");
    attent_ = ui::Button::create(ui::ButtonType::Custom, {0, 0, 70, 30});
    attent_->setTitle(std::string("移出"));
    attent_->titleLabel()->setFont(typeset::Font::systemFont(12));
    attent_->setTitleColor(meColor("424448"));
    attent_->setBackgroundImage(ImageQVAdd::imageWithColor(meColor("ffd855")), ui::ControlState::Normal);
    attent_->setBackgroundImage(ImageQVAdd::imageWithColor(meColor("ffd855")), ui::ControlState::Highlighted);
    attent_->setCornerRadius(15);
    attent_->setClipsToBounds(true);
    std::weak_ptr<SetBlackListCell> weakSelf = std::static_pointer_cast<SetBlackListCell>(sharedView());
    attent_->addHandler(ui::ControlEvent::TouchUpInside, [weakSelf](ui::Control&) {
        if (auto self = weakSelf.lock()) self->removeOut();
    });
    contentView()->addSubview(avatar_);
    contentView()->addSubview(name_);
    addSubview(attent_);
}

void SetBlackListCell::loadCell() {
    auto row = std::dynamic_pointer_cast<SetBlackInModel>(data());
    auto placeholder = ImageResource::imageForKey("portrait80");
    const std::string face = row ? meText(row->faceUrl) : std::string();
    if (face.empty()) {
        avatar_->setImage(placeholder);
    } else {
        avatar_->setImageWithURL(face, placeholder, placeholder);
    }
    name_->setText(row ? meText(row->nickName) : std::string());
    setNeedsLayout();
}

void SetBlackListCell::layoutSubviews() {
    QVMeBaseCell::layoutSubviews();
    const double width = screenWidth();
    const double height = rowHeight();
    avatar_->setFrame({18, (height - 44) / 2, 44, 44});
    meFitCapped(*name_, width - 170);
    const gfx::Size n = name_->frame().size;
    name_->setFrame({avatar_->frame().maxX() + 10, (height - n.height) / 2, n.width, n.height});
    attent_->setFrame({width - 18 - 70, (height - 30) / 2, 70, 30});
}

void SetBlackListCell::removeOut() {
    if (auto delegate = this->delegate()) delegate->removeOutBlack(*this);
}

#include "app/Me/Cells/MeAttentionCell.h"

#include "app/Me/MeAttentionModel.h"
#include "app/Me/MeYeEearnModel.h"
#include "app/Me/Views/MeLook.h"
#include "app/Me/Views/QVAttentBtn.h"
#include "app/Me/Views/QVAttentionLabel.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/gfx/Image.h"

void MeAttentionCell::setUpViews() {
    avatar_ = QVWebImageView::create({18, 0, 44, 44});
    avatar_->setCornerRadius(22);
    avatar_->setClipsToBounds(true);
    avatar_->setImage(ImageResource::imageForKey("portrait80"));
    name_ = meLabel(16, "424448");
    signText_ = meLabel(12, "9d9e9f");
    signLabel_ = QVAttentionLabel::create();
    attent_ = QVAttentBtn::create({0, 0, 72, 30});
    std::weak_ptr<MeAttentionCell> weakSelf = std::static_pointer_cast<MeAttentionCell>(sharedView());
    attent_->addHandler(ui::ControlEvent::TouchUpInside, [weakSelf](ui::Control&) {
        if (auto self = weakSelf.lock()) self->attent();
    });
    contentView()->addSubview(avatar_);
    contentView()->addSubview(name_);
    contentView()->addSubview(signText_);
    contentView()->addSubview(signLabel_);
    addSubview(attent_);
}

std::string MeAttentionCell::relation() const {
    if (auto row = std::dynamic_pointer_cast<MeAttentionInModel>(data())) return meText(row->relation);
    if (auto row = std::dynamic_pointer_cast<MeYeEearnModel>(data())) return meText(row->relation);
    return {};
}

void MeAttentionCell::loadCell() {
    std::string face;
    std::string nickName;
    if (belongType_ != 0) {
        auto row = std::dynamic_pointer_cast<MeAttentionInModel>(data());
        signLabel_->setHidden(false);
        signText_->setHidden(true);
        if (row) {
            face = meText(row->faceUrl);
            nickName = meText(row->nickName);
            signText_->setText(meText(row->showTitle));
        }
    } else {
        auto row = std::dynamic_pointer_cast<MeYeEearnModel>(data());
        signLabel_->setHidden(true);
        signText_->setHidden(false);
        if (row) {
            face = meText(row->faceUrl);
            nickName = meText(row->nickName);
            const std::string coins = meText(row->coins);
            signText_->setText(coins.empty() ? "0星币" : segmentString(coins) + "星币");
        }
    }
    auto placeholder = ImageResource::imageForKey("portrait80");
    if (face.empty()) {
        avatar_->setImage(placeholder);
    } else {
        avatar_->setImageWithURL(face, placeholder, placeholder);
    }
    name_->setText(nickName);
    const std::string relationText = relation();
    if (relationText == "0") attent_->updateAttentBtnState(0);
    if (relationText == "1") attent_->updateAttentBtnState(1);
    if (relationText == "2") attent_->updateAttentBtnState(2);
    if (belongType_ != 0) {
        if (auto row = std::dynamic_pointer_cast<MeAttentionInModel>(data())) {
            signLabel_->loadWithModel(*row);
            signLabel_->setNeedsLayout();
            signLabel_->layoutIfNeeded();
        }
    }
    setNeedsLayout();
}

void MeAttentionCell::layoutSubviews() {
    QVMeBaseCell::layoutSubviews();
    const double width = screenWidth();
    const double height = rowHeight();
    avatar_->setFrame({18, (height - 44) / 2, 44, 44});
    const gfx::Rect face = avatar_->frame();
    const double cap = width - 18 - 44 - 10 - 18 - 70 - 10;
    meFitCapped(*name_, cap);
    name_->setFrame({face.maxX() + 10, face.minY() + 4, name_->frame().size.width, name_->frame().size.height});
    meFitCapped(*signText_, cap);
    const gfx::Size s = signText_->frame().size;
    signText_->setFrame({face.maxX() + 10, face.maxY() - 4 - s.height, s.width, s.height});
    attent_->setHidden(false);
    attent_->setFrame({width - 18 - 70, (height - 30) / 2, 70, 30});
    signLabel_->setFrame({72, face.maxY() - 3 - 15, width - 170, 15});
    signLabel_->setNeedsLayout();
    signLabel_->layoutIfNeeded();
}

void MeAttentionCell::attent() {
    auto delegate = this->delegate();
    if (!delegate) return;
    if (relation() == "0") {
        delegate->attent(*this);
    } else {
        delegate->cancelAttent(*this);
    }
}

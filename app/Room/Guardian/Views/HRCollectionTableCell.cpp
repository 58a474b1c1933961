#include "app/Room/Guardian/Views/HRCollectionTableCell.h"

#include <cmath>
#include <numbers>

#include "app/Room/Guardian/GuardianText.h"
#include "app/Room/Guardian/QVPatronusDetailObj.h"
#include "app/Room/Guardian/Views/HonorLook.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/QVWebImageView.h"
#include "app/Tools/Text/QVLabel.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/String.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ControlEvents.h"

QV_REGISTER_CLASS(HRCollectionTableCell)
QV_REGISTER_CLASS(HRPatronusCollectionCell)

namespace {

constexpr double kDisc = 55;

bool zeroPadding(const gfx::EdgeInsets& insets) {
    return insets.top == 0 && insets.left == 0 && insets.bottom == 0 && insets.right == 0;
}

} // namespace

// ---- the rob button

HRRobPatronusView::HRRobPatronusView() : ui::View(gfx::Rect{}) {}

gfx::EdgeInsets HRRobPatronusView::padding() {
    if (zeroPadding(padding_)) padding_ = {20, 0, 20, 28};
    return padding_;
}

const std::shared_ptr<ui::Button>& HRRobPatronusView::robButton() {
    if (!robButton_) {
        robButton_ = ui::Button::create(ui::ButtonType::Custom, {0, 0, kDisc, kDisc});
        robButton_->setCornerRadius(kDisc / 2);
        robButton_->setClipsToBounds(true);
        robButton_->setBackgroundColor(QVColorFromHex(0xFFD855));
        std::weak_ptr<HRRobPatronusView> weak = std::static_pointer_cast<HRRobPatronusView>(shared_from_this());
        robButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control& control) {
            if (auto self = weak.lock()) self->robButtonClicked(static_cast<ui::Button&>(control));
        });
        addSubview(robButton_);
    }
    return robButton_;
}

const std::shared_ptr<ui::Label>& HRRobPatronusView::robLabel() {
    if (!robLabel_) {
        robLabel_ = honor_look::label(18, QVColorFromHex(0x000000), ui::TextAlignment::Center);
        robButton()->addSubview(robLabel_);
    }
    return robLabel_;
}

const std::shared_ptr<ui::Label>& HRRobPatronusView::nameLabel() {
    if (!nameLabel_) {
        nameLabel_ = honor_look::label(12, QVColorFromHex(0x9D9E9F), ui::TextAlignment::Center);
        addSubview(nameLabel_);
    }
    return nameLabel_;
}

void HRRobPatronusView::displayWithContent(const std::string& content, const std::string& innerText) {
    robButton()->setBackgroundColor(QVColorFromHex(0xFFD855));
    robLabel()->setText(innerText);
    nameLabel()->setText(content);
    setNeedsLayout();
}

void HRRobPatronusView::robButtonClicked(ui::Button& button) {
    if (robButtonClickedBlock_) {
        auto block = robButtonClickedBlock_;
        block(button);
    }
}

void HRRobPatronusView::layoutSubviews() {
    const gfx::Rect area = bounds();
    const auto inset = padding();
    const double nameBottom = area.height() - inset.bottom;
    nameLabel()->setFrame({area.width() - inset.right - kDisc, nameBottom - 13, kDisc, 13});
    robButton()->setFrame({area.width() - inset.right - kDisc, nameBottom - 13 - 15 - kDisc, kDisc, kDisc});
    robLabel()->setFrame({(kDisc - 21) / 2, (kDisc - 21) / 2, 21, 21});
}

// ---- the fly-in

std::optional<ui::CollectionViewLayoutAttributes> HRCollectionAnimationFlowLayout::initialLayoutAttributesForAppearingItemAtIndexPath(
    const ui::IndexPath& path) {
    auto attributes = layoutAttributesForItemAtIndexPath(path);
    if (!attributes) return std::nullopt;
    if (animationIndex_ >= 0 && path.item() == animationIndex_) {
        attributes->transform = gfx::AffineTransform::scale(5, 5).concat(gfx::AffineTransform::rotation(std::numbers::pi));
        attributes->alpha = 0;
        animationIndex_ = -1;
    }
    return attributes;
}

// ---- the row

HRCollectionTableCell::HRCollectionTableCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : BaseTableCell(style, std::move(reuseIdentifier)) {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}

const std::shared_ptr<HRRobPatronusView>& HRCollectionTableCell::robView() {
    if (!robView_) {
        robView_ = std::make_shared<HRRobPatronusView>();
        robView_->setRobButtonClickedBlock(robViewClickBlock_);
        contentView()->addSubview(robView_);
    }
    return robView_;
}

const std::shared_ptr<HRCollectionAnimationFlowLayout>& HRCollectionTableCell::animationLayout() {
    if (!animationLayout_) {
        animationLayout_ = std::make_shared<HRCollectionAnimationFlowLayout>();
        animationLayout_->scrollDirection = ui::CollectionViewScrollDirection::Horizontal;
    }
    return animationLayout_;
}

const std::shared_ptr<ui::CollectionView>& HRCollectionTableCell::collectionView() {
    if (!collectionView_) {
        collectionView_ = ui::CollectionView::create({}, animationLayout());
        collectionView_->setBackgroundColor(gfx::Color::clearColor());
        collectionView_->setAlwaysBounceHorizontal(true);
        collectionView_->setShowsHorizontalScrollIndicator(false);
        contentView()->addSubview(collectionView_);
    }
    return collectionView_;
}

void HRCollectionTableCell::setRobViewClickBlock(HRRobPatronusView::ClickedBlock block) {
    robViewClickBlock_ = std::move(block);
    robView()->setRobButtonClickedBlock(robViewClickBlock_);
}

void HRCollectionTableCell::layoutSubviews() {
    BaseTableCell::layoutSubviews();
    const gfx::Rect content = contentView()->bounds();
    const double robWidth = kDisc + robView()->padding().right;
    robView()->setFrame({15, 0, robWidth, content.height()});
    const double stripLeft = 15 + robWidth;
    collectionView()->setFrame({stripLeft, 0, std::max(0.0, content.width() - stripLeft), content.height()});
}

// ---- a seat

HRPatronusCollectionCell::HRPatronusCollectionCell(const gfx::Rect& frame) : BaseCollectionCell(frame) {}

gfx::EdgeInsets HRPatronusCollectionCell::padding() {
    if (zeroPadding(padding_)) padding_ = {20, 0, 20, 0};
    return padding_;
}

const std::shared_ptr<QVWebImageView>& HRPatronusCollectionCell::avatarView() {
    if (!avatarView_) {
        avatarView_ = QVWebImageView::create({0, 0, kDisc, kDisc});
        avatarView_->setCornerRadius(kDisc / 2);
        avatarView_->setContentMode(ui::ContentMode::ScaleAspectFit);
        avatarView_->setBackgroundColor(gfx::Color::fromWhite(0.91, 0.14));
        avatarView_->setImage(ImageResource::QVImageNamed("morenFace"));
        honor_look::drawAvatarsAtViewSize(*avatarView_);
        avatarView_->setHidden(true);
        contentView()->addSubview(avatarView_);
    }
    return avatarView_;
}

const std::shared_ptr<ui::View>& HRPatronusCollectionCell::robView() {
    if (!robView_) {
        robView_ = std::make_shared<ui::View>(gfx::Rect{0, 0, kDisc, kDisc});
        robView_->setCornerRadius(kDisc / 2);
        robView_->setClipsToBounds(true);
        robView_->setBackgroundColor(QVColorFromHex(0xFFD855));
        robView_->setHidden(true);
        contentView()->addSubview(robView_);
    }
    return robView_;
}

const std::shared_ptr<QVLabel>& HRPatronusCollectionCell::nameLabel() {
    if (!nameLabel_) {
        nameLabel_ = QVLabel::create();
        nameLabel_->setFont(typeset::Font::systemFont(12));
        nameLabel_->setTextColor(QVColorFromHex(0x424448));
        nameLabel_->setTextAlignment(1);
        contentView()->addSubview(nameLabel_);
    }
    return nameLabel_;
}

const std::shared_ptr<ui::Label>& HRPatronusCollectionCell::robLabel() {
    if (!robLabel_) {
        robLabel_ = honor_look::label(18, QVColorFromHex(0x000000), ui::TextAlignment::Center);
        robLabel_->setText(guardianText("抢"));
        robView()->addSubview(robLabel_);
    }
    return robLabel_;
}

const std::shared_ptr<ui::View>& HRPatronusCollectionCell::patronusTypeView() {
    if (!patronusTypeView_) {
        patronusTypeView_ = std::make_shared<ui::View>(gfx::Rect{0, 0, 14, 14});
        patronusTypeView_->setCornerRadius(7);
        patronusTypeView_->setBorderWidth(1);
        patronusTypeView_->setBorderColor(gfx::Color::whiteColor());
        patronusTypeView_->setBackgroundColor(QVColorFromHex(0xFD766C));
        contentView()->addSubview(patronusTypeView_);
    }
    return patronusTypeView_;
}

const std::shared_ptr<ui::Label>& HRPatronusCollectionCell::patronusTypeLabel() {
    if (!patronusTypeLabel_) {
        patronusTypeLabel_ = honor_look::label(9, gfx::Color::whiteColor(), ui::TextAlignment::Center);
        patronusTypeLabel_->setFrame({1, 1, 12, 12});
        patronusTypeView()->addSubview(patronusTypeLabel_);
    }
    return patronusTypeLabel_;
}

void HRPatronusCollectionCell::displayCellWithModel(const std::shared_ptr<QVPatronusDetailObj>& model) {
    if (!model) return;
    patronusTypeView()->setHidden(false);
    patronusTypeLabel()->setHidden(false);
    patronusTypeView()->setBackgroundColor(QVColorFromHex(model->isSuper ? 0xFD766C : 0xFFA000));
    patronusTypeLabel()->setText(guardianText(model->isSuper ? "年" : "月"));
    std::weak_ptr<HRPatronusCollectionCell> weak = std::static_pointer_cast<HRPatronusCollectionCell>(shared_from_this());
    avatarView()->loadCompletedAction = [weak](QVWebImageView&, std::int64_t, bool) {
        // The badge stays above the picture.
        if (auto self = weak.lock()) self->contentView()->sendSubviewToBack(self->avatarView());
    };
    avatarView()->setImageWithURL(model->faceUrl ? model->faceUrl->utf8() : std::string(),
                                  ImageResource::QVImageNamed("morenFace"), ImageResource::QVImageNamed("morenFace"));
    const double alpha = model->isOnline ? 1 : 0.6;
    avatarView()->setAlpha(alpha);
    patronusTypeView()->setAlpha(alpha);
    patronusTypeLabel()->setAlpha(alpha);
    nameLabel()->setTextColor(QVColorFromHex(model->isOnline ? 0x2D2D2D : 0x828282));
    nameLabel()->setText(model->nickName ? model->nickName->utf8() : std::string());
    setupCellStatusWithType(kGuardian);
}

void HRPatronusCollectionCell::displayCellWithTipContent(const std::string& content, std::int64_t type) {
    patronusTypeView()->setHidden(true);
    patronusTypeLabel()->setHidden(true);
    nameLabel()->setTextColor(QVColorFromHex(0x9D9E9F));
    nameLabel()->setText(content);
    avatarView()->loadCompletedAction = nullptr;
    avatarView()->setImageWithURL("", nullptr, nullptr);
    avatarView()->setImage(nullptr);
    avatarView()->setAlpha(1);
    patronusTypeView()->setAlpha(1);
    patronusTypeLabel()->setAlpha(1);
    setupCellStatusWithType(type);
    contentView()->sendSubviewToBack(robView());
    if (type == kVacant) avatarView()->setImage(ImageResource::QVImageNamed("xuweiyidai"));
}

void HRPatronusCollectionCell::setupCellStatusWithType(std::int64_t type) {
    cellType_ = type;
    switch (type) {
    case kVacant:
    case kGuardian:
        robView()->setHidden(true);
        robLabel()->setHidden(true);
        avatarView()->setHidden(false);
        avatarView()->setBackgroundColor(gfx::Color::clearColor());
        break;
    case kRob:
        robView()->setHidden(false);
        robLabel()->setHidden(false);
        robView()->setBackgroundColor(QVColorFromHex(0xFFD855));
        avatarView()->setHidden(true);
        break;
    default:
        break;
    }
    setNeedsLayout();
}

void HRPatronusCollectionCell::playBangAnimion() {
    setAlpha(0);
    setTransform(gfx::AffineTransform::scale(5, 5));
    std::weak_ptr<HRPatronusCollectionCell> weak = std::static_pointer_cast<HRPatronusCollectionCell>(shared_from_this());
    ui::View::animate(7, 2, ui::AnimationOptions::CurveEaseIn | ui::AnimationOptions::AllowUserInteraction, [weak] {
        if (auto self = weak.lock()) {
            self->setAlpha(1);
            self->setTransform(gfx::AffineTransform());
        }
    });
}

void HRPatronusCollectionCell::layoutSubviews() {
    BaseCollectionCell::layoutSubviews();
    const gfx::Rect seat = contentView()->bounds();
    const auto inset = padding();
    const double nameTop = seat.height() - 20 - 13;
    nameLabel()->setFrame({0, nameTop, seat.width(), 13});
    const gfx::Rect avatar{(seat.width() - kDisc) / 2, nameTop - 15 - kDisc, kDisc, kDisc};
    avatarView()->setFrame(avatar);
    patronusTypeView()->setFrame({avatar.maxX() - 14, avatar.maxY() - 14, 14, 14});
    robView()->setFrame({inset.left, inset.top, kDisc, kDisc});
    robLabel()->setFrame({(kDisc - 21) / 2, (kDisc - 21) / 2, 21, 21});
}

#include "app/Room/Guardian/Views/HRHonorUserTableCell.h"

#include <cstdlib>

#include "app/FansGroup/QVActiveMedalImageView.h"
#include "app/FansGroup/QVCommunityMedalManager.h"
#include "app/Room/Guardian/GuardianText.h"
#include "app/Room/Guardian/HRUserInfoObject.h"
#include "app/Room/Guardian/Views/HonorLook.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/QVWebImageView.h"
#include "app/Tools/Text/QVLabel.h"
#include "app/Tools/Text/QVTextLayout.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/String.h"
#include "platform/typeset/Font.h"

QV_REGISTER_CLASS(HRHonorUserTableCell)

namespace {

constexpr double kRowAvatar = 44;
constexpr double kRowAvatarLeft = 34;

std::string honorText(const std::shared_ptr<base::String>& text) { return text ? text->utf8() : std::string(); }

std::shared_ptr<QVLabel> makeLabel(double size, const gfx::Color& color, std::int64_t alignment) {
    auto made = QVLabel::create();
    made->setFont(typeset::Font::systemFont(size));
    made->setTextColor(color);
    made->setTextAlignment(alignment);
    return made;
}

} // namespace

HRHonorUserTableCell::HRHonorUserTableCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : BaseTableCell(style, std::move(reuseIdentifier)) {
    separator_ = std::make_shared<ui::View>();
    separator_->setBackgroundColor(QVColorFromHex(0xE8E8E8));
}

gfx::Color HRHonorUserTableCell::rankColor(std::int64_t rank) {
    switch (rank) {
    case 1: return QVColorFromHex(0xFFA000);
    case 2: return QVColorFromHex(0xFFC107);
    case 3: return QVColorFromHex(0x63C473);
    default: return QVColorFromHex(0x333333);
    }
}

std::string HRHonorUserTableCell::formatCoinsWithCoins(const std::shared_ptr<base::String>& coins) {
    if (!coins || coins->utf8().empty()) return {};
    std::string rest = coins->utf8();
    long long value = std::llabs(std::atoll(rest.c_str()));
    int digits = 0;
    for (; value > 0; value /= 10) ++digits;
    std::string groups;
    // Groups of three move from the text's own end, whatever it holds.
    while (digits > 3 && rest.size() >= 3) {
        digits -= 3;
        groups = "," + rest.substr(rest.size() - 3) + groups;
        rest.erase(rest.size() - 3);
    }
    return rest + groups + guardianText("星币");
}

std::string HRHonorUserTableCell::formatActiveValueWithExp(const std::shared_ptr<base::String>& exp) {
    if (!exp) return {};
    return exp->utf8() + guardianText("活跃值");
}

gfx::EdgeInsets HRHonorUserTableCell::padding() {
    if (padding_.top == 0 && padding_.left == 0 && padding_.bottom == 0 && padding_.right == 0) padding_ = {19, 5, 19, 15};
    return padding_;
}

const std::shared_ptr<QVLabel>& HRHonorUserTableCell::rankLabel() {
    if (!rankLabel_) {
        rankLabel_ = makeLabel(18, QVColorFromHex(0x333333), 1);
        contentView()->addSubview(rankLabel_);
    }
    return rankLabel_;
}

const std::shared_ptr<QVLabel>& HRHonorUserTableCell::nameLabel() {
    if (!nameLabel_) {
        nameLabel_ = makeLabel(16, QVColorFromHex(0x424448), 0);
        contentView()->addSubview(nameLabel_);
    }
    return nameLabel_;
}

const std::shared_ptr<QVLabel>& HRHonorUserTableCell::coinLabel() {
    if (!coinLabel_) {
        coinLabel_ = makeLabel(12, QVColorFromHex(0x9D9E9F), 2);
        coinLabel_->setText(std::string("--,--,--"));
        contentView()->addSubview(coinLabel_);
    }
    return coinLabel_;
}

const std::shared_ptr<QVWebImageView>& HRHonorUserTableCell::avatarView() {
    if (!avatarView_) {
        avatarView_ = QVWebImageView::create({kRowAvatarLeft, 0, kRowAvatar, kRowAvatar});
        avatarView_->setContentMode(ui::ContentMode::ScaleAspectFit);
        honor_look::drawAvatarsAtViewSize(*avatarView_);
        contentView()->addSubview(avatarView_);
    }
    return avatarView_;
}

const std::shared_ptr<QVWebImageView>& HRHonorUserTableCell::actorLevelImgView() {
    if (!actorLevelImgView_) {
        actorLevelImgView_ = QVWebImageView::create({0, 0, 15, 15});
        actorLevelImgView_->setContentMode(ui::ContentMode::ScaleAspectFill);
        actorLevelImgView_->setHidden(true);
        contentView()->addSubview(actorLevelImgView_);
    }
    return actorLevelImgView_;
}

const std::shared_ptr<QVActiveMedalImageView>& HRHonorUserTableCell::activeMedalImgView() {
    if (!activeMedalImgView_) {
        activeMedalImgView_ = QVActiveMedalImageView::medalImageViewWithOrigin({0, 0});
        activeMedalImgView_->setHidden(true);
        contentView()->addSubview(activeMedalImgView_);
    }
    return activeMedalImgView_;
}

void HRHonorUserTableCell::setNameAlign(std::int64_t align) {
    if (align == nameAlign_) return;
    nameAlign_ = align;
    setNeedsLayout();
}

void HRHonorUserTableCell::displayCellWithHonorUserInfo(const std::shared_ptr<HRUserInfoObject>& info,
                                                        std::int64_t index, std::int64_t expType) {
    expType_ = expType;
    actorLevelImgView()->setHidden(true);
    activeMedalImgView()->setHidden(true);
    if (expType == kCoins || expType == kActive) displayCellWithHonorUserInfo(info);
    else if (expType == kVacant) displayEmptyCell();
    rankLabel()->setText(std::to_string(index));
    rankLabel()->setTextColor(rankColor(index));
    // The value label takes its text's width, so a longer value narrows the name.
    auto measured = QVTextLayout::layoutWithContainerSize({1e9, 1e9}, coinLabel()->textLayout()->text());
    coinWidth_ = (measured ? measured->textBoundingRect().width() : 0) + 5;
    setNeedsLayout();
}

void HRHonorUserTableCell::displayCellWithHonorUserInfo(const std::shared_ptr<HRUserInfoObject>& info) {
    if (!info) return;
    avatarView()->setImage(nullptr);
    avatarView()->setImageWithURL(honorText(info->faceUrl), ImageResource::QVImageNamed("morenFace"),
                                  ImageResource::QVImageNamed("morenFace"));
    nameLabel()->setText(honorText(info->nickName));
    if (expType_ == kCoins) {
        coinLabel()->setText(formatCoinsWithCoins(info->coins));
        auto url = QVCommunityMedalManager::getMedalImageURLWithMedalID(info->medal);
        if (url) actorLevelImgView()->setImageWithURL(url->utf8());
        else actorLevelImgView()->setImageWithURL("", nullptr, nullptr);
        actorLevelImgView()->setHidden(nameAlign_ == 1);
    } else if (expType_ == kActive) {
        coinLabel()->setText(formatActiveValueWithExp(info->coins));
        if (std::atoll(honorText(info->medal).c_str()) != 0) {
            auto url = QVCommunityMedalManager::getMedalImageUrl(info->medal);
            activeMedalImgView()->setMedalName(honorText(info->activeStage),
                                               url ? std::optional<std::string>(url->utf8()) : std::nullopt);
            activeMedalImgView()->setHidden(nameAlign_ == 1);
        }
    }
    updateMetalImagesConstraints();
}

void HRHonorUserTableCell::displayEmptyCell() {
    nameAlign_ = 1;
    nameLabel()->setText(guardianText("虚位以待"));
    avatarView()->setImageWithURL("", nullptr, nullptr);
    avatarView()->setImage(ImageResource::QVImageNamed("morenFace"));
    coinLabel()->setText(std::string("--,--,--"));
    actorLevelImgView()->setHidden(true);
    activeMedalImgView()->setHidden(true);
    setNeedsLayout();
}

void HRHonorUserTableCell::updateMetalImagesConstraints() {
    medalsPlaced_ = true;
    setNeedsLayout();
    layoutIfNeeded();
}

void HRHonorUserTableCell::layoutSubviews() {
    BaseTableCell::layoutSubviews();
    const gfx::Rect row = contentView()->bounds();
    const auto inset = padding();
    const gfx::Rect avatar{kRowAvatarLeft, (row.height() - kRowAvatar) / 2, kRowAvatar, kRowAvatar};
    avatarView()->setFrame(avatar);
    avatarView()->setCornerRadius(kRowAvatar / 2);
    rankLabel()->setFrame({inset.left, inset.top, avatar.minX() - 5 - inset.left, row.height() - inset.top - inset.bottom});
    coinLabel()->setFrame({row.width() - inset.right - coinWidth_, inset.top, coinWidth_,
                           row.height() - inset.top - inset.bottom});
    const double nameLeft = avatar.maxX() + 10;
    const double nameTop = nameAlign_ == 1 ? avatar.midY() - 10 : avatar.minY();
    nameLabel()->setFrame({nameLeft, nameTop, std::max(0.0, coinLabel()->frame().minX() - 5 - nameLeft), 20});
    const gfx::Rect medal = medalsPlaced_ ? gfx::Rect{nameLeft, nameTop + 20 + 6, 20, 15} : gfx::Rect{nameLeft, nameTop + 26, 15, 15};
    actorLevelImgView()->setFrame(medal);
    activeMedalImgView()->setFrame({medal.minX(), medal.minY(), activeMedalImgView()->frame().width(),
                                    activeMedalImgView()->frame().height()});
    separator_->setFrame({0, bounds().height() - 1, bounds().width(), 1});
    addSubview(separator_);
}

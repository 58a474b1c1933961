#include "app/Room/Audience/QVAudienceUcShowCell.h"

#include <algorithm>

#include "app/LiveHouse/Managers/LiveHouseUserManager.h"
#include "app/Room/Audience/OnlineUserObject.h"
#include "app/Room/Guardian/QVPatronusDetailObj.h"
#include "app/Room/Level/LevelImageManager.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/Models/RoomUserObject.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/QVWebImageView.h"
#include "app/Tools/ToolsHelper.h"
#include "app/Tools/UserHomeTownObject.h"
#include "platform/base/Array.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/String.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/EditMenu.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LongPressGestureRecognizer.h"

QV_REGISTER_CLASS(QVAudienceUcShowCell)
QV_REGISTER_CLASS(QVAudienceTitleCell)
QV_REGISTER_CLASS(QVAudienceNullCell)

QV_AUDIENCE_CELL(QVAudienceTitleCell, 2);
QV_AUDIENCE_CELL(QVAudienceUcShowCell, 3);
QV_AUDIENCE_CELL(QVAudienceNullCell, 5);

namespace {

constexpr std::string_view kUcAdminAction = "doAdmin:";

std::string ucText(const std::shared_ptr<base::String>& text) { return text ? text->utf8() : std::string(); }

std::shared_ptr<const typeset::Font> ucRowFont() { return typeset::Font::create("Helvetica", 13); }

// Width of an image shown 15 points high.
double ucBadgeWidth(const std::shared_ptr<gfx::Image>& image) {
    if (!image || image->size().height <= 0) return 0;
    return image->size().width * 15 / image->size().height;
}

} // namespace

void QVAudienceUcShowCellView::draw(gfx::Context& context, const gfx::Rect& /*rect*/) {
    const gfx::Rect b = bounds();
    context.setFillColor(gfx::Color::whiteColor());
    context.fillRect(b);
    context.setStrokeColor(gfx::Color::fromRgb(0xD1D3D4));
    context.setLineWidth(1);
    context.strokeLine({5, b.height()}, {b.width(), b.height()});
}

bool QVAudienceUcShowCellView::canPerformMenuAction(std::string_view action) const {
    auto row = cell.lock();
    return row && action == kUcAdminAction && row->canDoAdmin();
}

void QVAudienceUcShowCellView::performMenuAction(std::string_view action) {
    if (auto row = cell.lock(); row && action == kUcAdminAction) row->doAdmin();
}

QVAudienceUcShowCell::QVAudienceUcShowCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : QVBaseAudienceCell(style, std::move(reuseIdentifier)) {
    rowView_ = std::make_shared<QVAudienceUcShowCellView>();
    contentView()->addSubview(rowView_);
    userGenderImgView_ = std::make_shared<ui::ImageView>();
    actorLevelImgView_ = std::make_shared<ui::ImageView>();
    userLevelImgView_ = std::make_shared<ui::ImageView>();
    userYingImgView_ = std::make_shared<ui::ImageView>();
    userAvatarImgView_ = QVWebImageView::create();
    userAvatarImgView_->setCornerRadius(15);
    userAvatarImgView_->setClipsToBounds(true);
    userAvatarImgView_->setBackgroundColor(gfx::Color::fromRgb(0xF1F1F1));
    userAvatarImgView_->setUserInteractionEnabled(true);
    userNameLbl_ = std::make_shared<ui::Label>();
    userNameLbl_->setFont(ucRowFont());
    userNameLbl_->setTextColor(gfx::Color::fromRgb(0x414141));
    userNameLbl_->setBackgroundColor(gfx::Color::clearColor());
    userLocationLbl_ = std::make_shared<ui::Label>();
    userLocationLbl_->setFont(ucRowFont());
    userLocationLbl_->setTextColor(gfx::Color::fromRgb(0x828282));
    for (const std::shared_ptr<ui::View>& view :
         {std::static_pointer_cast<ui::View>(userGenderImgView_), std::static_pointer_cast<ui::View>(actorLevelImgView_),
          std::static_pointer_cast<ui::View>(userLevelImgView_), std::static_pointer_cast<ui::View>(userYingImgView_),
          std::static_pointer_cast<ui::View>(userAvatarImgView_), std::static_pointer_cast<ui::View>(userNameLbl_),
          std::static_pointer_cast<ui::View>(userLocationLbl_)})
        rowView_->addSubview(view);
}

void QVAudienceUcShowCell::didCreate() {
    auto self = std::static_pointer_cast<QVAudienceUcShowCell>(sharedView());
    rowView_->cell = self;
    auto press = std::make_shared<ui::LongPressGestureRecognizer>();
    std::weak_ptr<QVAudienceUcShowCell> weak = self;
    press->addHandler([weak](ui::GestureRecognizer& recognizer) {
        auto cell = weak.lock();
        auto* longPress = dynamic_cast<ui::LongPressGestureRecognizer*>(&recognizer);
        if (cell && longPress) cell->handleLongPress(*longPress);
    });
    addGestureRecognizer(press);
}

void QVAudienceUcShowCell::setModels(base::ObjectPtr models) {
    QVBaseAudienceCell::setModels(models);
    auto user = base::as<OnlineUserObject>(models);
    if (!user) return;
    onlineUserObject = user;
    uid = ucText(user->userId);
    userNameLbl_->setText(ucText(user->userName));
    roomId = liveHouseObject ? ucText(liveHouseObject->roomID()) : std::string();
    roomUserRight = liveHouseObject && liveHouseObject->userObject ? liveHouseObject->userObject->rights : 0;
    userAvatarImgView_->setImageWithURL(ucText(user->headUrl));
    userGenderImgView_->setImage(nullptr);
    userLevelImgView_->setImage(nullptr);
    actorLevelImgView_->setImage(nullptr);
    userYingImgView_->setImage(user->isYing ? ImageResource::imageForKey("icon_ying") : nullptr);
    if (user->level >= 1) userLevelImgView_->setImage(LevelImageManager::getLevelImage(user->level, 1));
    if (user->anchorLevel >= 1) actorLevelImgView_->setImage(LevelImageManager::getLevelImage(user->anchorLevel, 0));
    auto town = ToolsHelper::shareInstance().getHomwTownObjectWithCityCode(std::to_string(user->zipcode));
    userLocationLbl_->setText(town ? ucText(town->city) : std::string());
    setNeedsLayout();
}

void QVAudienceUcShowCell::layoutSubviews() {
    QVBaseAudienceCell::layoutSubviews();
    const gfx::Rect b = bounds();
    const double h = b.height();
    rowView_->setFrame(b);
    userAvatarImgView_->setFrame({5, h / 2 - 15, 30, 30});
    const gfx::Size nameSize = ToolsHelper::calculateSizeByFont(ucRowFont(), userNameLbl_->text(), 120);
    const double nameWidth = std::min(nameSize.width, 120.0);
    userNameLbl_->setFrame({userAvatarImgView_->frame().maxX() + 10, 0, nameWidth, h});
    const double nameRight = userNameLbl_->frame().maxX();
    double offset = 3;
    if (ucBadgeWidth(actorLevelImgView_->image()) > 0) {
        actorLevelImgView_->setFrame({nameRight + 3, (h - 15) / 2, ucBadgeWidth(actorLevelImgView_->image()), 15});
        offset = 28;
    }
    if (userLevelImgView_->image()) {
        userLevelImgView_->setFrame({nameRight + offset, (h - 15) / 2, ucBadgeWidth(userLevelImgView_->image()), 15});
        offset += 40;
    }
    if (userYingImgView_->image()) userYingImgView_->setFrame({nameRight + offset, (h - 14) / 2, 14, 14});
    const double cityWidth =
        ToolsHelper::calculateSize(userLocationLbl_->text(), std::max(0.0, rowView_->bounds().width() - 120), 13).width;
    userLocationLbl_->setFrame({b.width() - cityWidth - 10, 0, cityWidth, h});
}

bool QVAudienceUcShowCell::isPatronus(std::int64_t userId) const {
    if (!patronusArray) return false;
    for (const auto& entry : patronusArray->objects()) {
        auto guardian = base::as<QVPatronusDetailObj>(entry);
        if (guardian && guardian->userId && std::atoll(guardian->userId->utf8().c_str()) == userId) return true;
    }
    return false;
}

bool QVAudienceUcShowCell::canDoAdmin() const {
    return !uid.empty() && !userNameLbl_->text().empty() && !roomId.empty() && roomUserRight != 0;
}

void QVAudienceUcShowCell::handleLongPress(ui::LongPressGestureRecognizer& recognizer) {
    if (recognizer.state() != ui::GestureRecognizerState::Began) return;
    rowView_->becomeFirstResponder();
    auto& menu = ui::EditMenu::shared();
    menu.setMenuItems({{"管理", std::string(kUcAdminAction)}});
    menu.setTargetRect(rowView_->frame(), rowView_->superview());
    menu.setMenuVisible(true, true);
}

void QVAudienceUcShowCell::doAdmin() {
    LiveHouseUserManager::showMenuWithUser(uid, userNameLbl_->text(), roomId, roomUserRight);
}

// ---- Title row

QVAudienceTitleCell::QVAudienceTitleCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : QVBaseAudienceCell(style, std::move(reuseIdentifier)) {
    contentView()->setBackgroundColor(gfx::Color::whiteColor());
    leftImageView_ = std::make_shared<ui::View>();
    leftImageView_->setBackgroundColor(gfx::Color::fromRgb(0x0BABD1));
    headerTitleLabel_ = std::make_shared<ui::Label>();
    headerTitleLabel_->setFont(typeset::Font::systemFont(16));
    headerTitleLabel_->setTextColor(gfx::Color::blackColor());
    headerTitleLabel_->setText("在线用户");
    headerOnlineNumLabel_ = std::make_shared<ui::Label>();
    headerOnlineNumLabel_->setFont(typeset::Font::systemFont(12));
    headerOnlineNumLabel_->setTextColor(gfx::Color::lightGrayColor());
    btnYing_ = ui::Button::create(ui::ButtonType::Custom);
    btnYing_->setImage(ImageResource::imageForKey("btn_ying"));
    for (const std::shared_ptr<ui::View>& view :
         {leftImageView_, std::static_pointer_cast<ui::View>(headerTitleLabel_),
          std::static_pointer_cast<ui::View>(headerOnlineNumLabel_), std::static_pointer_cast<ui::View>(btnYing_)})
        contentView()->addSubview(view);
}

void QVAudienceTitleCell::didCreate() {
    std::weak_ptr<QVAudienceTitleCell> weak = std::static_pointer_cast<QVAudienceTitleCell>(sharedView());
    btnYing_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        auto cell = weak.lock();
        if (!cell) return;
        if (auto d = cell->delegate.lock()) d->tapYingButton();
    });
}

void QVAudienceTitleCell::setOnlineNum(std::int64_t number) {
    headerOnlineNumLabel_->setText("(" + std::to_string(number) + ")");
    headerOnlineNumLabel_->setFrame({});
    headerOnlineNumLabel_->sizeToFit();
}

void QVAudienceTitleCell::layoutSubviews() {
    QVBaseAudienceCell::layoutSubviews();
    const gfx::Rect content = contentView()->bounds();
    headerTitleLabel_->setFrame({});
    headerTitleLabel_->sizeToFit();
    gfx::Rect title = headerTitleLabel_->frame();
    title = {10, (content.height() - title.height()) / 2, title.width(), title.height()};
    headerTitleLabel_->setFrame(title);
    leftImageView_->setFrame({0, title.minY() - 1, 5, title.height() + 2});
    headerOnlineNumLabel_->setText("(" + std::to_string(liveHouseObject ? liveHouseObject->onlineNum : 0) + ")");
    headerOnlineNumLabel_->setFrame({});
    headerOnlineNumLabel_->sizeToFit();
    const gfx::Size count = headerOnlineNumLabel_->frame().size;
    headerOnlineNumLabel_->setFrame({title.maxX() + 2, title.maxY() - count.height, count.width, count.height});
    btnYing_->setFrame({content.width() - 98 - 15, content.height() / 2 - 12, 98, 25});
}

// ---- Empty row

QVAudienceNullCell::QVAudienceNullCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : QVBaseAudienceCell(style, std::move(reuseIdentifier)) {
    contentView()->setBackgroundColor(gfx::Color::whiteColor());
    nullImageView_ = std::make_shared<ui::ImageView>();
    nullImageView_->setImage(ImageResource::imageForKey("xingxiang"));
    nullLabel_ = std::make_shared<ui::Label>();
    nullLabel_->setFont(typeset::Font::systemFont(14));
    nullLabel_->setTextColor(gfx::Color::blackColor());
    nullLabel_->setText("暂无观众详情");
    contentView()->addSubview(nullImageView_);
    contentView()->addSubview(nullLabel_);
}

void QVAudienceNullCell::layoutSubviews() {
    QVBaseAudienceCell::layoutSubviews();
    const gfx::Rect content = contentView()->bounds();
    const gfx::Size image = nullImageView_->image() ? nullImageView_->image()->size() : gfx::Size{};
    const double top = bounds().height() / 2 - (image.height + 26 + 35) / 2;
    nullImageView_->setFrame({(content.width() - image.width) / 2, top, image.width, image.height});
    nullLabel_->setFrame({});
    nullLabel_->sizeToFit();
    const gfx::Size label = nullLabel_->frame().size;
    nullLabel_->setFrame({(content.width() - label.width) / 2, nullImageView_->frame().maxY() + 12, label.width,
                          label.height});
}

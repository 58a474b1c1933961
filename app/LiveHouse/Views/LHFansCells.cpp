#include "app/LiveHouse/Views/LHFansCells.h"

#include "app/FansGroup/QVActiveMedalImageView.h"
#include "app/LiveHouse/Managers/LiveHouseUserManager.h"
#include "app/LiveHouse/Views/AnchorPanelLook.h"
#include "app/LiveHouse/Views/LiveHouseGiftBoardView.h"
#include "app/Room/Views/UserHeadImageView.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/ControlQVAdd.h"
#include "app/Tools/Category/GestureRecognizerQVAdd.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "app/Tools/QVWebImageView.h"
#include "app/Tools/ToolsHelper.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Path.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/EditMenu.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LongPressGestureRecognizer.h"

namespace {

std::shared_ptr<ui::Label> helveticaLabel(double size, std::uint32_t color) {
    auto label = ui::Label::create();
    label->setBackgroundColor(gfx::Color::clearColor());
    label->setFont(typeset::Font::create("Helvetica", size));
    label->setTextColor(QVColorFromHex(color));
    label->setTextAlignment(ui::TextAlignment::Left);
    label->setLineBreakMode(typeset::LineBreakMode::WordWrap);
    return label;
}

LHFanTableViewCell::AdminHandler& adminHandler() {
    static LHFanTableViewCell::AdminHandler handler = [](const std::string& uid, const std::string& name,
                                                          const std::string& roomId, std::uint64_t rights) {
        LiveHouseUserManager::showMenuWithUser(uid, name, roomId, rights);
    };
    return handler;
}

} // namespace

void LHFanTableViewCelllView::draw(gfx::Context& context, const gfx::Rect&) {
    const auto size = bounds().size;
    context.setFillColor(gfx::Color::whiteColor());
    context.fillPath(gfx::Path::withRect({0, 0, size.width, size.height}));
    gfx::Path line;
    line.moveTo({5, size.height - 0.5});
    line.lineTo({size.width, size.height - 0.5});
    context.setStrokeColor(QVColorFromHex(0xd1d3d4));
    context.setLineWidth(1);
    context.strokePath(line);
}

void LHRankingListCellView::draw(gfx::Context& context, const gfx::Rect&) {
    const auto size = bounds().size;
    context.setFillColor(gfx::Color::whiteColor());
    context.fillPath(gfx::Path::withRect({0, 0, size.width, size.height}));
    context.setFillColor(QVColorFromHex(0xededed));
    context.fillPath(gfx::Path::withRect({0, 0, size.width, 6}));
    context.fillPath(gfx::Path::withRect({0, size.height - 6, size.width, 6}));
}

// ---- the user row

LHFanTableViewCell::LHFanTableViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {}

void LHFanTableViewCell::setAdminHandler(AdminHandler handler) { adminHandler() = std::move(handler); }

void LHFanTableViewCell::build() {
    background_ = std::make_shared<LHFanTableViewCelllView>(bounds());
    addSubview(background_);
    const auto image = [this] {
        auto view = ui::ImageView::create();
        background_->addSubview(view);
        return view;
    };
    userGenderImgView_ = image();
    userYingImgView_ = image();
    userHonorImgView_ = image();
    actorLevelImgView_ = image();
    userLevelImgView_ = image();
    goldMedalImageView_ = QVWebImageView::create();
    goldMedalImageView_->setHidden(true);
    background_->addSubview(goldMedalImageView_);
    activeMedalImageView_ = QVActiveMedalImageView::medalImageViewWithOrigin({0, 0});
    activeMedalImageView_->setHidden(true);
    background_->addSubview(activeMedalImageView_);
    userAvatarImgView_ = UserHeadImageView::create({5, 4, 42, 42});
    userAvatarImgView_->setUserInteractionEnabled(true);
    background_->addSubview(userAvatarImgView_);
    userNameLbl_ = helveticaLabel(13, 0x414141);
    background_->addSubview(userNameLbl_);
    userLocationLbl_ = helveticaLabel(13, 0x828282);
    background_->addSubview(userLocationLbl_);
    std::weak_ptr<LHFanTableViewCell> weak = std::static_pointer_cast<LHFanTableViewCell>(sharedView());
    addGestureRecognizer(initWithActionBlock<ui::LongPressGestureRecognizer>([weak](const base::ObjectPtr& sender) {
        auto self = weak.lock();
        auto recognizer = std::dynamic_pointer_cast<ui::GestureRecognizer>(sender);
        if (self && recognizer && recognizer->state() == ui::GestureRecognizerState::Began) self->handleLongPress();
    }));
}

bool LHFanTableViewCell::showsBadges() const {
    return userLevelImgView_->image() || actorLevelImgView_->image() || userHonorImgView_->image() ||
           userYingImgView_->image() || !activeMedalImageView_->hidden() || !goldMedalImageView_->hidden();
}

void LHFanTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const auto b = bounds();
    if (background_->frame() != b) background_->setFrame(b);
    userAvatarImgView_->setFrame({5, b.size.height / 2 - 21, 42, 42});
    const bool badges = showsBadges();
    userNameLbl_->setFrame({width(*userAvatarImgView_) + 10, badges ? 10.0 : 0.0, contentView()->bounds().size.width, b.size.height});
    double x = 51;
    const auto place = [&x](ui::View& view, bool shown, double w, double h, double advance) {
        if (!shown) return;
        view.setFrame({x, 6, w, h});
        x += advance;
    };
    place(*actorLevelImgView_, static_cast<bool>(actorLevelImgView_->image()), 22, 15, 25);
    place(*userLevelImgView_, static_cast<bool>(userLevelImgView_->image()), 36, 15, 40);
    place(*goldMedalImageView_, !goldMedalImageView_->hidden(), 18, 15, 22);
    place(*activeMedalImageView_, !activeMedalImageView_->hidden(), 36, 15, 40);
    place(*userYingImgView_, static_cast<bool>(userYingImgView_->image()), 14, 14, 18);
    place(*userHonorImgView_, static_cast<bool>(userHonorImgView_->image()), 14, 15, 0);
    const double locationWidth = ToolsHelper::calculateSize(userLocationLbl_->text(), b.size.width - 120, 13).width;
    userLocationLbl_->setFrame({b.size.width - locationWidth - 10, 0, locationWidth, b.size.height});
}

void LHFanTableViewCell::handleLongPress() {
    becomeFirstResponder();
    auto& menu = ui::EditMenu::shared();
    menu.setMenuItems({{"管理", kAdminAction}});
    menu.setTargetRect(background_->frame(), std::static_pointer_cast<ui::View>(sharedView()));
    menu.setMenuVisible(true, true);
}

// Only a viewer with rights, over a named user in a room, is offered "管理";
// the room's routes check the rights again.
bool LHFanTableViewCell::canPerformMenuAction(std::string_view action) const {
    return action == kAdminAction && !uid.empty() && !userNameLbl_->text().empty() && !roomId.empty() && roomUserRight != 0;
}

void LHFanTableViewCell::performMenuAction(std::string_view action) {
    if (!canPerformMenuAction(action)) return;
    if (adminHandler()) adminHandler()(uid, userNameLbl_->text(), roomId, roomUserRight);
}

// ---- the header row

LHFansListLabelTableViewCell::LHFansListLabelTableViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {}

void LHFansListLabelTableViewCell::build() {
    setBackgroundColor(gfx::Color::clearColor());
    background_ = std::make_shared<LHFansListLabelTableViewCellView>(bounds());
    addSubview(background_);
    label_ = helveticaLabel(15, 0x414141);
    label_->setText("在线用户列表");
    background_->addSubview(label_);
    icon_ = ui::ImageView::create(anchor_look::skin("icon_onlineusers"));
    background_->addSubview(icon_);
    btnYing_ = ui::Button::create(ui::ButtonType::Custom);
    btnYing_->setImage(anchor_look::skin("btn_ying"));
    std::weak_ptr<LHFansListLabelTableViewCell> weak = std::static_pointer_cast<LHFansListLabelTableViewCell>(sharedView());
    addBlockForControlEvents(*btnYing_, ui::ControlEvent::TouchUpInside, [weak](const base::ObjectPtr&) {
        if (auto self = weak.lock()) self->yingButtonClick();
    });
    background_->addSubview(btnYing_);
}

void LHFansListLabelTableViewCell::setYingIsOn(bool on) { btnYing_->setImage(anchor_look::skin(on ? "btn_ying_on" : "btn_ying")); }

void LHFansListLabelTableViewCell::hidenYing(bool hidden) { btnYing_->setHidden(hidden); }

void LHFansListLabelTableViewCell::yingButtonClick() {
    if (auto target = delegate.lock()) target->tapYingButton();
}

void LHFansListLabelTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const auto b = bounds();
    if (background_->frame() != b) background_->setFrame(b);
    icon_->setFrame({9, (b.size.height - 15) / 2 - 0.5, 19, 15});
    label_->setFrame({34, 0, b.size.width - 60, b.size.height});
    btnYing_->setFrame({b.size.width - 113, (b.size.height - 25) / 2, 98, 25});
}

// ---- the ranking row

LHFansRankingListCell::LHFansRankingListCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {}

void LHFansRankingListCell::build() {
    background_ = std::make_shared<LHRankingListCellView>(bounds());
    addSubview(background_);
    board_ = LiveHouseGiftBoardView::create();
    board_->setIsHotIcon(true);
    background_->addSubview(board_);
}

void LHFansRankingListCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const auto b = bounds();
    if (background_->frame() != b) background_->setFrame(b);
    const gfx::Rect frame{8, 10, b.size.width - 16, b.size.height};
    if (board_->frame() != frame) board_->setFrame(frame);
}

// ---- the loading and banner rows

LHLoadingFansTableViewCell::LHLoadingFansTableViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {}

void LHLoadingFansTableViewCell::build() {
    setBackgroundColor(gfx::Color::clearColor());
    loadingLabel_ = helveticaLabel(13, 0x636363);
    loadingLabel_->setTextAlignment(ui::TextAlignment::Center);
    loadingLabel_->setText("正在读取用户列表...");
    contentView()->addSubview(loadingLabel_);
}

void LHLoadingFansTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const auto b = contentView()->bounds();
    if (loadingLabel_->frame() != b) loadingLabel_->setFrame(b);
}

LHBannerCellTableViewCell::LHBannerCellTableViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {}

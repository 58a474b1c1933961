#include "app/LiveHouse/Views/LiveHouseActorInfoView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/LiveHouse/Views/AnchorPanelLook.h"
#include "app/LiveHouse/Views/LiveHouseAvatarHelper.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Room/Guardian/LoyalFansInfoObject.h"
#include "app/Room/Level/LevelImageManager.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/ControlQVAdd.h"
#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/Category/GestureRecognizerQVAdd.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "app/Tools/Category/LayerQVAdd.h"
#include "app/Tools/Category/QVImageContext.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "app/Tools/QVWebImageView.h"
#include "app/Tools/ToolsHelper.h"
#include "app/UserCards/LiveHouseUserCard.h"
#include "platform/base/String.h"
#include "platform/base/Timer.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Path.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/MotionManager.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {

constexpr double kHeaderSeatHeight = 72;
// Seats by index: rows 0 and 1 keep their middle free for the avatar and the card.
constexpr int kSeatColumnOfIndex[8] = {0, 3, 0, 3, 0, 1, 2, 3};
constexpr int kSeatRowOfIndex[8] = {0, 0, 1, 1, 2, 2, 2, 2};

std::shared_ptr<gfx::Image> dashedBorder(gfx::Size size) {
    QVImageContext canvas(size, false, 0);
    auto& context = canvas.context();
    context.setStrokeColor(QVColorFromHex(0xDFDFDF));
    context.setLineWidth(3);
    // Dashes of 5 on, 4 off along the rectangle, the pattern running on round the corners.
    const gfx::Point corners[5] = {{0, 0}, {size.width, 0}, {size.width, size.height}, {0, size.height}, {0, 0}};
    gfx::Path dashes;
    double phase = 0;
    for (int edge = 0; edge < 4; ++edge) {
        const auto a = corners[edge], b = corners[edge + 1];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        for (double at = 0; at < length;) {
            const double inPattern = std::fmod(phase + at, 9);
            const double step = inPattern < 5 ? 5 - inPattern : 9 - inPattern;
            const double end = std::min(length, at + step);
            if (inPattern < 5) {
                dashes.moveTo({a.x + (b.x - a.x) * at / length, a.y + (b.y - a.y) * at / length});
                dashes.lineTo({a.x + (b.x - a.x) * end / length, a.y + (b.y - a.y) * end / length});
            }
            at = end;
        }
        phase += length;
    }
    context.strokePath(dashes);
    return canvas.image();
}

} // namespace

std::shared_ptr<LiveHouseActorInfoView> LiveHouseActorInfoView::create() {
    auto header = std::make_shared<LiveHouseActorInfoView>();
    header->build();
    return header;
}

LiveHouseActorInfoView::LiveHouseActorInfoView() : ui::View({0, 0, DeviceQVAdd::screenSize().width, 328}) {}

LiveHouseActorInfoView::~LiveHouseActorInfoView() {
    if (flipTimer_) flipTimer_->invalidate();
}

void LiveHouseActorInfoView::build() {
    const double W = bounds().size.width;
    const double rootWidth = std::floor(W - 64);
    rootView_ = ui::View::create({(W - rootWidth) / 2, 0, rootWidth, 317});
    addSubview(rootView_);

    ringView_ = ui::ImageView::create();
    ringView_->setFrame({(rootWidth - 65) / 2, 8, 65, 65});
    ringView_->setContentMode(ui::ContentMode::Center);
    ringView_->setClipsToBounds(false);
    rootView_->addSubview(ringView_);
    actorAvatarView_ = QVWebImageView::create({0, 0, 62, 62});
    actorAvatarView_->setCenter(ringView_->center());
    actorAvatarView_->setBackgroundColor(gfx::Color::fromWhite(0.504, 0.23));
    actorAvatarView_->setCornerRadius(31);
    actorAvatarView_->setClipsToBounds(true);
    rootView_->addSubview(actorAvatarView_);

    cardView_ = ui::View::create({(rootWidth - 103) / 2, bottom(*ringView_) + 14, 103, 82});
    cardView_->setBackgroundColor(gfx::Color::whiteColor());
    auto border = ui::ImageView::create(dashedBorder({103, 82}));
    border->setFrame({0, 0, 103, 82});
    cardView_->addSubview(border);
    frontView_ = ui::View::create({0, 0, 103, 82});
    backView_ = ui::View::create({0, 0, 103, 82});
    actorLevelView_ = ui::ImageView::create();
    actorLevelView_->setFrame({29, 11, 18, 15});
    actorLevelView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    frontView_->addSubview(actorLevelView_);
    userLevelView_ = ui::ImageView::create();
    userLevelView_->setFrame({right(*actorLevelView_) + 1, 11, 36, 15});
    userLevelView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    frontView_->addSubview(userLevelView_);
    nameLabel_ = anchor_look::label({2, 30, 99, 14}, 12, gfx::Color::blackColor(), ui::TextAlignment::Center);
    frontView_->addSubview(nameLabel_);
    info1Label_ = anchor_look::label({2, bottom(*nameLabel_) + 4, 99, 12}, 10, QVColorFromHex(0x888686), ui::TextAlignment::Center);
    frontView_->addSubview(info1Label_);
    info2Label_ = anchor_look::label({0, bottom(*info1Label_) + 3, 103, 12}, 10, QVColorFromHex(0x888686), ui::TextAlignment::Center);
    frontView_->addSubview(info2Label_);
    descLabel_ = anchor_look::label({13, 13, 103 - 26, 82 - 26}, 10, QVColorFromHex(0x888686), ui::TextAlignment::Center);
    descLabel_->setNumberOfLines(5);
    descLabel_->setLineBreakMode(typeset::LineBreakMode::WordWrap);
    backView_->addSubview(descLabel_);
    cardView_->addSubview(frontView_);
    std::weak_ptr<LiveHouseActorInfoView> weak = std::static_pointer_cast<LiveHouseActorInfoView>(sharedView());
    cardView_->addGestureRecognizer(initWithActionBlock<ui::TapGestureRecognizer>([weak](const base::ObjectPtr&) {
        if (auto self = weak.lock()) self->flip();
    }));
    rootView_->addSubview(cardView_);

    fansView_ = ui::View::create(rootView_->bounds());
    const double s = rootWidth / 4;
    for (int i = 0; i < 8; ++i) {
        auto seat = ui::View::create({kSeatColumnOfIndex[i] * s, kSeatRowOfIndex[i] * kHeaderSeatHeight, s, kHeaderSeatHeight});
        seat->setTag(i);
        auto holder = anchor_look::imageView("superfans_holder_" + std::to_string(i + 1));
        auto frame = holder->frame();
        holder->setFrame({(s - (frame.size.width - 1)) / 2, 0, frame.size.width - 1, frame.size.height - 1});
        holder->setCornerRadius(width(*holder) / 2);
        holder->setBorderWidth(1.5);
        holder->setBorderColor(QVColorFromHex(0xE0DEDE));
        holder->setClipsToBounds(true);
        holder->setContentMode(ui::ContentMode::Bottom);
        seat->addSubview(holder);
        auto placeholder = anchor_look::skin("avatar_placeholder_gray");
        auto avatar = QVWebImageView::create();
        avatar->setImage(placeholder);
        avatar->sizeToFit();
        avatar->setCornerRadius(width(*avatar) / 2);
        avatar->setClipsToBounds(true);
        avatar->setContentMode(ui::ContentMode::ScaleAspectFill);
        avatar->setCenter(holder->center());
        seat->addSubview(avatar);
        auto marker = anchor_look::imageView("marker_super_fans");
        setOrigin(*marker, {left(*holder) + 35, top(*holder) + 30});
        seat->addSubview(marker);
        auto name = anchor_look::label({0, bottom(*holder) + 4, s, 12}, 10, QVColorFromHex(0x414141), ui::TextAlignment::Center);
        seat->addSubview(name);
        std::weak_ptr<ui::View> weakSeat = seat;
        seat->addGestureRecognizer(initWithActionBlock<ui::TapGestureRecognizer>([weak, weakSeat](const base::ObjectPtr& sender) {
            auto self = weak.lock();
            auto seat = weakSeat.lock();
            auto recognizer = std::dynamic_pointer_cast<ui::GestureRecognizer>(sender);
            if (self && seat && recognizer)
                self->avatarTap(static_cast<int>(seat->tag()), recognizer->locationInView(seat.get()));
        }));
        fansView_->addSubview(seat);
        seats_.push_back(seat);
        seatHolders_.push_back(holder);
        seatAvatars_.push_back(avatar);
        seatMarkers_.push_back(marker);
        seatNames_.push_back(name);
    }
    becomeFansBtn_ = ui::Button::create(ui::ButtonType::Custom, {5, bottom(*seats_[4]) + 15, rootWidth - 10, 40});
    becomeFansBtn_->setCornerRadius(4);
    becomeFansBtn_->setClipsToBounds(true);
    becomeFansBtn_->setBackgroundColor(gfx::Color::clearColor());
    becomeFansBtn_->setBackgroundImage(ImageQVAdd::imageWithColor(anchor_look::hex("0BABD1")));
    becomeFansBtn_->setTitle(std::string("快来抢占守护位置"));
    becomeFansBtn_->titleLabel()->setFont(typeset::Font::boldSystemFont(15));
    becomeFansBtn_->setTitleColor(gfx::Color::whiteColor());
    becomeFansBtn_->setExclusiveTouch(true);
    addBlockForControlEvents(*becomeFansBtn_, ui::ControlEvent::TouchUpInside, [weak](const base::ObjectPtr&) {
        auto self = weak.lock();
        if (self && self->becomeFansTapAction) self->becomeFansTapAction();
    });
    fansView_->addSubview(becomeFansBtn_);
    rootView_->addSubview(fansView_);
    // The avatar and the card lie over the seat panel's free middle.
    rootView_->bringSubviewToFront(actorAvatarView_);
    rootView_->bringSubviewToFront(cardView_);

    setSuperfans(std::nullopt);
    motionManager_ = std::make_unique<ui::MotionManager>();
    motionManager_->startAccelerometerUpdates(0.2, [weak](const ui::Acceleration& acceleration) {
        if (auto self = weak.lock()) self->motionHandle(acceleration.x, acceleration.y);
    });
}

void LiveHouseActorInfoView::setActorGender(std::int64_t gender) {
    // Codes 0 and 1 get a ring (as unsigned: negative codes none).
    ringView_->setImage(static_cast<std::uint64_t>(gender) <= 1 ? LiveHouseAvatarHelper::imageForGender(gender, 64) : nullptr);
}

void LiveHouseActorInfoView::setActorAvatarUrl(const std::string& url) { actorAvatarView_->setImageWithURL(url); }

void LiveHouseActorInfoView::setActorLevel(std::int64_t level) {
    actorLevelView_->setImage(LevelImageManager::getLevelImage(level, 0));
    layoutLevel();
}

void LiveHouseActorInfoView::setUserLevel(std::int64_t level) {
    userLevelView_->setImage(LevelImageManager::getLevelImage(level, 1));
    layoutLevel();
}

void LiveHouseActorInfoView::setActorName(const std::string& name) { nameLabel_->setText(name); }
void LiveHouseActorInfoView::setActorInfo1(const std::string& info) { info1Label_->setText(info); }
void LiveHouseActorInfoView::setActorInfo2(const std::string& info) { info2Label_->setText(info); }
void LiveHouseActorInfoView::setActorDesc(const std::string& desc) { descLabel_->setText(desc); }

namespace {

// A badge is as wide as its picture at the badge height, so a wide level
// picture never spills over the badge beside it.
void fitLevelBadge(ui::ImageView& badge) {
    const auto image = badge.image();
    if (!image) return;
    const gfx::Size size = image->size();
    const double height = badge.frame().height();
    if (!(size.width > 0) || !(size.height > 0) || !(height > 0)) return;
    setWidth(badge, size.height > height ? size.width * height / size.height : size.width);
}

}  // namespace

void LiveHouseActorInfoView::layoutLevel() {
    const bool anchor = static_cast<bool>(actorLevelView_->image()), user = static_cast<bool>(userLevelView_->image());
    const double faceWidth = width(*frontView_);
    fitLevelBadge(*actorLevelView_);
    fitLevelBadge(*userLevelView_);
    if (anchor && user) {
        // Side by side from x 29, moved left as far as the pair needs to stay on the face.
        const double pair = width(*actorLevelView_) + 1 + width(*userLevelView_);
        setOrigin(*actorLevelView_, {std::max(0.0, std::min(29.0, (faceWidth - pair) / 2)), 11});
        setLeft(*userLevelView_, right(*actorLevelView_) + 1);
    } else if (anchor) {
        setCenterX(*actorLevelView_, faceWidth / 2);
    } else if (user) {
        setCenterX(*userLevelView_, faceWidth / 2);
    }
}

void LiveHouseActorInfoView::setSuperfans(std::optional<FansList> fans) {
    superfans_ = std::move(fans);
    const auto placeholder = anchor_look::skin("avatar_placeholder_gray");
    for (std::size_t i = 0; i < seats_.size(); ++i) {
        if (!superfans_) {
            seatAvatars_[i]->setImageWithURL(std::string(), placeholder, nullptr);
            seatAvatars_[i]->setImage(placeholder);
            seatMarkers_[i]->setHidden(true);
            seatNames_[i]->setText("-----");
            seatNames_[i]->setTextColor(QVColorFromHex(0x888686));
        } else if (i < superfans_->size() && (*superfans_)[i]) {
            const auto& fan = (*superfans_)[i];
            seatAvatars_[i]->setImageWithURL(anchor_look::text(fan->faceUrl), placeholder, nullptr);
            seatMarkers_[i]->setHidden(false);
            seatNames_[i]->setText(ToolsHelper::shortString(anchor_look::text(fan->nickName), 4));
            seatNames_[i]->setTextColor(QVColorFromHex(0x414141));
        } else {
            // The numbered holder shows through an empty seat.
            seatAvatars_[i]->setImageWithURL(std::string());
            seatAvatars_[i]->setImage(nullptr);
            seatMarkers_[i]->setHidden(true);
            seatNames_[i]->setText("虚位以待");
            seatNames_[i]->setTextColor(QVColorFromHex(0x888686));
        }
    }
    updateBtnText();
}

void LiveHouseActorInfoView::setBecomeFansBtnText(const std::string& text) { becomeFansBtn_->setTitle(text); }

void LiveHouseActorInfoView::updateBtnText() {
    auto user = QVApp::sharedApp().currentUser();
    const std::string me = user ? user->userIdText() : std::string();
    bool guardian = false;
    if (superfans_ && !me.empty())
        for (const auto& fan : *superfans_)
            if (fan && anchor_look::text(fan->userId) == me) guardian = true;
    setBecomeFansBtnText(guardian ? "延长我的守护" : "快来抢占守护位置");
}

void LiveHouseActorInfoView::startFlip() {
    stopFlip();
    std::weak_ptr<LiveHouseActorInfoView> weak = std::static_pointer_cast<LiveHouseActorInfoView>(sharedView());
    flipTimer_ = base::Timer::scheduled(base::fromSeconds(kFlipSeconds), false, [weak](base::Timer&) {
        if (auto self = weak.lock()) self->flip();
    });
}

void LiveHouseActorInfoView::stopFlip() {
    if (flipTimer_) flipTimer_->invalidate();
    flipTimer_ = nullptr;
}

bool LiveHouseActorInfoView::showsBack() const { return backView_->superview() == cardView_; }

void LiveHouseActorInfoView::flip() {
    startFlip();
    const auto options = ui::AnimationOptions::BeginFromCurrentState;
    if (showsBack())
        ui::View::transitionFromView(backView_, frontView_, kFlipDuration, options | ui::AnimationOptions::TransitionFlipFromRight);
    else
        ui::View::transitionFromView(frontView_, backView_, kFlipDuration, options | ui::AnimationOptions::TransitionFlipFromLeft);
}

void LiveHouseActorInfoView::avatarTap(int seat, gfx::Point location) {
    if (seat < 0 || seat > 7) return;
    const auto index = static_cast<std::size_t>(seat);
    if (superfans_ && !superfans_->empty() && index < superfans_->size()) {
        const auto& fan = (*superfans_)[index];
        const auto& holder = seatHolders_[index];
        const auto point = seats_[index]->convertPointToView(location, holder.get());
        if (!fan || !holder->bounds().contains(point)) return;
        auto card = LiveHouseUserCard::create();
        card->setLevel(fan->level);
        card->setNickName(anchor_look::text(fan->nickName));
        card->setFaceUrl(anchor_look::text(fan->faceUrl));
        card->setIsSuperFans(true);
        card->setTitle(anchor_look::expiryTitle(fan->endTime));
        card->popFromView(holder);
        return;
    }
    if (placeholderTapAction) placeholderTapAction();
}

double LiveHouseActorInfoView::tiltAngle(double x, double y) {
    if (std::abs(x) < 0.07 && std::abs(y) < 0.07) return 0;
    return -std::numbers::pi / 2 - std::atan2(y, x);
}

void LiveHouseActorInfoView::motionHandle(double x, double y) {
    const auto rotation = gfx::AffineTransform::rotation(tiltAngle(x, y));
    const std::size_t seated = superfans_ ? superfans_->size() : 0;
    const auto options = ui::AnimationOptions::AllowUserInteraction | ui::AnimationOptions::BeginFromCurrentState;
    for (std::size_t i = 0; i < seatAvatars_.size(); ++i) {
        auto avatar = seatAvatars_[i];
        const auto target = i < seated ? rotation : gfx::AffineTransform::identity();
        ui::View::animate(0.2, 0, options, [avatar, target] { avatar->setTransform(target); });
    }
    auto avatar = actorAvatarView_;
    ui::View::animate(0.2, 0, options, [avatar, rotation] { avatar->setTransform(rotation); });
}

void LiveHouseActorInfoView::playBaaaaaangAnimOnIndex(std::size_t index) {
    if (index > 7 || index >= seats_.size()) return;
    auto seat = seats_[index];
    seat->setAlpha(0);
    LayerQVAdd::setTransformScale(*seat, 5);
    ui::View::animate(0.3, 0, ui::AnimationOptions::CurveEaseIn | ui::AnimationOptions::AllowUserInteraction, [seat] {
        seat->setAlpha(1);
        LayerQVAdd::setTransformScale(*seat, 1);
    });
}

// The signed-in user as a guardian entry; the time left comes only from the platform's list.
std::shared_ptr<LoyalFansInfoObject> LiveHouseActorInfoView::fansObjectFromCurUser() const {
    auto user = QVApp::sharedApp().currentUser();
    if (!user || !user->isLogined()) return nullptr;
    auto fan = std::make_shared<LoyalFansInfoObject>();
    fan->userId = user->userId();
    fan->faceUrl = user->headUrl();
    fan->nickName = user->userName();
    fan->gender = user->gender();
    fan->level = user->nobleLevel();
    return fan;
}

// After a purchase the owner gives the platform's new list first; the
// arrival plays on the seat that list gives the user, if any.
void LiveHouseActorInfoView::buySuccess() {
    auto me = fansObjectFromCurUser();
    if (!me || !superfans_) return;
    const std::string id = anchor_look::text(me->userId);
    for (std::size_t i = 0; i < superfans_->size() && i < seats_.size(); ++i) {
        if ((*superfans_)[i] && anchor_look::text((*superfans_)[i]->userId) == id) {
            playBaaaaaangAnimOnIndex(i);
            break;
        }
    }
    updateBtnText();
}

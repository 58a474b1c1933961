#include "app/LiveHouse/Views/QVActorInfoPersonalDataView.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "app/FansGroup/QVCommunityMedalManager.h"
#include "app/FansGroup/QVFGEnterInfo.h"
#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/LiveHouse/Views/AnchorPanelLook.h"
#include "app/LiveHouse/Views/QVTimeHandle.h"
#include "app/LoginGuide/QVUsersLibrary.h"
#include "app/Room/Level/LevelImageManager.h"
#include "app/Room/Models/RoomAnchorObject.h"
#include "app/Room/Models/RoomInfoObject.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/Models/RoomUserObject.h"
#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/base/Array.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/typeset/LineBreakMode.h"

namespace {

constexpr double kBadgeHeight = 13;
constexpr const char* kRoomLevelChanged = "RoomAnchorLevelChangedNotification";

std::optional<std::int64_t> medalNumber(const base::ObjectPtr& entry) {
    if (auto number = std::dynamic_pointer_cast<base::Number>(entry)) return number->integerValue();
    if (auto text = std::dynamic_pointer_cast<base::String>(entry)) {
        std::int64_t value = 0;
        auto view = text->view();
        auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
        if (error == std::errc() && end != view.data()) return value;
    }
    return std::nullopt;
}

// Fits the badge to its picture and scales it to 13 high (0 x 13 without one).
void scaleBadge(ui::ImageView& badge) {
    badge.sizeToFit();
    const gfx::Size fitted = size(badge);
    const double factor = fitted.height > 0 ? kBadgeHeight / fitted.height : 1;
    setSize(badge, {fitted.width * factor, kBadgeHeight});
}

void fit(ui::View& view) { view.sizeToFit(); }

} // namespace

std::shared_ptr<QVActorInfoPersonalDataView> QVActorInfoPersonalDataView::create() {
    auto view = std::make_shared<QVActorInfoPersonalDataView>();
    view->registerNotification();
    view->createViewElements();
    return view;
}

QVActorInfoPersonalDataView::QVActorInfoPersonalDataView()
    : ui::View({0, 0, DeviceQVAdd::screenSize().width, kHeight}) {
    setBackgroundColor(gfx::Color::whiteColor());
}

QVActorInfoPersonalDataView::~QVActorInfoPersonalDataView() = default;

void QVActorInfoPersonalDataView::registerNotification() {
    auto weak = std::weak_ptr<QVActorInfoPersonalDataView>(
        std::static_pointer_cast<QVActorInfoPersonalDataView>(shared_from_this()));
    auto& center = base::NotificationCenter::defaultCenter();
    auto follow = [weak](bool followed) {
        return [weak, followed](const base::Notification& note) {
            auto self = weak.lock();
            if (self && self->isShownAnchor(note.object)) self->setIsAttention(followed);
        };
    };
    observers_.push_back(center.addObserver(std::string(kAttentionActorNotification), nullptr, follow(true)));
    observers_.push_back(center.addObserver(std::string(kCancelAttentionActorNotification), nullptr, follow(false)));
    observers_.push_back(center.addObserver(kRoomLevelChanged, nullptr, [weak](const base::Notification& note) {
        auto self = weak.lock();
        auto room = std::dynamic_pointer_cast<RoomObject>(note.object);
        if (!self || !room || !self->liveHouseObject_) return;
        auto ours = self->liveHouseObject_->roomID();
        auto theirs = room->roomID();
        if (ours && theirs && ours->view() == theirs->view()) self->setLiveHouseObject(room);
    }));
}

bool QVActorInfoPersonalDataView::isShownAnchor(const std::shared_ptr<base::Object>& object) const {
    auto id = std::dynamic_pointer_cast<base::String>(object);
    if (!id || !liveHouseObject_ || !liveHouseObject_->anchorObject || !liveHouseObject_->anchorObject->anchorID)
        return false;
    return id->view() == liveHouseObject_->anchorObject->anchorID->view();
}

void QVActorInfoPersonalDataView::createViewElements() {
    const double width = DeviceQVAdd::screenSize().width;
    faceBgView_ = ui::View::create({20, 10, 79, 79});
    faceBgView_->setBackgroundColor(gfx::Color::clearColor());
    addSubview(faceBgView_);
    faceImageView_ = QVWebImageView::create({0, 0, 79, 79});
    faceImageView_->setBackgroundColor(gfx::Color::clearColor());
    faceImageView_->setCornerRadius(79 / 2.0);
    faceImageView_->setClipsToBounds(true);
    faceBgView_->addSubview(faceImageView_);
    genderIconBgView_ = ui::View::create({59, 57, 20, 20});
    genderIconBgView_->setBackgroundColor(gfx::Color::whiteColor());
    genderIconBgView_->setCornerRadius(10);
    faceBgView_->addSubview(genderIconBgView_);
    genderIconImageView_ = ui::ImageView::create();
    genderIconImageView_->setFrame({1, 1, 18, 18});
    genderIconImageView_->setBackgroundColor(anchor_look::hex("f1f1f1"));
    genderIconImageView_->setCornerRadius(9);
    genderIconImageView_->setClipsToBounds(true);
    genderIconBgView_->addSubview(genderIconImageView_);

    titleLabel_ = anchor_look::label({}, 14, anchor_look::hex("2d2d2d"));
    addSubview(titleLabel_);
    levelImageView_ = ui::ImageView::create();
    addSubview(levelImageView_);
    anchorLevelImageView_ = ui::ImageView::create();
    addSubview(anchorLevelImageView_);
    progressBgView_ = ui::View::create();
    progressBgView_->setBackgroundColor(anchor_look::hex("f1f1f1"));
    addSubview(progressBgView_);
    progressFillView_ = ui::View::create();
    progressFillView_->setBackgroundColor(anchor_look::hex("f6bb41"));
    progressBgView_->addSubview(progressFillView_);
    upgradeDistanceLabel_ = anchor_look::label({}, 10, anchor_look::hex("b6b6b6"));
    addSubview(upgradeDistanceLabel_);
    starIconImageView_ = anchor_look::imageView("xinxingxing");
    addSubview(starIconImageView_);
    starNumLabel_ = anchor_look::label({}, 10, anchor_look::hex("b6b6b6"));
    addSubview(starNumLabel_);
    fansIconImageView_ = anchor_look::imageView("xinfensi");
    addSubview(fansIconImageView_);
    fansNumLabel_ = anchor_look::label({}, 10, anchor_look::hex("b6b6b6"));
    addSubview(fansNumLabel_);
    for (auto* slot : {&ageLabel_, &constellationLabel_, &birthdayLabel_, &cityLabel_}) {
        *slot = anchor_look::label({}, 11, anchor_look::hex("828282"));
        addSubview(*slot);
    }
    medalScrollView_ = ui::ScrollView::create();
    medalScrollView_->setUserInteractionEnabled(true);
    medalScrollView_->setAlwaysBounceHorizontal(true);
    medalScrollView_->setAlwaysBounceVertical(false);
    medalScrollView_->setShowsHorizontalScrollIndicator(false);
    medalScrollView_->setShowsVerticalScrollIndicator(false);
    addSubview(medalScrollView_);
    announcementLabel_ = anchor_look::label({}, 11, anchor_look::hex("828282"));
    announcementLabel_->setNumberOfLines(2);
    announcementLabel_->setLineBreakMode(typeset::LineBreakMode::TruncateTail);
    addSubview(announcementLabel_);
    lineBottomView_ = ui::View::create({0, kHeight - 10, width, 10});
    lineBottomView_->setBackgroundColor(anchor_look::hex("f1f1f1"));
    addSubview(lineBottomView_);
}

void QVActorInfoPersonalDataView::setLiveHouseObject(std::shared_ptr<RoomObject> room) {
    liveHouseObject_ = std::move(room);
    loadLayout();
    setIsAttention(liveHouseObject_ && liveHouseObject_->isAttention());
}

void QVActorInfoPersonalDataView::setEnterInfo(std::shared_ptr<QVFGEnterInfo> enterInfo) {
    if (enterInfo == enterInfo_) return;
    enterInfo_ = std::move(enterInfo);
    cityHandle();
}

void QVActorInfoPersonalDataView::cityHandle() {
    cityLabel_->setText(enterInfo_ && enterInfo_->city ? *enterInfo_->city : std::string());
    fit(*cityLabel_);
}

void QVActorInfoPersonalDataView::setIsAttention(bool attention) {
    isAttention_ = attention;
    if (liveHouseObject_ && liveHouseObject_->userObject) liveHouseObject_->userObject->isAttention = attention;
}

void QVActorInfoPersonalDataView::loadLayout() {
    if (!liveHouseObject_) return;
    auto anchor = liveHouseObject_->anchorObject ? liveHouseObject_->anchorObject : std::make_shared<RoomAnchorObject>();

    // Avatar and gender badge (shown or hidden on every layout).
    faceImageView_->setImageWithURL(anchor_look::text(anchor->headUrl));
    if (anchor->gender == -1) {
        genderIconBgView_->setHidden(true);
    } else if (anchor->gender == 0 || anchor->gender == 1) {
        genderIconBgView_->setHidden(false);
        genderIconImageView_->setImage(anchor_look::skin(anchor->gender == 0 ? "dynamic_sex_man" : "dynamic_sex_female"));
    }

    // Name and badges.
    titleLabel_->setText(anchor_look::text(anchor->nickName));
    fit(*titleLabel_);
    setLeft(*titleLabel_, right(*faceBgView_) + 10);
    setTop(*titleLabel_, top(*faceBgView_) + 5);
    if (anchor->anchorlevel != 0) {
        anchorLevelImageView_->setImage(LevelImageManager::getLevelImage(anchor->anchorlevel, 0));
        scaleBadge(*anchorLevelImageView_);
        setBottom(*anchorLevelImageView_, bottom(*titleLabel_) - 2);
        setLeft(*anchorLevelImageView_, right(*titleLabel_) + 4);
    } else {
        anchorLevelImageView_->setImage(nullptr);
        anchorLevelImageView_->setFrame({right(*titleLabel_), top(*titleLabel_) + 1, 0, 0});
    }
    if (anchor->userlevel != 0) {
        levelImageView_->setImage(LevelImageManager::getLevelImage(anchor->userlevel, 1));
        scaleBadge(*levelImageView_);
        setBottom(*levelImageView_, bottom(*anchorLevelImageView_));
        setLeft(*levelImageView_, right(*anchorLevelImageView_) + 4);
    } else {
        levelImageView_->setImage(nullptr);
        levelImageView_->setFrame({right(*anchorLevelImageView_), top(*anchorLevelImageView_), 0, 0});
    }

    // Beans track and the distance to the next level.
    progressBgView_->setFrame({left(*titleLabel_), bottom(*titleLabel_) + 8, kTrackWidth, 8});
    const double had = static_cast<double>(anchor->hadBeans);
    const double need = static_cast<double>(anchor->needBeans);
    const double fraction = had + need > 0 ? had / (had + need) : 1;
    progressFillView_->setFrame({0, 0, kTrackWidth * fraction, 8});
    upgradeDistanceLabel_->setText(anchor->needBeans >= 10000
                                       ? "差" + std::to_string(anchor->needBeans / 10000) + "万星豆升级"
                                       : "差" + std::to_string(anchor->needBeans) + "星豆升级");
    fit(*upgradeDistanceLabel_);
    setTop(*upgradeDistanceLabel_, bottom(*progressBgView_) + 4);
    setLeft(*upgradeDistanceLabel_, left(*titleLabel_));

    // Stars and fans.
    setLeft(*starIconImageView_, left(*titleLabel_));
    setTop(*starIconImageView_, bottom(*upgradeDistanceLabel_) + 8);
    starNumLabel_->setText(std::to_string(anchor->starNum));
    fit(*starNumLabel_);
    setLeft(*starNumLabel_, right(*starIconImageView_) + 8);
    setBottom(*starNumLabel_, bottom(*starIconImageView_));
    fit(*fansIconImageView_);
    setLeft(*fansIconImageView_, right(*starNumLabel_) + 14);
    setBottom(*fansIconImageView_, bottom(*starIconImageView_));
    fansNumLabel_->setText(std::to_string(anchor->fansNum));
    fit(*fansNumLabel_);
    setLeft(*fansNumLabel_, right(*fansIconImageView_) + 4);
    setBottom(*fansNumLabel_, bottom(*starIconImageView_));

    // A new anchor gets his own medals; the same anchor keeps the strip.
    const std::optional<std::string> anchorId =
        anchor->anchorID ? std::optional<std::string>(anchor->anchorID->utf8()) : std::nullopt;
    if (!medalsBuilt_ || anchorId != medalsAnchorId_) {
        medalsAnchorId_ = anchorId;
        buildMedals();
    }

    // Age, sign and birthday only with a valid "yyyy-MM-dd" birthday.
    const auto monthDay = QVTimeHandle::birthdayMonthDay(anchor_look::text(anchor->birthday));
    const double infoTop = bottom(*faceBgView_) + 30;
    if (monthDay && anchor->age >= 1) {
        ageLabel_->setText(std::to_string(anchor->age) + "岁");
        fit(*ageLabel_);
        setOrigin(*ageLabel_, {20, infoTop});
    } else {
        ageLabel_->setText("");
        ageLabel_->setFrame({20, infoTop, 0, 12});
    }
    const bool hasAge = !ageLabel_->text().empty();
    std::string sign;
    if (monthDay) sign = QVTimeHandle::getConstellation(QVTimeHandle::dateForYears(monthDay->month + "-" + monthDay->day, "MM-dd"));
    if (!sign.empty()) {
        constellationLabel_->setText(sign);
        fit(*constellationLabel_);
        setLeft(*constellationLabel_, hasAge ? right(*ageLabel_) + 5 : right(*ageLabel_));
    } else {
        constellationLabel_->setText("");
        constellationLabel_->setFrame({right(*ageLabel_), 0, 0, height(*ageLabel_)});
    }
    setTop(*constellationLabel_, top(*ageLabel_));
    if (monthDay) {
        birthdayLabel_->setText("(" + monthDay->month + "月" + monthDay->day + "日)");
        fit(*birthdayLabel_);
        setLeft(*birthdayLabel_, right(*constellationLabel_) + 5);
    } else {
        birthdayLabel_->setText("");
        birthdayLabel_->setFrame({right(*constellationLabel_), 0, 0, height(*ageLabel_)});
    }
    setTop(*birthdayLabel_, top(*constellationLabel_));

    // City.
    fit(*cityLabel_);
    setHeight(*cityLabel_, height(*ageLabel_));
    setLeft(*cityLabel_, right(*birthdayLabel_) < 30 ? right(*birthdayLabel_) : right(*birthdayLabel_) + 5);
    setTop(*cityLabel_, top(*ageLabel_));

    // Notice.
    const double headerWidth = width(*this);
    auto notice = liveHouseObject_->roomInfoObject ? anchor_look::text(liveHouseObject_->roomInfoObject->notice)
                                                   : std::string();
    announcementLabel_->setText(notice.empty() ? "欢迎来到直播频道" : notice);
    const gfx::Size fitted = announcementLabel_->sizeThatFits({headerWidth - 40, 1e6});
    announcementLabel_->setFrame({20, bottom(*ageLabel_) + 5, headerWidth - 30, fitted.height});

    setWidth(*lineBottomView_, headerWidth);
    setNeedsLayout();
    layoutIfNeeded();
}

void QVActorInfoPersonalDataView::buildMedals() {
    for (const auto& old : levelImageViewArr_) old->removeFromSuperview();
    levelImageViewArr_.clear();
    medalsBuilt_ = true;
    medalScrollView_->setContentSize({0, kBadgeHeight});
    medalScrollView_->setFrame({});
    auto anchor = liveHouseObject_ ? liveHouseObject_->anchorObject : nullptr;
    auto medals = anchor && anchor->medals ? anchor->medals : base::Array::make();
    auto weak = std::weak_ptr<QVActorInfoPersonalDataView>(
        std::static_pointer_cast<QVActorInfoPersonalDataView>(shared_from_this()));
    for (std::size_t i = 0; i < medals->count(); ++i) {
        auto number = medalNumber(medals->objectAtIndex(i));
        if (!number) continue;
        auto url = QVCommunityMedalManager::getMedalImageUrl(std::to_string(*number));
        if (!url || url->utf8().empty() || url->utf8().find_first_of(" \t\r\n") != std::string::npos) continue;
        auto view = QVWebImageView::create();
        view->setHidden(true);
        const std::size_t index = levelImageViewArr_.size();
        levelImageViewArr_.push_back(view);
        view->loadCompletedAction = [weak, index](QVWebImageView& loaded, std::int64_t, bool failed) {
            auto self = weak.lock();
            if (self && !failed) self->medalImageArrived(index, loaded.image());
        };
        view->setImageWithURL(url->utf8());
    }
    if (medals->count() > 0)
        medalScrollView_->setFrame({left(*starIconImageView_) - 2, bottom(*starIconImageView_) + 8, kTrackWidth, 18});
}

void QVActorInfoPersonalDataView::medalImageArrived(std::size_t index, const std::shared_ptr<gfx::Image>& image) {
    if (index >= levelImageViewArr_.size() || !image || !(image->size().height > 0)) return;
    auto& view = levelImageViewArr_[index];
    if (view->superview()) return;
    view->setImage(image);
    const gfx::Size fitted = image->size();
    const double contentWidth = medalScrollView_->contentSize().width;
    const double shownWidth = fitted.width * kBadgeHeight / fitted.height;
    view->setFrame({contentWidth, 0, shownWidth, kBadgeHeight});
    medalScrollView_->setContentSize({contentWidth + shownWidth + 4, kBadgeHeight});
    medalScrollView_->addSubview(view);
    view->setHidden(false);
    medalScrollView_->setBounces(contentWidth + shownWidth + 4 > kTrackWidth);
}

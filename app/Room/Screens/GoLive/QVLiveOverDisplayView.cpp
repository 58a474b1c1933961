#include "app/Room/Screens/GoLive/QVLiveOverDisplayView.h"

#include <algorithm>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/NetWork/ErrorQVAppError.h"
#include "app/Room/Models/RoomAnchorObject.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/base/Bundle.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace {

constexpr double kLiveOverAvatarSide = 80;
constexpr double kLiveOverAvatarTop = 120;
constexpr double kLiveOverButtonWidth = 200;
constexpr double kLiveOverButtonHeight = 40;
constexpr std::uint32_t kLiveOverBrandColor = 0xFF4F7A;

std::string liveOverText(const char* key) {
    auto bundle = base::Bundle::main();
    return bundle ? bundle->localizedString(key, "", "QuenVar") : std::string(key);
}

std::string liveOverValue(const std::shared_ptr<base::String>& text) { return text ? text->utf8() : std::string(); }

std::shared_ptr<ui::Label> liveOverLabel(double size, const gfx::Color& color) {
    auto label = ui::Label::create();
    label->setFont(typeset::Font::systemFont(size));
    label->setTextColor(color);
    label->setTextAlignment(ui::TextAlignment::Center);
    return label;
}

std::shared_ptr<ui::Button> liveOverButton(const std::string& title, bool filled) {
    auto button = ui::Button::create(ui::ButtonType::Custom, {0, 0, kLiveOverButtonWidth, kLiveOverButtonHeight});
    button->setTitle(title);
    button->setTitleColor(gfx::Color::whiteColor());
    button->titleLabel()->setFont(typeset::Font::systemFont(16));
    button->setCornerRadius(kLiveOverButtonHeight / 2);
    if (filled) {
        button->setBackgroundColor(gfx::Color::fromRgb(kLiveOverBrandColor));
    } else {
        button->setBorderColor(gfx::Color::whiteColor());
        button->setBorderWidth(1);
    }
    return button;
}

} // namespace

const std::vector<QVLiveOverDisplayView::Statistic>& QVLiveOverDisplayView::statistics() {
    static const std::vector<Statistic> list = {
        {"duration", "直播时长"}, {"uvTotal", "观看人数"}, {"coins", "收获星币"}, {"newFans", "新增粉丝"}};
    return list;
}

std::string QVLiveOverDisplayView::durationText(std::int64_t seconds) {
    seconds = std::max<std::int64_t>(seconds, 0);
    return fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

std::string QVLiveOverDisplayView::statisticText(const std::shared_ptr<base::Dictionary>& statistics,
                                                 std::string_view key) {
    const std::int64_t value = statistics ? longLongForKey(statistics, std::string(key)) : 0;
    if (key == "duration") return durationText(value);
    return std::to_string(std::max<std::int64_t>(value, 0));
}

std::shared_ptr<QVLiveOverDisplayView> QVLiveOverDisplayView::create(const gfx::Rect& frame) {
    auto view = std::make_shared<QVLiveOverDisplayView>(frame);
    view->build();
    return view;
}

QVLiveOverDisplayView::QVLiveOverDisplayView(const gfx::Rect& frame) : ui::View(frame) {}

QVLiveOverDisplayView::~QVLiveOverDisplayView() = default;

void QVLiveOverDisplayView::build() {
    setBackgroundColor(gfx::Color::blackColor());
    setClipsToBounds(true);
    setUserInteractionEnabled(true);

    pictureView_ = QVWebImageView::create(bounds());
    pictureView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    pictureView_->setClipsToBounds(true);
    // The anchor's picture stands blurred behind the page.
    pictureView_->setImageAction = [](QVWebImageView& view, std::int64_t, std::shared_ptr<gfx::Image> image) {
        view.setImage(image ? ImageQVAdd::imageByBlurDark(image) : nullptr);
    };
    addSubview(pictureView_);
    dimView_ = ui::View::create(bounds());
    dimView_->setBackgroundColor(gfx::Color::fromRgb(0x000000, 0.35));
    addSubview(dimView_);

    avatarView_ = QVWebImageView::create({0, 0, kLiveOverAvatarSide, kLiveOverAvatarSide});
    avatarView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    avatarView_->setCornerRadius(kLiveOverAvatarSide / 2);
    avatarView_->setClipsToBounds(true);
    avatarView_->setBorderColor(gfx::Color::whiteColor());
    avatarView_->setBorderWidth(2);
    addSubview(avatarView_);

    nameLabel_ = liveOverLabel(16, gfx::Color::whiteColor());
    addSubview(nameLabel_);
    titleLabel_ = liveOverLabel(24, gfx::Color::whiteColor());
    titleLabel_->setText(liveOverText(kTitle));
    addSubview(titleLabel_);

    for (const auto& statistic : statistics()) {
        auto value = liveOverLabel(20, gfx::Color::whiteColor());
        value->setHidden(true);
        addSubview(value);
        valueLabels_.push_back(value);
        auto caption = liveOverLabel(12, gfx::Color::fromRgb(0xFFFFFF, 0.7));
        caption->setText(liveOverText(statistic.caption));
        caption->setHidden(true);
        addSubview(caption);
        captionLabels_.push_back(caption);
    }

    std::weak_ptr<QVLiveOverDisplayView> weak = std::static_pointer_cast<QVLiveOverDisplayView>(self());
    followButton_ = liveOverButton(liveOverText(kFollowTitle), true);
    followButton_->setHidden(true);
    followButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->tapFollow();
    });
    addSubview(followButton_);
    backButton_ = liveOverButton(liveOverText(kBackTitle), false);
    backButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->tapBack();
    });
    addSubview(backButton_);
    layoutSubviews();
}

void QVLiveOverDisplayView::layoutSubviews() {
    const auto size = bounds().size;
    const double width = size.width;
    pictureView_->setFrame(bounds());
    dimView_->setFrame(bounds());
    avatarView_->setFrame({(width - kLiveOverAvatarSide) / 2, kLiveOverAvatarTop, kLiveOverAvatarSide, kLiveOverAvatarSide});
    nameLabel_->setFrame({20, kLiveOverAvatarTop + kLiveOverAvatarSide + 12, width - 40, 22});
    titleLabel_->setFrame({20, kLiveOverAvatarTop + kLiveOverAvatarSide + 50, width - 40, 32});

    // Two statistics a row, under the title.
    const double top = kLiveOverAvatarTop + kLiveOverAvatarSide + 110;
    const double column = (width - 40) / 2;
    for (std::size_t i = 0; i < valueLabels_.size(); ++i) {
        const double x = 20 + column * static_cast<double>(i % 2);
        const double y = top + 64 * static_cast<double>(i / 2);
        valueLabels_[i]->setFrame({x, y, column, 26});
        captionLabels_[i]->setFrame({x, y + 28, column, 18});
    }

    double buttonY = size.height - 80 - kLiveOverButtonHeight;
    backButton_->setFrame({(width - kLiveOverButtonWidth) / 2, buttonY, kLiveOverButtonWidth, kLiveOverButtonHeight});
    buttonY -= kLiveOverButtonHeight + 16;
    followButton_->setFrame({(width - kLiveOverButtonWidth) / 2, buttonY, kLiveOverButtonWidth, kLiveOverButtonHeight});
}

void QVLiveOverDisplayView::setAnchor(const std::string& name, const std::string& avatarURL,
                                      const std::string& pictureURL) {
    nameLabel_->setText(name);
    if (!avatarURL.empty() && avatarURL != avatarView_->imageURL()) avatarView_->setImageWithURL(avatarURL);
    const std::string& picture = pictureURL.empty() ? avatarURL : pictureURL;
    if (!picture.empty() && picture != pictureView_->imageURL()) pictureView_->setImageWithURL(picture);
}

void QVLiveOverDisplayView::setRoom(const std::shared_ptr<RoomObject>& room) {
    const auto& anchor = room ? room->anchorObject : nullptr;
    if (!anchor) return;
    const std::string face = liveOverValue(anchor->faceUrl ? anchor->faceUrl : anchor->headUrl);
    setAnchor(liveOverValue(anchor->nickName), face, liveOverValue(anchor->posterUrl));
}

void QVLiveOverDisplayView::setShowsFollow(bool shows) {
    showsFollow_ = shows;
    followButton_->setHidden(!shows);
}

void QVLiveOverDisplayView::setEndReason(const std::string& reason) {
    titleLabel_->setText(reason.empty() ? liveOverText(kTitle) : reason);
}

void QVLiveOverDisplayView::showWithStatistics(const std::shared_ptr<base::Dictionary>& statistics) {
    hasStatistics_ = statistics != nullptr;
    const auto& list = QVLiveOverDisplayView::statistics();
    for (std::size_t i = 0; i < list.size(); ++i) {
        valueLabels_[i]->setText(hasStatistics_ ? statisticText(statistics, list[i].key) : std::string());
        valueLabels_[i]->setHidden(!hasStatistics_);
        captionLabels_[i]->setHidden(!hasStatistics_);
    }
}

void QVLiveOverDisplayView::loadStatistics(const std::string& roomId, std::uint64_t roomType) {
    std::weak_ptr<QVLiveOverDisplayView> weak = std::static_pointer_cast<QVLiveOverDisplayView>(self());
    LiveHouseRequestManager::sendGetRoomStateInfo(
        roomId, static_cast<std::int64_t>(roomType),
        [weak](const base::ObjectPtr& data) {
            if (auto self = weak.lock()) self->showWithStatistics(base::as<base::Dictionary>(data));
        },
        [roomId](const base::Error& error) {
            spdlog::info("live over {}: no statistics: {}", roomId, titleForError(error));
        });
}

void QVLiveOverDisplayView::tapBack() {
    if (auto delegate = delegate_.lock()) delegate->liveOverDisplayViewDidTapBack(*this);
}

void QVLiveOverDisplayView::tapFollow() {
    if (auto delegate = delegate_.lock()) delegate->liveOverDisplayViewDidTapFollow(*this);
}

#include "app/FansGroup/Checkin/QVFGCheckinRankCells.h"

#include <string>

#include "app/FansGroup/Checkin/QVFGCheckinUserRank.h"
#include "app/FansGroup/Feed/QVFGLayout.h"
#include "app/Room/Level/LevelImageManager.h"
#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Date.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/String.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

QV_REGISTER_CLASS(QVUserProfilePlaceholderItem, QV_PROPERTY(height))
QV_REGISTER_CLASS(QVFGCheckinRankRow)
QV_REGISTER_CLASS(QVFGCheckinRankTallCell)
QV_REGISTER_CLASS(QVFGCheckinRankShortCell)
QV_REGISTER_CLASS(QVFGCheckinRankDotCell)
QV_REGISTER_CLASS(QVUserProfilePlaceholderCell)

namespace {

constexpr const char* kRankEmptyName = "虚位以待";
constexpr const char* kRankGoCheckin = "快去签到";

double rankScreenWidth() { return DeviceQVAdd::screenSize().width; }

std::shared_ptr<ui::Label> rankLabel(const gfx::Rect& frame, std::uint32_t rgb) {
    auto label = ui::Label::create(frame);
    label->setFont(typeset::Font::systemFont(12));
    label->setTextColor(gfx::Color::fromRgb(rgb));
    label->setBackgroundColor(gfx::Color::clearColor());
    return label;
}

std::shared_ptr<ui::ImageView> badgeView() {
    auto view = std::make_shared<ui::ImageView>(gfx::Rect{0, 0, 22, 0});
    view->setContentMode(ui::ContentMode::Left);
    view->setHidden(true);
    return view;
}

// Sizes a badge to its image and centres it on `centreY` from `left`; answers
// its right edge, or `left` when there is no badge.
double placeBadge(ui::ImageView& view, const std::shared_ptr<gfx::Image>& image, double left, double centreY) {
    view.setImage(image);
    view.setHidden(!image);
    if (!image) return left;
    const auto size = image->size();
    view.setFrame({left, centreY - size.height / 2, size.width, size.height});
    return left + size.width;
}

} // namespace

std::string QVFGCheckinRankRow::timeText(const QVFGCheckinUserRank& rank) {
    if (rank.sType != 0) {
        if (rank.checkCount > 0) return "签到" + std::to_string(rank.checkCount) + "天";
        return kRankGoCheckin;
    }
    if (rank.lastTime == 0) return kRankGoCheckin;
    // The device's zone: the clock's, read at each use.
    static base::DateFormatter formatter("HH:mm:ss 签到");
    return formatter.stringFromDate(*base::Date::make(static_cast<double>(rank.lastTime) / 1000.0));
}

void QVFGCheckinRankRow::setObject(base::ObjectPtr object) {
    BaseTableViewCell::setObject(object);
    if (!nameLabel_) {
        setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        setBackgroundColor(gfx::Color::whiteColor());
        buildViews();
    }
    auto rank = std::dynamic_pointer_cast<QVFGCheckinUserRank>(object);
    if (!rank) return;
    showRank(*rank);
}

void QVFGCheckinRankRow::buildNameAndTime(double left, double labelHeight, double centreY) {
    const double width = rankScreenWidth();
    nameLabel_ = rankLabel({left, centreY - labelHeight / 2, 250, labelHeight}, 0x2d2d2d);
    nameLabel_->setText(kRankEmptyName);
    contentView()->addSubview(nameLabel_);
    timeLabel_ = rankLabel({width - 10 - 200, centreY - labelHeight / 2, 200, labelHeight}, 0x828282);
    timeLabel_->setTextAlignment(ui::TextAlignment::Right);
    timeLabel_->setText(kRankGoCheckin);
    contentView()->addSubview(timeLabel_);
    roleView_ = badgeView();
    contentView()->addSubview(roleView_);
    levelView_ = badgeView();
    contentView()->addSubview(levelView_);
}

void QVFGCheckinRankRow::showNameAndTime(const QVFGCheckinUserRank& rank) {
    const bool named = rank.name && !rank.name->utf8().empty();
    const std::string name = named ? rank.name->utf8() : std::string(kRankEmptyName);
    nameLabel_->setText(name);
    nameLabel_->setTextColor(gfx::Color::fromRgb(rank.isInRank ? 0xf59198 : 0x2d2d2d));
    timeLabel_->setText(timeText(rank));

    const auto nameFrame = nameLabel_->frame();
    const double textWidth =
        sizeForFont(name, nameLabel_->font(), nameFrame.size, typeset::LineBreakMode::TruncateTail).width;
    const double centreY = nameFrame.midY();
    double left = nameFrame.minX() + textWidth + 3;
    const double roleEnd = placeBadge(*roleView_, QVFGLayout::imageForRole(rank.role), left, centreY);
    if (roleEnd > left) left = roleEnd + 3;
    placeBadge(*levelView_, LevelImageManager::getLevelImage(static_cast<std::int64_t>(rank.level), 1), left,
               centreY - 0.5);
}

void QVFGCheckinRankTallCell::buildViews() {
    const double width = rankScreenWidth();
    avatarView_ = QVWebImageView::create({10, 10, 34, 34});
    avatarView_->setCornerRadius(17);
    avatarView_->setClipsToBounds(true);
    avatarView_->setBackgroundColor(gfx::Color::fromWhite(0.909));
    avatarView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    contentView()->addSubview(avatarView_);
    gradeView_ = std::make_shared<ui::ImageView>(gfx::Rect{30, 30, 0, 0});
    gradeView_->setClipsToBounds(true);
    gradeView_->setBackgroundColor(gfx::Color::clearColor());
    gradeView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    contentView()->addSubview(gradeView_);
    buildNameAndTime(avatarView_->frame().maxX() + 10, 20, avatarView_->frame().midY());
    separate_ = std::make_shared<ui::View>(gfx::Rect{10, 53.5, width - 20, 0.5});
    separate_->setBackgroundColor(gfx::Color::fromWhite(0.878));
    contentView()->addSubview(separate_);
}

void QVFGCheckinRankTallCell::showRank(const QVFGCheckinUserRank& rank) {
    auto placeholder = ImageResource::imageForKey("avatar_placeholder_gray");
    // A missing address leaves the placeholder (and stops a reused row's load).
    avatarView_->setImageWithURL(rank.avatarURL ? rank.avatarURL->utf8() : std::string(), placeholder, placeholder);
    // The medal follows the list position, whatever the record's rank.
    const int position = indexPath() && indexPath()->row >= 0 ? indexPath()->row + 1 : 1;
    auto medal = ImageResource::imageForKey("checkinRank_" + std::to_string(position));
    gradeView_->setImage(medal);
    auto frame = gradeView_->frame();
    frame.size = medal ? medal->size() : gfx::Size{};
    gradeView_->setFrame(frame);
    showNameAndTime(rank);
}

void QVFGCheckinRankShortCell::buildViews() {
    numLabel_ = rankLabel({10, 11, 100, 15}, 0xb6b6b6);
    contentView()->addSubview(numLabel_);
    buildNameAndTime(numLabel_->frame().maxX() + 10, 15, numLabel_->frame().midY());
}

void QVFGCheckinRankShortCell::showRank(const QVFGCheckinUserRank& rank) {
    const std::string number = std::to_string(rank.rank);
    numLabel_->setText(number);
    const double numberWidth = sizeForFont(number, numLabel_->font(), numLabel_->frame().size,
                                           typeset::LineBreakMode::TruncateTail)
                                   .width;
    auto frame = nameLabel_->frame();
    frame.origin.x = numLabel_->frame().minX() + numberWidth + 8;
    nameLabel_->setFrame(frame);
    showNameAndTime(rank);
}

void QVFGCheckinRankDotCell::setObject(base::ObjectPtr object) {
    BaseTableViewCell::setObject(std::move(object));
    if (dotLabel_) return;
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(gfx::Color::whiteColor());
    dotLabel_ = rankLabel({10, 11, 25, 15}, 0xb6b6b6);
    dotLabel_->setText(".....");
    contentView()->addSubview(dotLabel_);
}

double QVUserProfilePlaceholderCell::tableViewRowHeightForObject(ui::TableView*, const base::ObjectPtr& object) {
    auto item = std::dynamic_pointer_cast<QVUserProfilePlaceholderItem>(object);
    return item ? item->height : 0;
}

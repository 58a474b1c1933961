#include "app/FansGroup/Checkin/QVFGCheckinCell.h"

#include <cmath>
#include <string>

#include "app/Emoticons/QVRichTextLabel.h"
#include "app/Emoticons/QVRichTextLayout.h"
#include "app/FansGroup/Feed/QVFGCheckinUser.h"
#include "app/FansGroup/Feed/QVFGFeedCheckinItem.h"
#include "app/FansGroup/Feed/QVFGLayout.h"
#include "app/Tools/Category/DateNSDateExt.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Date.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/String.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Path.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

QV_REGISTER_CLASS(QVFGCheckinCell)
QV_FG_CELL(QVFGCheckinCell, 3);

namespace {

constexpr std::size_t kBoardEntries = 12;
constexpr double kBoardHeight = 110;

std::shared_ptr<ui::Label> boardLabel(const gfx::Rect& frame, double size, std::uint32_t rgb) {
    auto label = ui::Label::create(frame);
    label->setFont(typeset::Font::systemFont(size));
    label->setTextColor(gfx::Color::fromRgb(rgb));
    label->setBackgroundColor(gfx::Color::clearColor());
    return label;
}

std::shared_ptr<QVRichTextLayout> boardNameLayout(const QVFGCheckinUser& user, double fontSize, gfx::Size fit) {
    const std::string name = user.name ? user.name->utf8() : std::string();
    auto text = QVFGLayout::textForString(std::nullopt, gfx::Color::fromRgb(0x414141), std::string_view(name),
                                          std::nullopt, gfx::Color::fromRgb(0x414141),
                                          typeset::Font::systemFont(fontSize), user.role, user.level, 1, false);
    if (!text) return nullptr;
    return QVRichTextLayout::layoutWithText(text, fit);
}

} // namespace

std::string QVFGCheckinCell::checkTime(std::int64_t milliseconds) {
    static base::DateFormatter formatter("HH:mm 签到");
    return formatter.stringFromDate(*base::Date::make(static_cast<double>(milliseconds) / 1000.0));
}

std::shared_ptr<QVFGCheckinBigEntry> QVFGCheckinBigEntry::create(const gfx::Rect& frame) {
    auto entry = std::make_shared<QVFGCheckinBigEntry>(frame);
    entry->setBackgroundColor(gfx::Color::fromRgb(0xfafafa));
    entry->avatar = QVWebImageView::create({10, 10, 34, 34});
    entry->avatar->setCornerRadius(17);
    entry->avatar->setClipsToBounds(true);
    entry->avatar->setBackgroundColor(gfx::Color::blackColor().withAlpha(0.13));
    entry->addSubview(entry->avatar);
    entry->nameLabel = QVRichTextLabel::create({50, 12, 200, 25});
    entry->addSubview(entry->nameLabel);
    entry->timeLabel = boardLabel({50, 30, 150, 14}, 10, 0x828282);
    entry->addSubview(entry->timeLabel);
    entry->rankView = std::make_shared<ui::ImageView>(gfx::Rect{frame.width() - 54, 0, 54, 54});
    entry->rankView->setContentMode(ui::ContentMode::ScaleToFill);
    entry->addSubview(entry->rankView);
    return entry;
}

void QVFGCheckinBigEntry::setUser(const QVFGCheckinUser& user) {
    avatar->setImageWithURL(user.avatarURL ? user.avatarURL->utf8() : std::string());
    nameLabel->setLayout(boardNameLayout(user, 13, nameLabel->frame().size));
    timeLabel->setText(QVFGCheckinCell::checkTime(user.timestamp));
    rankView->setImage(ImageResource::imageForKey("sign_no" + std::to_string(user.rank)));
}

std::shared_ptr<QVFGCheckinSmallEntry> QVFGCheckinSmallEntry::create(const gfx::Rect& frame) {
    auto entry = std::make_shared<QVFGCheckinSmallEntry>(frame);
    entry->setBackgroundColor(gfx::Color::whiteColor());
    entry->rankLabel = boardLabel({0, 0, 100, 25}, 11, 0x949494);
    entry->addSubview(entry->rankLabel);
    entry->nameLabel = QVRichTextLabel::create({5, 18.5 - 12.5, 150, 25});
    entry->addSubview(entry->nameLabel);
    entry->timeLabel = boardLabel({frame.width() - 100, 0, 100, 25}, 11, 0x909090);
    entry->timeLabel->setTextAlignment(ui::TextAlignment::Right);
    entry->addSubview(entry->timeLabel);
    return entry;
}

void QVFGCheckinSmallEntry::setUser(const QVFGCheckinUser* user) {
    if (!user) {
        rankLabel->setText("...");
        nameLabel->setLayout(nullptr);
        timeLabel->setText(std::string());
        return;
    }
    auto layout = boardNameLayout(*user, 11, nameLabel->frame().size);
    const double textHeight = layout ? layout->size().height : 0;
    const std::string rank = std::to_string(user->rank) + ".";
    rankLabel->setText(rank);
    timeLabel->setText(QVFGCheckinCell::checkTime(user->timestamp));
    auto frame = nameLabel->frame();
    frame.size.height = textHeight + 1;
    frame.origin.y = 12 - textHeight / 2;
    frame.origin.x = widthForFont(rank, rankLabel->font()) + 2;
    nameLabel->setFrame(frame);
    nameLabel->setLayout(layout);
}

std::shared_ptr<gfx::Image> QVFGCheckinCell::borderBackgroundImage() {
    static const std::shared_ptr<gfx::Image> image = [] {
        const double w = screenWidth() - 24;
        const double h = kBoardHeight;
        return ImageQVAdd::imageWithSize({w, h}, [w, h](gfx::Context& context) {
            constexpr double r = 3;
            constexpr double half = 0.75;
            context.setLineWidth(1.5);
            context.setLineJoin(gfx::LineJoin::Miter);
            auto stroke = [&](gfx::Path& path, std::uint32_t rgb) {
                path.lineCapStyle = gfx::LineCap::Square;
                path.lineJoinStyle = gfx::LineJoin::Miter;
                path.lineWidth = 1.5;
                context.setStrokeColor(gfx::Color::fromRgb(rgb));
                context.strokePath(path);
            };
            gfx::Path left;
            left.moveTo({w / 3, 9});
            left.lineTo({half + r, 9});
            left.quadCurveTo({half, 9 + r}, {half, 9});
            left.lineTo({half, h - half - r});
            left.quadCurveTo({half + r, h - half}, {half, h - half});
            left.lineTo({w / 3, h - half});
            stroke(left, 0xf4ecc7);
            gfx::Path right;
            right.moveTo({2 * w / 3, 13});
            right.lineTo({w - half - r, 13});
            right.quadCurveTo({w - half, 13 + r}, {w - half, 13});
            right.lineTo({w - half, h - half - r});
            right.quadCurveTo({w - half - r, h - half}, {w - half, h - half});
            right.lineTo({2 * w / 3, h - half});
            stroke(right, 0xd9e6f0);
            gfx::Path middle;
            middle.moveTo({w / 3, h - half});
            middle.lineTo({w / 3, half + r});
            middle.quadCurveTo({w / 3 + r, half}, {w / 3, half});
            middle.lineTo({2 * w / 3 - r, half});
            middle.quadCurveTo({2 * w / 3, half + r}, {2 * w / 3, half});
            middle.lineTo({2 * w / 3, h - half});
            middle.closePath();
            stroke(middle, 0xf2e4e9);
        });
    }();
    return image;
}

void QVFGCheckinCell::buildViews() {
    QVFGCell::buildViews();
    const double w = screenWidth() - 24;
    topLeftLabel_ = boardLabel({12, 0, w, 34}, 13, 0x414141);
    innerView()->addSubview(topLeftLabel_);
    topRightLabel_ = boardLabel({12, 0, w, 34}, 11, 0x838383);
    topRightLabel_->setTextAlignment(ui::TextAlignment::Right);
    innerView()->addSubview(topRightLabel_);
    for (std::size_t i = 0; i < kBoardEntries; ++i) {
        std::shared_ptr<ui::View> entry;
        if (i < 3)
            entry = QVFGCheckinBigEntry::create({12, 34 + 56 * static_cast<double>(i), w, 54});
        else
            entry = QVFGCheckinSmallEntry::create({12, 127 + 25 * static_cast<double>(i), w, 25});
        entry->setHidden(true);
        innerView()->addSubview(entry);
        userViews_.push_back(entry);
    }
    auto background = borderBackgroundImage();
    const gfx::Size boardSize = background ? background->size() : gfx::Size{w, kBoardHeight};
    boardView_ = ui::View::create({12, 34, boardSize.width, boardSize.height});
    boardView_->setHidden(true);
    innerView()->addSubview(boardView_);
    boardBackground_ = std::make_shared<ui::ImageView>(gfx::Rect{0, 0, boardSize.width, boardSize.height});
    boardBackground_->setImage(background);
    boardView_->addSubview(boardBackground_);
    const double b = boardSize.width;
    const struct {
        double centreX, top;
        std::uint32_t nameColor;
    } places[] = {{std::floor(b / 2), 10, 0x7d0f17}, {std::floor(b / 6), 16, 0x6c3b02}, {std::floor(b / 6 * 5), 16, 0x293063}};
    for (int place = 1; place <= 3; ++place) {
        const auto& p = places[place - 1];
        auto frame = ui::View::create({p.centreX - 25, p.top, 50, 50});
        frame->setCornerRadius(25);
        frame->setBorderWidth(1.5);
        frame->setBorderColor(gfx::Color::fromRgb(0xe2e2e2));
        frame->setBackgroundColor(gfx::Color::whiteColor().withAlpha(0.5));
        boardView_->addSubview(frame);
        auto head = QVWebImageView::create({4, 4, 42, 42});
        head->setCornerRadius(21);
        head->setClipsToBounds(true);
        head->setContentMode(ui::ContentMode::ScaleAspectFill);
        frame->addSubview(head);
        borderHeaderViews_.push_back(head);
        auto medalImage = ImageResource::imageForKey("Sign_in_no" + std::to_string(place));
        const gfx::Size medalSize = medalImage ? medalImage->size() : gfx::Size{};
        auto medal = std::make_shared<ui::ImageView>(
            gfx::Rect{p.centreX - medalSize.width / 2, p.top + 50 - 10, medalSize.width, medalSize.height});
        medal->setImage(medalImage);
        boardView_->addSubview(medal);
        auto name = boardLabel({std::floor(p.centreX - b / 6), medal->frame().maxY() + 2, std::floor(b / 3), 25}, 10,
                               p.nameColor);
        name->setNumberOfLines(0);
        name->setTextAlignment(ui::TextAlignment::Center);
        boardView_->addSubview(name);
        borderNameLabels_.push_back(name);
    }
}

void QVFGCheckinCell::setLayout(std::shared_ptr<QVFGLayout> layout) {
    QVFGCell::setLayout(layout);
    for (auto& entry : userViews_) entry->setHidden(true);
    boardView_->setHidden(true);
    if (!layout) return;
    const double height = layout->height();
    auto frame = this->frame();
    frame.size = {screenWidth(), height};
    setFrame(frame);
    auto inner = innerView()->frame();
    inner.size.height = height - 11;
    innerView()->setFrame(inner);
    auto item = std::dynamic_pointer_cast<QVFGFeedCheckinItem>(layout->item());
    if (!item) return;
    if (item->isToday) {
        for (std::size_t i = 0; i < item->users.size() && i < 10; ++i) {
            auto& view = userViews_[i];
            view->setHidden(false);
            if (i < 3)
                std::static_pointer_cast<QVFGCheckinBigEntry>(view)->setUser(*item->users[i]);
            else
                std::static_pointer_cast<QVFGCheckinSmallEntry>(view)->setUser(item->users[i].get());
        }
        if (item->isCurUserNeedShowAppend()) {
            userViews_[10]->setHidden(false);
            std::static_pointer_cast<QVFGCheckinSmallEntry>(userViews_[10])->setUser(nullptr);
            QVFGCheckinUser own;
            own.rank = item->rank;
            own.name = base::String::make("我");
            own.timestamp = item->userCheckTime;
            userViews_[11]->setHidden(false);
            std::static_pointer_cast<QVFGCheckinSmallEntry>(userViews_[11])->setUser(&own);
        }
        topLeftLabel_->setText("粉丝签到");
        topRightLabel_->setText(std::to_string(item->count) + "人已签到");
        return;
    }
    boardView_->setHidden(false);
    auto placeholder = ImageResource::imageForKey("avatar_placeholder_gray");
    for (std::size_t place = 0; place < 3; ++place) {
        auto& head = borderHeaderViews_[place];
        const QVFGCheckinUser* fan = place < item->users.size() ? item->users[place].get() : nullptr;
        auto web = std::static_pointer_cast<QVWebImageView>(head);
        // No placeholder while a fan's avatar loads; none at all without a fan.
        if (fan && fan->avatarURL && !fan->avatarURL->utf8().empty())
            web->setImageWithURL(fan->avatarURL->utf8(), nullptr, nullptr);
        else
            web->setImageWithURL(std::string(), placeholder, placeholder);
        if (fan) {
            const bool named = fan->name && !fan->name->utf8().empty();
            borderNameLabels_[place]->setText((named ? fan->name->utf8() : std::string("...")) + "\n" +
                                              checkTime(fan->timestamp));
        } else {
            borderNameLabels_[place]->setText("------\n------");
        }
    }
    topLeftLabel_->setText(std::to_string(item->count) + "人已签到");
    topRightLabel_->setText(DateNSDateExt::stringForFeed(*base::Date::make(static_cast<double>(item->timestamp) / 1000.0)));
}

#include "app/FansGroup/Community/QVCommunitySimpleCells.h"

#include "app/FansGroup/Community/CommunityText.h"
#include "app/FansGroup/Community/QVCommunityLevelObject.h"
#include "app/FansGroup/Community/QVCommunityRowObjects.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/String.h"
#include "platform/gfx/Color.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

QV_REGISTER_CLASS(QVCommutnityAnchorTaskTitleObject)
QV_REGISTER_CLASS(QVCommunityTitleCell)
QV_REGISTER_CLASS(QVCommunityLoginCell)
QV_REGISTER_CLASS(QVCommunityLevelCell)
QV_REGISTER_CLASS(QVCommutnityAnchorTaskTitleCell)

namespace {

constexpr gfx::Color kSeparator = gfx::Color::fromRgb(0xE8E8E8);

std::shared_ptr<ui::Label> rowLabel(const gfx::Rect& frame, double size, const gfx::Color& colour) {
    auto label = ui::Label::create(frame);
    label->setFont(typeset::Font::systemFont(size));
    label->setTextColor(colour);
    label->setBackgroundColor(gfx::Color::clearColor());
    return label;
}

template <class Cell>
std::weak_ptr<Cell> weakCell(Cell& cell) {
    return std::static_pointer_cast<Cell>(cell.shared_from_this());
}

} // namespace

// ---- Section title

QVCommunityTitleCell::QVCommunityTitleCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : QVCommunityCell(style, std::move(reuseIdentifier)) {}

double QVCommunityTitleCell::tableViewRowHeightForObject(ui::TableView*, const base::ObjectPtr&) { return 44; }

void QVCommunityTitleCell::buildViews() {
    if (titleLabel_) return;
    const double width = screenWidth();
    const double height = bounds().height();
    titleLabel_ = rowLabel({11.5, 0, 200, height}, 16, communityHexColor("424448"));
    contentView()->addSubview(titleLabel_);
    rightButton_ = ui::Button::create(ui::ButtonType::Custom, {width - 15 - 80, 0, 80, height});
    rightButton_->setBackgroundColor(gfx::Color::clearColor());
    rightButton_->setTitleColor(communityHexColor("9d9e9f"));
    rightButton_->titleLabel()->setFont(typeset::Font::systemFont(12));
    rightButton_->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Right);
    rightButton_->setHidden(true);
    auto weak = weakCell(*this);
    rightButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto cell = weak.lock()) cell->rightButtonAction();
    });
    contentView()->addSubview(rightButton_);
    auto line = std::make_shared<ui::View>(gfx::Rect{0, height - 0.5, width, 0.5});
    line->setBackgroundColor(kSeparator);
    contentView()->addSubview(line);
    lineView_ = line;
}

void QVCommunityTitleCell::layoutSubviews() {
    QVCommunityCell::layoutSubviews();
    if (auto line = lineView_.lock()) {
        auto frame = line->frame();
        frame.origin.y = bounds().height() - frame.height();
        line->setFrame(frame);
    }
}

void QVCommunityTitleCell::setObject(base::ObjectPtr object) {
    QVCommunityCell::setObject(object);
    buildViews();
    auto title = std::dynamic_pointer_cast<QVCommunityTitleObject>(object);
    if (!title) return;
    titleLabel_->setText(title->title ? title->title->utf8() : std::string());
    rightButton_->setHidden(!title->desc);
    if (title->desc) rightButton_->setTitle(title->desc->utf8());
    if (auto line = lineView_.lock()) line->setHidden(!title->hasLine);
}

void QVCommunityTitleCell::reloadTableViewCell() {
    auto title = std::dynamic_pointer_cast<QVCommunityTitleObject>(object());
    if (title && titleLabel_) titleLabel_->setText(title->title ? title->title->utf8() : std::string());
}

void QVCommunityTitleCell::rightButtonAction() {
    if (auto panel = delegate()) panel->cellDidClickTitle(*this);
}

// ---- Sign-in prompt

QVCommunityLoginCell::QVCommunityLoginCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : QVCommunityCell(style, std::move(reuseIdentifier)) {}

double QVCommunityLoginCell::tableViewRowHeightForObject(ui::TableView*, const base::ObjectPtr&) { return 60; }

void QVCommunityLoginCell::buildViews() {
    if (loginButton_) return;
    loginButton_ = ui::Button::create(ui::ButtonType::Custom, {30, 10, screenWidth() - 60, 40});
    loginButton_->setCornerRadius(4);
    loginButton_->setClipsToBounds(true);
    loginButton_->setBackgroundColor(communityHexColor("ffd855"));
    loginButton_->titleLabel()->setFont(typeset::Font::systemFont(15));
    loginButton_->setTitleColor(gfx::Color::whiteColor());
    auto weak = weakCell(*this);
    loginButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto cell = weak.lock()) cell->loginButtonClicked();
    });
    contentView()->addSubview(loginButton_);
    setBackgroundColor(kSeparator);
    contentView()->setBackgroundColor(kSeparator);
}

void QVCommunityLoginCell::setObject(base::ObjectPtr object) {
    QVCommunityCell::setObject(object);
    buildViews();
    auto login = std::dynamic_pointer_cast<QVCommunityLoginObject>(object);
    if (login) loginButton_->setTitle(login->content ? login->content->utf8() : std::string());
}

// ---- Community level

QVCommunityLevelCell::QVCommunityLevelCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : QVCommunityCell(style, std::move(reuseIdentifier)) {}

double QVCommunityLevelCell::tableViewRowHeightForObject(ui::TableView*, const base::ObjectPtr&) { return 137; }

void QVCommunityLevelCell::buildViews() {
    if (titleLabel_) return;
    const double width = 320;
    const double height = 44;
    const auto dark = gfx::Color::fromRgb(0x2D2D2D);
    titleLabel_ = rowLabel({15, 15, width, 20}, 16, dark);
    titleLabel_->setText("社团等级");
    contentView()->addSubview(titleLabel_);
    levelIcon_ = ui::ImageView::create(nullptr);
    levelIcon_->setFrame({15, 53, 13, 13});
    levelIcon_->setContentMode(ui::ContentMode::ScaleAspectFit);
    contentView()->addSubview(levelIcon_);
    levelLabel_ = rowLabel({levelIcon_->frame().maxX(), 50, 100, 20}, 16, gfx::Color::fromRgb(0xF9D086));
    contentView()->addSubview(levelLabel_);
    honorLabel_ = rowLabel({15, 76, width, 16}, 12, dark);
    honorLabel_->setText("...");
    contentView()->addSubview(honorLabel_);
    upgradeLabel_ = rowLabel({15, 102, width, 16}, 12, dark);
    upgradeLabel_->setText("...");
    contentView()->addSubview(upgradeLabel_);
    lineView_ = std::make_shared<ui::View>(gfx::Rect{15, height - 1, width - 30, 0.5});
    lineView_->setBackgroundColor(kSeparator);
    contentView()->addSubview(lineView_);
}

void QVCommunityLevelCell::layoutSubviews() {
    QVCommunityCell::layoutSubviews();
    if (!lineView_) return;
    // The line keeps to the bottom and stretches with the row.
    lineView_->setFrame({15, bounds().height() - 1, bounds().width() - 30, 0.5});
}

void QVCommunityLevelCell::setObject(base::ObjectPtr object) {
    QVCommunityCell::setObject(object);
    buildViews();
    if (std::dynamic_pointer_cast<QVCommunityLevelObject>(object)) reload();
}

void QVCommunityLevelCell::reload() { reloadWithObject(object()); }

void QVCommunityLevelCell::reloadWithObject(const base::ObjectPtr& object) {
    auto level = std::dynamic_pointer_cast<QVCommunityLevelObject>(object);
    if (!level || !titleLabel_) return;
    upgradeLabel_->setAttributedText(level->upgradeAttributedText());
    honorLabel_->setAttributedText(level->honorAttributedText());
    levelLabel_->setText(level->levelText());
    levelIcon_->setImage(level->levelIcon());
}

// ---- Bounty-task heading

QVCommutnityAnchorTaskTitleCell::QVCommutnityAnchorTaskTitleCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : QVCommunityCell(style, std::move(reuseIdentifier)) {}

double QVCommutnityAnchorTaskTitleCell::tableViewRowHeightForObject(ui::TableView*, const base::ObjectPtr&) {
    return 30;
}

void QVCommutnityAnchorTaskTitleCell::setObject(base::ObjectPtr object) {
    QVCommunityCell::setObject(object);
    if (titleLabel_) return;
    contentView()->setBackgroundColor(gfx::Color::fromRgb(0xF1F1F1));
    titleLabel_ = rowLabel({15, 0, 100, 30}, 12, gfx::Color::fromRgb(0x828282));
    titleLabel_->setText("悬赏任务");
    contentView()->addSubview(titleLabel_);
}

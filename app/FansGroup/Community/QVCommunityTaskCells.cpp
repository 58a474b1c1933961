#include "app/FansGroup/Community/QVCommunityTaskCells.h"

#include "app/FansGroup/Community/CommunityText.h"
#include "app/FansGroup/Community/QVCommunityTaskClaim.h"
#include "app/FansGroup/Community/QVCommunityTaskObject.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/String.h"
#include "platform/gfx/Color.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/LineBreakMode.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

QV_REGISTER_CLASS(QVCommunityTaskCell)
QV_REGISTER_CLASS(QVCommunityTaskBottomCell)
QV_REGISTER_CLASS(QVCommunityTaskSelectorCell)

namespace {

template <class Cell>
std::weak_ptr<Cell> weakRow(Cell& cell) {
    return std::static_pointer_cast<Cell>(cell.shared_from_this());
}

} // namespace

// ---- Personal task

QVCommunityTaskCell::QVCommunityTaskCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : QVCommunityCell(style, std::move(reuseIdentifier)) {}

QVCommunityTaskCell::~QVCommunityTaskCell() {
    if (claim_) claim_->removeFromLabel();
}

double QVCommunityTaskCell::tableViewRowHeightForObject(ui::TableView*, const base::ObjectPtr&) { return 50; }

void QVCommunityTaskCell::buildViews() {
    if (titleLabel_) return;
    const double width = screenWidth();
    iconImageView_ = ui::ImageView::create(nullptr);
    iconImageView_->setFrame({20, 10, 30, 30});
    iconImageView_->setCornerRadius(15);
    iconImageView_->setClipsToBounds(true);
    iconImageView_->setBackgroundColor(gfx::Color::fromRgb(0xF1F1F1));
    contentView()->addSubview(iconImageView_);
    rightButton_ = ui::Button::create(ui::ButtonType::Custom, {width - 15 - 52, 12, 52, 26});
    rightButton_->setClipsToBounds(true);
    rightButton_->setCornerRadius(12);
    rightButton_->setBorderWidth(1);
    rightButton_->setBorderColor(communityHexColor("ffd855"));
    rightButton_->setBackgroundColor(communityHexColor("ffd855"));
    rightButton_->titleLabel()->setFont(typeset::Font::systemFont(12));
    rightButton_->setTitleColor(gfx::Color::whiteColor());
    auto weak = weakRow(*this);
    rightButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto cell = weak.lock()) cell->rightButtonClicked();
    });
    contentView()->addSubview(rightButton_);
    titleLabel_ = ui::Label::create({iconImageView_->frame().maxX() + 10, 0, width - 142, 50});
    titleLabel_->setBackgroundColor(gfx::Color::clearColor());
    titleLabel_->setNumberOfLines(2);
    titleLabel_->setLineBreakMode(typeset::LineBreakMode::TruncateTail);
    titleLabel_->setFont(typeset::Font::systemFont(12));
    titleLabel_->setTextColor(gfx::Color::fromRgb(0x2D2D2D));
    contentView()->addSubview(titleLabel_);
    claim_ = std::make_shared<QVCommunityTaskClaim>(std::static_pointer_cast<ui::View>(shared_from_this()), rightButton_);
}

void QVCommunityTaskCell::setObject(base::ObjectPtr object) {
    QVCommunityCell::setObject(object);
    buildViews();
    auto task = std::dynamic_pointer_cast<QVCommunityTaskObject>(object);
    if (task && task->pid) iconImageView_->setImage(ImageResource::imageForKey(task->imageName()));
    reloadTableViewCell();
}

void QVCommunityTaskCell::reloadTableViewCell() {
    auto task = std::dynamic_pointer_cast<QVCommunityTaskObject>(object());
    if (!task || !titleLabel_) return;
    titleLabel_->setText(task->contentDesc());
    rightButton_->setTitle(task->rightDesc());
    rightButton_->setBorderColor(task->borderColor());
    rightButton_->setBackgroundColor(task->fillColor());
    rightButton_->setUserInteractionEnabled(task->enabled());
    rightButton_->setTitleColor(task->rightDescColor());
}

void QVCommunityTaskCell::rightButtonClicked() {
    auto task = std::dynamic_pointer_cast<QVCommunityTaskObject>(object());
    if (!task || !rightButton_->userInteractionEnabled()) return;
    QVAnalytics::shared().logEvent("community_mission_award");
    rightButton_->setUserInteractionEnabled(false);
    claim_->sendEvent(task->taskIdText(), task->receiveExperience);
}

void QVCommunityTaskCell::prepareForReuse() {
    QVCommunityCell::prepareForReuse();
    if (claim_) claim_->removeFromLabel();
}

std::shared_ptr<ui::Label> QVCommunityTaskCell::fromLabel() const { return claim_ ? claim_->fromLabel() : nullptr; }

// ---- Closing note

QVCommunityTaskBottomCell::QVCommunityTaskBottomCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : QVCommunityCell(style, std::move(reuseIdentifier)) {}

double QVCommunityTaskBottomCell::tableViewRowHeightForObject(ui::TableView*, const base::ObjectPtr&) { return 50; }

void QVCommunityTaskBottomCell::setObject(base::ObjectPtr object) {
    QVCommunityCell::setObject(object);
    if (!descLabel_) {
        const double width = screenWidth();
        descLabel_ = ui::Label::create({20, 0, width - 40, 40});
        descLabel_->setBackgroundColor(gfx::Color::clearColor());
        descLabel_->setNumberOfLines(2);
        descLabel_->setLineBreakMode(typeset::LineBreakMode::CharWrap);
        descLabel_->setFont(typeset::Font::systemFont(12));
        descLabel_->setTextColor(gfx::Color::fromRgb(0x828282));
        contentView()->addSubview(descLabel_);
        bottomView_ = std::make_shared<ui::View>(gfx::Rect{0, 40, width, 10});
        bottomView_->setBackgroundColor(gfx::Color::fromRgb(0xE8E8E8));
        contentView()->addSubview(bottomView_);
        setBackgroundColor(gfx::Color::whiteColor());
    }
    auto bottom = std::dynamic_pointer_cast<QVCommunityTaskBottomObject>(object);
    if (bottom) descLabel_->setText(bottom->content ? bottom->content->utf8() : std::string());
}

// ---- Selector

QVCommunityTaskSelectorCell::QVCommunityTaskSelectorCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : QVCommunityCell(style, std::move(reuseIdentifier)) {}

double QVCommunityTaskSelectorCell::tableViewRowHeightForObject(ui::TableView*, const base::ObjectPtr&) { return 45; }

void QVCommunityTaskSelectorCell::buildViews() {
    if (segView_) return;
    const double width = screenWidth();
    segView_ = ui::ImageView::create(nullptr);
    segView_->setFrame({10, 0, width - 20, 30});
    segView_->setBackgroundColor(gfx::Color::clearColor());
    segView_->setUserInteractionEnabled(true);
    segView_->setClipsToBounds(true);
    segView_->setCornerRadius(14);
    segView_->setBorderWidth(1);
    segView_->setBorderColor(communityHexColor("ffd855"));
    contentView()->addSubview(segView_);

    const double segment = segView_->frame().width() * 0.5 - 0.75;
    const double height = segView_->frame().height() - 1;
    auto makeSegment = [&](const char* title, double x, std::shared_ptr<ui::View>& badge) {
        auto button = ui::Button::create(ui::ButtonType::Custom, {x, 0.5, segment, height});
        button->setTitle(std::string(title));
        button->titleLabel()->setFont(typeset::Font::systemFont(13));
        button->setTitleColor(communityHexColor("#b6b6b6"));
        button->setTitleColor(communityHexColor("#2d2d2d"), ui::ControlState::Selected);
        button->setBackgroundImage(ImageQVAdd::imageWithColor(communityHexColor("ffd855"), {segment, height}),
                                   ui::ControlState::Selected);
        button->setBackgroundImage(ImageQVAdd::imageWithColor(gfx::Color::clearColor(), {segment, height}));
        segView_->addSubview(button);
        badge = std::make_shared<ui::View>(gfx::Rect{0, 0, 5, 5});
        badge->setCornerRadius(2.5);
        badge->setClipsToBounds(true);
        badge->setBackgroundColor(gfx::Color(1.0, 0.328, 0.311, 1));
        const double titleWidth = widthForFont(title, button->titleLabel()->font());
        badge->setCenter({(titleWidth + segment) / 2 + 3, 9});
        badge->setUserInteractionEnabled(false);
        badge->setHidden(true);
        button->addSubview(badge);
        return button;
    };
    personalTaskBtn_ = makeSegment("单人任务", 0.5, personalBadgeView_);
    personalTaskBtn_->setSelected(true);
    teamTaskBtn_ = makeSegment("多人任务", personalTaskBtn_->frame().maxX() + 0.5, teamBadgeView_);
    auto weak = weakRow(*this);
    personalTaskBtn_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto cell = weak.lock()) cell->tapPersonalTaskBtn();
    });
    teamTaskBtn_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto cell = weak.lock()) cell->tapTeamTaskBtn();
    });
    lineView_ = std::make_shared<ui::View>(gfx::Rect{personalTaskBtn_->frame().maxX(), 0, 0.5, segView_->frame().height()});
    lineView_->setBackgroundColor(communityHexColor("#e8e8e8"));
    segView_->addSubview(lineView_);
}

void QVCommunityTaskSelectorCell::setObject(base::ObjectPtr object) {
    QVCommunityCell::setObject(object);
    buildViews();
    auto selector = std::dynamic_pointer_cast<QVCommunityTaskSelectorObject>(object);
    if (!selector) return;
    teamTaskBtn_->setSelected(selector->isTeamTask);
    personalTaskBtn_->setSelected(!selector->isTeamTask);
    teamBadgeView_->setHidden(selector->teamTaskBadgeCount() < 1);
    personalBadgeView_->setHidden(selector->personalTaskBadgeCount() < 1);
}

void QVCommunityTaskSelectorCell::reload() { setObject(object()); }

void QVCommunityTaskSelectorCell::tapPersonalTaskBtn() {
    if (personalTaskBtn_->selected()) return;
    personalTaskBtn_->setSelected(true);
    teamTaskBtn_->setSelected(false);
    if (auto selector = std::dynamic_pointer_cast<QVCommunityTaskSelectorObject>(object())) selector->isTeamTask = false;
    if (auto panel = delegate()) panel->cellDidClickPersonalTask(*this);
}

void QVCommunityTaskSelectorCell::tapTeamTaskBtn() {
    if (teamTaskBtn_->selected()) return;
    teamTaskBtn_->setSelected(true);
    personalTaskBtn_->setSelected(false);
    if (auto selector = std::dynamic_pointer_cast<QVCommunityTaskSelectorObject>(object())) selector->isTeamTask = true;
    if (auto panel = delegate()) panel->cellDidClickTeamTask(*this);
}

#include "app/FansGroup/Community/QVCommunityTeamTaskCell.h"

#include <cstdio>

#include "app/FansGroup/Community/CommunityText.h"
#include "app/FansGroup/Community/QVCommunityTaskClaim.h"
#include "app/FansGroup/Community/QVCommunityTeamTaskObject.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/String.h"
#include "platform/gfx/Color.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/LineBreakMode.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/Label.h"

QV_REGISTER_CLASS(QVCommunityTeamTaskCell)

namespace {

double teamTextWidth() { return QVCommunityCell::screenWidth() - 97; }

gfx::Size teamTextSize(const std::string& text, typeset::LineBreakMode mode) {
    return sizeForFont(text, typeset::Font::systemFont(12), {teamTextWidth(), 1e7}, mode);
}

std::string teamText(const std::shared_ptr<base::String>& text) { return text ? text->utf8() : std::string(); }

std::string teamRewardText(const QVCommunityTeamTaskObject& task) {
    return communityFormat("主播自定义奖励:%@", {teamText(task.rewardDesc)});
}

std::string twoDigits(long value) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%.2ld", value);
    return buffer;
}

} // namespace

QVCommunityTeamTaskCell::QVCommunityTeamTaskCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : QVCommunityCell(style, std::move(reuseIdentifier)) {}

QVCommunityTeamTaskCell::~QVCommunityTeamTaskCell() {
    if (claim_) claim_->removeFromLabel();
}

double QVCommunityTeamTaskCell::tableViewRowHeightForObject(ui::TableView*, const base::ObjectPtr& object) {
    auto task = std::dynamic_pointer_cast<QVCommunityTeamTaskObject>(object);
    if (!task) return 72;
    const double desc = teamTextSize(teamText(task->teamTaskDesc), typeset::LineBreakMode::WordWrap).height;
    const double reward = teamText(task->rewardDesc).empty()
                              ? 0
                              : teamTextSize(teamRewardText(*task), typeset::LineBreakMode::WordWrap).height;
    return desc + 32 + reward + 40;
}

void QVCommunityTeamTaskCell::buildViews() {
    if (titleLabel_) return;
    const double width = screenWidth();
    const double text = teamTextWidth();
    const auto dark = gfx::Color::fromRgb(0x2D2D2D);
    rightButton_ = ui::Button::create(ui::ButtonType::Custom, {width - 15 - 52, 12, 52, 26});
    rightButton_->setClipsToBounds(true);
    rightButton_->setCornerRadius(12);
    rightButton_->setBorderWidth(1);
    rightButton_->setBorderColor(communityHexColor("ffd855"));
    rightButton_->setBackgroundColor(communityHexColor("ffd855"));
    rightButton_->titleLabel()->setFont(typeset::Font::systemFont(12));
    rightButton_->setTitleColor(gfx::Color::whiteColor());
    std::weak_ptr<QVCommunityTeamTaskCell> weak = std::static_pointer_cast<QVCommunityTeamTaskCell>(shared_from_this());
    rightButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto cell = weak.lock()) cell->rightButtonClicked();
    });
    contentView()->addSubview(rightButton_);
    auto label = [&](const gfx::Rect& frame, double size, const gfx::Color& colour) {
        auto made = ui::Label::create(frame);
        made->setBackgroundColor(gfx::Color::clearColor());
        made->setFont(typeset::Font::systemFont(size));
        made->setTextColor(colour);
        contentView()->addSubview(made);
        return made;
    };
    titleLabel_ = label({15, 0, text, 32}, 15, dark);
    titleLabel_->setLineBreakMode(typeset::LineBreakMode::TruncateTail);
    taskDescLabel_ = label({15, 32, text, 32}, 12, dark);
    taskDescLabel_->setNumberOfLines(0);
    taskDescLabel_->setLineBreakMode(typeset::LineBreakMode::TruncateTail);
    taskStatusLabel_ = label({15, 64, width - 30, 20}, 14, communityHexColor("ffd855"));
    rewardDescLabel_ = label({15, 0, text, 32}, 12, gfx::Color::fromRgb(0x828282));
    rewardDescLabel_->setNumberOfLines(0);
    rewardDescLabel_->setLineBreakMode(typeset::LineBreakMode::CharWrap);
    splitView_ = std::make_shared<ui::View>(gfx::Rect{15, 0, width - 15, 1});
    splitView_->setBackgroundColor(gfx::Color::fromRgb(0xE8E8E8));
    contentView()->addSubview(splitView_);
    claim_ = std::make_shared<QVCommunityTaskClaim>(std::static_pointer_cast<ui::View>(shared_from_this()), rightButton_);
}

void QVCommunityTeamTaskCell::setObject(base::ObjectPtr object) {
    QVCommunityCell::setObject(object);
    buildViews();
    auto task = std::dynamic_pointer_cast<QVCommunityTeamTaskObject>(object);
    if (!task) return;
    const double width = screenWidth();

    const std::string suffix = " (" + std::to_string(task->current) + "/" + std::to_string(task->max) + ")";
    const std::string name = teamText(task->name);
    auto title = typeset::AttributedString::make(name + suffix);
    // Only the first digit of today's openings stands out.
    const auto at = typeset::AttributedString::make(name)->length() + 2;
    title->setForegroundColor(base::Range{at, 1}, communityHexColor("ffd855"));
    titleLabel_->setAttributedText(title);

    const std::string desc = teamText(task->teamTaskDesc);
    taskDescLabel_->setText(desc);
    auto descSize = teamTextSize(desc, typeset::LineBreakMode::WordWrap);
    taskDescLabel_->setFrame({15, 32, descSize.width, descSize.height});

    if (!teamText(task->rewardDesc).empty()) {
        const auto reward = teamRewardText(*task);
        rewardDescLabel_->setText(reward);
        auto size = teamTextSize(reward, typeset::LineBreakMode::CharWrap);
        rewardDescLabel_->setFrame({15, 0, size.width, size.height});
    } else {
        rewardDescLabel_->setText("");
        auto frame = rewardDescLabel_->frame();
        frame.size.height = 0;
        rewardDescLabel_->setFrame(frame);
    }

    if (task->teamTaskStatus == 1 && task->restTime > 0) {
        const long rest = static_cast<long>(task->restTime);
        taskStatusLabel_->setText("倒计时" + twoDigits(rest / 3600) + ":" + twoDigits(rest % 3600 / 60) + ":" +
                                  twoDigits(rest % 60) + ", 当前进度" + std::to_string(task->childProcess) + "/" +
                                  std::to_string(task->childPurpose));
    } else {
        taskStatusLabel_->setText(task->current == task->max ? "今日已达开启上限" : "未开启");
    }

    auto status = taskStatusLabel_->frame();
    status.origin.y = taskDescLabel_->frame().maxY() + 5;
    taskStatusLabel_->setFrame(status);
    auto reward = rewardDescLabel_->frame();
    reward.origin.y = status.maxY() + 5;
    rewardDescLabel_->setFrame(reward);

    rightButton_->setTitle(task->rightDesc());
    rightButton_->setBorderColor(task->borderColor());
    rightButton_->setBackgroundColor(task->fillColor());
    rightButton_->setUserInteractionEnabled(task->enabled());
    rightButton_->setTitleColor(task->rightDescColor());
    rightButton_->setHidden(task->role == 4);

    gfx::Rect split{isLastCell ? 0.0 : 15.0, tableViewRowHeightForObject(nullptr, task) - 1,
                    isLastCell ? width : width - 15, 1};
    if (task->taskType == 3) split.size.width = 0;
    if (task->role == 4 && task->taskType == 4) split.size.width = 0;
    splitView_->setFrame(split);
}

void QVCommunityTeamTaskCell::reload() { setObject(object()); }

void QVCommunityTeamTaskCell::rightButtonClicked() {
    auto task = std::dynamic_pointer_cast<QVCommunityTeamTaskObject>(object());
    if (!task || !rightButton_->userInteractionEnabled()) return;
    rightButton_->setUserInteractionEnabled(false);
    claim_->sendEvent(task->taskIdText(), task->receiveExperience);
}

void QVCommunityTeamTaskCell::prepareForReuse() {
    QVCommunityCell::prepareForReuse();
    if (claim_) claim_->removeFromLabel();
}

std::shared_ptr<ui::Label> QVCommunityTeamTaskCell::fromLabel() const { return claim_ ? claim_->fromLabel() : nullptr; }

#include "app/FansGroup/Community/QVCommunityTaskClaim.h"

#include "app/FansGroup/Community/CommunityText.h"
#include "app/NetWork/Socket/SocketIO/QVSocketIOResponse.h"
#include "app/NetWork/Socket/SocketIO/SocketIOCenter.h"
#include "app/QVCore/QVApp.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"
#include "platform/gfx/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TimingFunction.h"
#include "platform/ui/Window.h"

QVCommunityTaskClaim::QVCommunityTaskClaim(std::weak_ptr<ui::View> row, std::weak_ptr<ui::Button> button)
    : row_(std::move(row)), button_(std::move(button)) {}

QVCommunityTaskClaim::~QVCommunityTaskClaim() { removeFromLabel(); }

void QVCommunityTaskClaim::sendEvent(const std::string& taskId, std::int64_t experience) {
    auto params = base::Dictionary::make({{"tid", base::String::make(taskId)}});
    std::weak_ptr<QVCommunityTaskClaim> weak = weak_from_this();
    SocketIOCenterUtility::sendEventRequest(
        "DailyTaskReceive", params, [weak, experience](const std::shared_ptr<QVSocketIOResponse>& response) {
            auto claim = weak.lock();
            if (!claim || !claim->row_.lock()) return;
            if (!response || response->status != 0) {
                if (auto button = claim->button_.lock()) button->setUserInteractionEnabled(true);
                if (auto window = QVApp::sharedApp().appWindow()) showTimedHUD(window, true, "领取奖励失败");
                return;
            }
            claim->playAnimation(experience);
        });
}

std::shared_ptr<ui::View> QVCommunityTaskClaim::getSuperView() const {
    auto row = row_.lock();
    auto parent = row ? row->superview() : nullptr;
    if (!parent) return nullptr;
    if (std::dynamic_pointer_cast<ui::TableView>(parent)) return parent;
    auto above = parent->superview();
    return above ? above : parent;
}

void QVCommunityTaskClaim::playAnimation(std::int64_t experience) {
    removeFromLabel();
    auto host = getSuperView();
    auto button = button_.lock();
    if (!host || !button) return;
    button->layoutIfNeeded();  // the title sits where the button draws it
    const auto& title = button->titleLabel();
    const auto centre = title->convertPointToView(title->bounds().center(), host.get());
    fromLabel_ = ui::Label::create({0, 0, button->bounds().width(), button->bounds().height()});
    fromLabel_->setCenter(centre);
    fromLabel_->setTextAlignment(ui::TextAlignment::Center);
    fromLabel_->setText(communityFormat("活跃+%zd", {std::to_string(experience)}));
    fromLabel_->setTextColor(communityHexColor("#ffd855"));
    fromLabel_->setBackgroundColor(gfx::Color::clearColor());
    fromLabel_->setFont(title->font());
    fromLabel_->setUserInteractionEnabled(false);
    host->addSubview(fromLabel_);

    auto rise = ui::BasicAnimation::create("position.y");
    rise->fromValue = centre.y;
    rise->toValue = centre.y - kRise;
    auto fade = ui::BasicAnimation::create("opacity");
    fade->fromValue = 1.0;
    fade->toValue = 0.8;
    auto group = ui::AnimationGroup::create();
    group->animations = {rise, fade};
    group->duration = kSeconds;
    group->timingFunction = ui::TimingFunction::named(ui::TimingFunction::Name::EaseOut);
    group->delegate = weak_from_this();
    group->fillMode = ui::FillMode::Forwards;
    group->removedOnCompletion = true;
    fromLabel_->addAnimation(*group, "ani");
    // Rest where the rise ends.
    fromLabel_->setCenter({centre.x, centre.y - kRise});
}

void QVCommunityTaskClaim::animationDidStop(ui::Animation&, bool finished) {
    ui::Transaction::begin();
    ui::Transaction::setDisableActions(true);
    if (finished) removeFromLabel();
    ui::Transaction::commit();
}

void QVCommunityTaskClaim::removeFromLabel() {
    if (!fromLabel_) return;
    if (fromLabel_->superview()) fromLabel_->removeFromSuperview();
    fromLabel_.reset();
}

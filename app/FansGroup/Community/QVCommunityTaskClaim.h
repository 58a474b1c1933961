#pragma once
// Claiming a task's reward from its row, shared by the personal and team
// task rows: one "DailyTaskReceive" per tap, the refusal toast, and the
// "活跃+N" float that rises 23 points over 0.6 s above the row. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Animation.h"

namespace ui {
class Button;
class Label;
class View;
} // namespace ui

class QVCommunityTaskClaim : public ui::AnimationDelegate, public std::enable_shared_from_this<QVCommunityTaskClaim> {
public:
    static constexpr double kRise = 23;
    static constexpr double kSeconds = 0.6;

    QVCommunityTaskClaim(std::weak_ptr<ui::View> row, std::weak_ptr<ui::Button> button);
    ~QVCommunityTaskClaim() override;

    // Sends the claim; the button takes taps again on a refusal and the
    // float plays on success, while the row lives.
    void sendEvent(const std::string& taskId, std::int64_t experience);
    void playAnimation(std::int64_t experience);
    void removeFromLabel();
    // The table the row sits in (the row's superview or the one above it).
    std::shared_ptr<ui::View> getSuperView() const;
    const std::shared_ptr<ui::Label>& fromLabel() const { return fromLabel_; }

    void animationDidStop(ui::Animation& animation, bool finished) override;

private:
    std::weak_ptr<ui::View> row_;
    std::weak_ptr<ui::Button> button_;
    std::shared_ptr<ui::Label> fromLabel_;
};

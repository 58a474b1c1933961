#pragma once

// The phone room's star button with its own free-star manager: disabled until
// the room bus announces the room ("kRMMessageRoomInfoChanged", each one loads
// the status again), then the manager's reports become the badge, the ring
// and the enabled state. The room sends the stars and calls
// didSendSucWithCount after each accepted send. Main thread.

#include <cstdint>
#include <memory>

#include "app/Room/Controllers/QVStarDelegate.h"
#include "app/Room/Views/RMStarSendView.h"

class QVStarManager;

class RMStarView : public RMStarSendView, public QVStarDelegate {
public:
    static std::shared_ptr<RMStarView> initWithFrame(const gfx::Rect& frame = {});
    explicit RMStarView(const gfx::Rect& frame);
    ~RMStarView() override;

    void setReady();
    bool isReady() const { return isReady_; }
    void didSendSucWithCount(std::uint64_t count);
    // Seconds until the next star as the ring shows it; -1 when none comes today.
    std::int64_t nextStarSeconds() const;
    double starGapDuration() const { return starGapDuration_; }
    const std::shared_ptr<QVStarManager>& starManager() const { return starManager_; }

    // QVStarDelegate
    void setStarSendBtnEnabled(bool enabled) override;
    void onFreePresendProgress(double progress, double duration, double gap) override;
    void onUpdateStarPresentCount(std::int64_t count) override;

    std::string dumpClassName() const override { return "RMStarView"; }

protected:
    void build() override;

private:
    std::shared_ptr<QVStarManager> starManager_;
    double starGapDuration_ = 0;
    bool isReady_ = false;
};

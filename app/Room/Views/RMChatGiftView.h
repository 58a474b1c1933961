#pragma once

// The single-anchor room's gift strip: at most two rows above the chat list
// telling who sent which gift. Gift messages are taken from the room's first
// user count on, queued, and turned into rows one every 0.4 s; a continuing
// combo updates its row in place, anything else waits for a row of its own.
// A row slides in from the left, stays 3.3 s after its last update and rises
// away; a new row comes only while at most one shows and more than 0.4 s
// after rows last left. A 30 Hz tick runs for the strip's life; the intake
// timer reaches the strip weakly and ends with it. Main thread.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace base {
class Timer;
}
class RMChatGiftLayout;
class RMChatGiftViewCell;
class RMMessage;

class RMChatGiftView : public ui::View {
public:
    static constexpr double kIntakeSeconds = 0.4;
    static constexpr double kEntryGap = 0.4;
    static constexpr std::size_t kRows = 2;
    // Gifts waiting to be taken in, at most: under a burst a combo's newest
    // step replaces its older waiting one, else the oldest goes.
    static constexpr std::size_t kMaxWaiting = 12;

    static gfx::Size defaultSize();
    static std::shared_ptr<RMChatGiftView> create(const gfx::Rect& frame = {});
    explicit RMChatGiftView(const gfx::Rect& frame);
    ~RMChatGiftView() override;

    bool enableGiftDisplay() const { return enableGiftDisplay_; }
    // Off: arriving gifts are ignored; what is queued still shows.
    void setEnableGiftDisplay(bool enable) { enableGiftDisplay_ = enable; }
    std::function<void(const std::string& userId)> didTapUser;

    void addMessage(const std::shared_ptr<RMMessage>& message);
    void addMsg();
    void startTimer();
    void stopTimer();
    void clearAllMessages();
    void tick();

    const std::vector<std::shared_ptr<RMChatGiftViewCell>>& currentCells() const { return currentCells_; }
    const std::deque<std::shared_ptr<RMChatGiftLayout>>& layoutStack() const { return layoutStack_; }
    const std::deque<std::shared_ptr<RMMessage>>& msgArray() const { return msgArray_; }
    const std::shared_ptr<base::Timer>& timer() const { return timer_; }
    double lastCellRemoveTime() const { return lastCellRemoveTime_; }

    std::string dumpClassName() const override { return "RMChatGiftView"; }

private:
    void subscribe();
    void scheduleTick();
    void enqueue(const std::shared_ptr<RMMessage>& message);

    bool enableGiftDisplay_ = true;
    std::vector<std::shared_ptr<RMChatGiftViewCell>> currentCells_;
    std::deque<std::shared_ptr<RMChatGiftLayout>> layoutStack_;
    double lastCellRemoveTime_ = 0;
    std::deque<std::shared_ptr<RMMessage>> msgArray_;
    std::shared_ptr<base::Timer> timer_;
};

#pragma once

// The show room's horn band: two 20-point lanes above the gift strip in
// which paid horns fly from right to left at about 100 points a second, one
// after another in each lane. Horns wait in order, without limit, until a
// lane is free: empty, or its last horn's right end inside the band for more
// than 0.2 s. A tick every 1/30 s starts at most one horn; it runs for the
// band's life and ends with it. Touches fall through. Main thread.

#include <array>
#include <deque>
#include <memory>
#include <vector>

#include "platform/ui/View.h"

class RMChatDanmakuCell;
class RMChatDanmakuLayout;
class RMMessage;

class RMChatDanmakuView : public ui::View {
public:
    static constexpr double kLaneHeight = 20;
    static constexpr double kSpeed = 100;
    static constexpr double kTailGap = 0.2;

    static gfx::Size defaultSize();
    static std::shared_ptr<RMChatDanmakuView> create(const gfx::Rect& frame = {});
    explicit RMChatDanmakuView(const gfx::Rect& frame);
    ~RMChatDanmakuView() override;

    bool enabledReciveMessage() const { return enabledReciveMessage_; }
    // Horns are taken from the room's first user count on; off, the queue
    // and the flying horns stay.
    void setEnabledReciveMessage(bool enabled);
    void addMessage(const std::shared_ptr<RMMessage>& message);
    void clearAllMessages();

    const std::deque<std::shared_ptr<RMChatDanmakuLayout>>& layoutStack() const { return layoutStack_; }
    const std::array<std::vector<std::shared_ptr<RMChatDanmakuCell>>, 2>& currentCells() const { return currentCells_; }

    // One step of the band (what the tick runs).
    void tick();
    std::string dumpClassName() const override { return "RMChatDanmakuView"; }

private:
    void scheduleTick();
    void startHorn(std::size_t lane, double now);

    std::deque<std::shared_ptr<RMChatDanmakuLayout>> layoutStack_;
    std::array<std::vector<std::shared_ptr<RMChatDanmakuCell>>, 2> currentCells_;
    bool enabledReciveMessage_ = false;
};

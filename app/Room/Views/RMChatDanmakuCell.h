#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/View.h"

class QVLabel;
class RMChatDanmakuLayout;

// One flying horn of the show room's band: its text on one 20-point line.
class RMChatDanmakuCell : public ui::View {
public:
    static constexpr double kHeight = 20;

    RMChatDanmakuCell();

    const std::shared_ptr<RMChatDanmakuLayout>& layout() const { return layout_; }
    void setLayout(std::shared_ptr<RMChatDanmakuLayout> layout);
    const std::shared_ptr<QVLabel>& label() const { return label_; }

    // When the horn's right end has come into the band (media seconds).
    double tailDisplayTime = 0;
    // 0 the lower lane, 1 the upper.
    std::uint64_t row = 0;

    gfx::Size sizeThatFits(gfx::Size size) const override;
    std::string dumpClassName() const override { return "RMChatDanmakuCell"; }

private:
    std::shared_ptr<QVLabel> label_;
    std::shared_ptr<RMChatDanmakuLayout> layout_;
};

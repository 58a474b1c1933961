#pragma once

// The chat area in the lower left corner of the single-anchor room's video:
// from the bottom up the chat list, the gift strip 8 points above it and, in
// show rooms (type 0) only, the horn band 10 points above that. Phone
// broadcasts (type 8) have no band; any other type gives an empty area that
// ignores its blocks. The overlay's four action blocks are handed down: a
// user tap to the list and the strip, the rest to the list. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/View.h"

class RMChatDanmakuView;
class RMChatGiftView;
class RMChatMessageView;
class RMPLURedPackModel;

class RMChatView : public ui::View {
public:
    static constexpr double kGiftGap = 8;
    static constexpr double kDanmakuGap = 10;

    using TapUserBlock = std::function<void(const std::string& userId)>;
    using TapRedEnvelopeBlock = std::function<void(const std::shared_ptr<RMPLURedPackModel>& redPack)>;
    using AtUserBlock = std::function<void(const std::string& userId, const std::string& userName)>;
    using ReportUserBlock =
        std::function<void(const std::string& userId, const std::string& userName, const std::string& text)>;

    static std::shared_ptr<RMChatView> viewWithType(std::uint64_t type);
    RMChatView(const gfx::Rect& frame, std::uint64_t type);

    std::uint64_t type() const { return type_; }
    const std::shared_ptr<RMChatMessageView>& messageView() const { return messageView_; }
    const std::shared_ptr<RMChatGiftView>& giftView() const { return giftView_; }
    const std::shared_ptr<RMChatDanmakuView>& danmakuView() const { return danmakuView_; }

    void setDidTapUser(TapUserBlock block);
    void setDidTapRedEnvelope(TapRedEnvelopeBlock block);
    void setDidAtUser(AtUserBlock block);
    void setDidReportUser(ReportUserBlock block);
    const TapUserBlock& didTapUser() const { return didTapUser_; }
    const TapRedEnvelopeBlock& didTapRedEnvelope() const { return didTapRedEnvelope_; }
    const AtUserBlock& didAtUser() const { return didAtUser_; }
    const ReportUserBlock& didReportUser() const { return didReportUser_; }

    bool enabledReciveMessage() const { return enabledReciveMessage_; }
    // The chat list and the band; the strip keeps its own subscription.
    void setEnabledReciveMessage(bool enabled);
    void clearAll();
    void clearAllButKeepSystemMessages();

    std::string dumpClassName() const override { return "RMChatView"; }

private:
    void build();

    std::shared_ptr<RMChatMessageView> messageView_;
    std::shared_ptr<RMChatGiftView> giftView_;
    std::shared_ptr<RMChatDanmakuView> danmakuView_;
    std::uint64_t type_ = 0;
    TapUserBlock didTapUser_;
    TapRedEnvelopeBlock didTapRedEnvelope_;
    AtUserBlock didAtUser_;
    ReportUserBlock didReportUser_;
    bool enabledReciveMessage_ = false;
};

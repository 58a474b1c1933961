#pragma once

// The landscape gift panel of a room's full-screen video. Here only what its
// owner (QVGiftViewManager) gives it is kept: the live-house flag, whether
// several anchors can receive, the send, recharge and refresh blocks, and the
// loading flag; the panel's own pages, count lists and bottom bar are built
// on top of this. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/View.h"

class QVLandscapeGiftView : public ui::View {
public:
    // (gift name, gift id, count, anchor id)
    using SendBlock = std::function<void(const std::string& giftName, const std::string& giftId, std::int64_t count,
                                         const std::string& anchorId)>;

    static std::shared_ptr<QVLandscapeGiftView> initWithFrame(const gfx::Rect& frame, bool isLiveHouse);
    QVLandscapeGiftView(const gfx::Rect& frame, bool isLiveHouse);

    bool isLiveHouse() const { return isLiveHouse_; }
    bool canMultiSendGift() const { return canMultiSendGift_; }
    void setCanMultiSendGift(bool multi) { canMultiSendGift_ = multi; }
    const SendBlock& sendPresentBlock() const { return sendPresentBlock_; }
    void setSendPresentBlock(SendBlock block) { sendPresentBlock_ = std::move(block); }
    const SendBlock& sendPacketBlock() const { return sendPacketBlock_; }
    void setSendPacketBlock(SendBlock block) { sendPacketBlock_ = std::move(block); }
    const std::function<void()>& chargeBlock() const { return chargeBlock_; }
    void setChargeBlock(std::function<void()> block) { chargeBlock_ = std::move(block); }
    const std::function<void()>& refreshBlock() const { return refreshBlock_; }
    void setRefreshBlock(std::function<void()> block) { refreshBlock_ = std::move(block); }
    bool isLoading() const { return isLoading_; }
    void setIsLoading(bool loading) { isLoading_ = loading; }

    std::string dumpClassName() const override { return "QVLandscapeGiftView"; }

private:
    bool isLiveHouse_ = false;
    bool canMultiSendGift_ = false;
    SendBlock sendPresentBlock_;
    SendBlock sendPacketBlock_;
    std::function<void()> chargeBlock_;
    std::function<void()> refreshBlock_;
    bool isLoading_ = false;
};

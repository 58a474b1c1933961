#pragma once

// The owner of a portrait gift panel (the gift panel owner QVGiftViewManager,
// or a live-house room): it gives the host view, opens recharge, performs the
// panel's sends and loads the catalogue again. The panel asks respondsTo()
// before every optional call; a send must end in exactly one of its blocks.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Object.h"

namespace ui {
class View;
}

enum class PresentOwnerCall {
    TapRecharge,
    SendPresent,
    SendRedPacket,
    SendPack,
    ReloadGift,
    RequestAnchors,
};

class PresentVerticalViewDelegate {
public:
    using Done = std::function<void()>;
    using AnchorsDone = std::function<void(const std::vector<base::ObjectPtr>& anchors)>;

    virtual ~PresentVerticalViewDelegate() = default;

    // Required.
    virtual bool isLiveHouse() = 0;
    virtual std::shared_ptr<ui::View> suView() = 0;

    virtual bool respondsTo(PresentOwnerCall) const { return false; }
    virtual void tapRechageButton() {}
    // (gift id, name, count, recipient anchor id, success, failure)
    virtual void tagSendPresentButton(const std::string& /*giftId*/, const std::string& /*name*/,
                                      std::int64_t /*count*/, const std::string& /*actId*/, Done /*suc*/,
                                      Done /*fail*/) {}
    virtual void tagSendRedPacketButton(const std::string& /*giftId*/, const std::string& /*name*/,
                                        std::int64_t /*count*/, const std::string& /*actId*/, Done /*suc*/,
                                        Done /*fail*/) {}
    virtual void tapSendPackButton(const std::string& /*giftId*/, const std::string& /*name*/, std::int64_t /*count*/,
                                   const std::string& /*actId*/, Done /*suc*/, Done /*fail*/) {}
    virtual void reloadGiftSuc(Done /*suc*/, Done /*fail*/) {}
    virtual void requestForMulityAnchorsWithSuccess(AnchorsDone /*success*/, Done /*failed*/) {}
};

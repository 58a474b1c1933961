#pragma once

// The process-wide keeper of the latest gift drop ("kRMMessageGiftDrop"): a
// drop waits once its floating picture is ready (cached, downloaded, or the
// stand-in picture when the download gives none); the next like tap collects
// it, and 2 s later the room's popup block gets the drop with its picture.
// A newer drop replaces a waiting one. Main thread only.

#include <functional>
#include <memory>

#include "platform/base/Object.h"

namespace gfx {
class Image;
}
class RMGiftDropInfo;
class RMGiftDropObject;

class RMFlowingGiftDropManager : public base::Object {
public:
    static constexpr double kPopupDelay = 2;
    using PopupBlock = std::function<void(const std::shared_ptr<RMGiftDropObject>&)>;

    static RMFlowingGiftDropManager& sharedManager();
    // A manager of its own (tests); subscribes to the bus like the shared one.
    static std::shared_ptr<RMFlowingGiftDropManager> create();
    ~RMFlowingGiftDropManager() override;

    // Takes a drop as the bus delivers it.
    void takeDrop(const std::shared_ptr<RMGiftDropInfo>& drop);
    // The waiting drop, collected; null when none waits.
    std::shared_ptr<RMGiftDropObject> fireFlowingIsFropGift();
    void downloadAndShowGiftImage();

    bool giftDroped() const { return giftDroped_; }
    const std::shared_ptr<RMGiftDropInfo>& giftDropInfo() const { return giftDropInfo_; }
    const std::shared_ptr<gfx::Image>& giftFlowingImage() const { return giftFlowingImage_; }
    const PopupBlock& popupFlowingDropGiftImage() const { return popup_; }
    void setPopupFlowingDropGiftImage(PopupBlock block) { popup_ = std::move(block); }

private:
    void subscribe();
    void ready(const std::shared_ptr<RMGiftDropInfo>& drop, std::shared_ptr<gfx::Image> image);
    void showLater(std::shared_ptr<gfx::Image> image);

    bool giftDroped_ = false;
    std::shared_ptr<RMGiftDropInfo> giftDropInfo_;
    std::shared_ptr<gfx::Image> giftFlowingImage_;
    PopupBlock popup_;
};

#pragma once

// The owner of one room's gift panels. A room (or the phone-room adapter
// RMGiftView) binds it to the room once the profile has arrived; it brings
// the gift catalogue up to date, fetches the anchors of a multi-anchor live
// house, the user's packet items and (in show rooms) the red-packet items,
// creates the portrait panel (PresentVerticalView, or PresentMultiVerticalView
// in a live house of kind 9) and the landscape panel on first use, opens the
// portrait panel on request, and turns every send a panel reports into one
// call of its delegate, which performs it. It never sends a gift itself.
//
// Main thread. The room holds the manager, the manager its panels; panels
// and request completions hold it weakly, except the sign and catalogue
// requests, which keep it until they have run.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Room/Controllers/QVGiftViewManagerDelegate.h"
#include "app/Room/Views/PresentVerticalViewDelegate.h"
#include "platform/base/Object.h"
#include "platform/base/ObserverToken.h"
#include "platform/gfx/Size.h"

namespace gfx {
class Image;
}
class BaseRequest;
class GiftRedPacketObject;
class PresentVerticalView;
class QVAudienceAnchorRankShowItem;
class QVLandscapeGiftView;
class QVUserPackObject;
class RoomObject;

inline constexpr const char* kAchievementReceiveRewardNotification = "AchievementReceiveRewardNotification";

class QVGiftViewManager : public base::Object, public PresentVerticalViewDelegate {
    QV_CLASS(QVGiftViewManager, base::Object)
public:
    enum LoadState : std::int64_t { NotLoaded = 0, Loading = 1, Loaded = 2, Failed = 3, NoGifts = 4 };
    static constexpr const char* kClickPresentEvent = "click_present_in_livehouse";
    static constexpr const char* kOwnRoomText = "不能给自己送礼哦";
    static constexpr const char* kNoGiftsText = "本房间暂不支持送礼";
    static constexpr const char* kShortOfCoinsText = "余额不足";

    static std::shared_ptr<QVGiftViewManager> create();
    QVGiftViewManager();
    // The one rule for red-packet items: they are fetched, shown and sent only
    // where a sent item becomes a packet the room shows, that is in show rooms.
    static bool sellsRedPacketItems(bool isLiveHouse, const RoomObject* room);
    ~QVGiftViewManager() override;

    std::shared_ptr<QVGiftViewManagerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QVGiftViewManagerDelegate> delegate) { delegate_ = std::move(delegate); }

    void initialDatas(bool isLiveHouse, const std::shared_ptr<RoomObject>& room, gfx::Size playerSize);
    void openPresentBox();
    // Opens the portrait panel for an anchor chosen elsewhere in the room.
    void updateAnchorsWithImage(const std::shared_ptr<gfx::Image>& image, const std::string& faceUrl,
                                std::int64_t index, const std::string& anchorId);
    // Created on first use.
    std::shared_ptr<PresentVerticalView> verticalView();
    std::shared_ptr<QVLandscapeGiftView> horizontalView();
    bool hasVerticalView() const { return verticalView_ != nullptr; }

    void loadGift();
    void loadGiftFromReward() { loadGift(); }
    void loadGiftConfigure();
    void loadMulityAnchors();
    void loadRedPackets();
    void reloadPresentView();
    void loadGiftFailed();
    // After the server refused a send for want of coins: the balance is read
    // again from the server and both panels show it.
    void refreshBalance();
    std::vector<std::shared_ptr<QVAudienceAnchorRankShowItem>> horizontalGiftArray() const;

    bool isLiveHouseRoom() const { return isLiveHouse_; }
    const std::shared_ptr<RoomObject>& liveHouseObject() const { return liveHouseObject_; }
    const std::vector<std::shared_ptr<QVAudienceAnchorRankShowItem>>& anchors() const { return anchors_; }
    const std::vector<std::shared_ptr<GiftRedPacketObject>>& redPacDic() const { return redPacDic_; }
    gfx::Size playerViewSize() const { return playerViewSize_; }
    std::int64_t vOpenType() const { return vOpenType_; }
    std::int64_t loadState() const { return loadState_; }
    // What the one-anchor opening stored: only the values given.
    struct OneAnchor {
        std::shared_ptr<gfx::Image> avatar;
        std::optional<std::string> faceUrl;
        std::optional<std::int64_t> index;
        std::optional<std::string> aId;
    };
    const OneAnchor& oneAnchor() const { return oneAnchor_; }

    // ---- the portrait panel's owner calls
    bool isLiveHouse() override { return isLiveHouse_; }
    std::shared_ptr<ui::View> suView() override;
    bool respondsTo(PresentOwnerCall call) const override;
    void tapRechageButton() override;
    void tagSendPresentButton(const std::string& giftId, const std::string& name, std::int64_t count,
                              const std::string& actId, Done suc, Done fail) override;
    void tagSendRedPacketButton(const std::string& giftId, const std::string& name, std::int64_t count,
                                const std::string& actId, Done suc, Done fail) override;
    void tapSendPackButton(const std::string& giftId, const std::string& name, std::int64_t count,
                           const std::string& actId, Done suc, Done fail) override;
    void reloadGiftSuc(Done suc, Done fail) override;

private:
    std::shared_ptr<QVGiftViewManager> sharedManager();
    void fillPanel(const std::optional<std::vector<std::shared_ptr<QVUserPackObject>>>& packets);
    void afterCatalogue();
    void send(const std::string& giftId, const std::string& giftName, std::int64_t count, const std::string& anchorId,
              bool isPacket, bool isRedPack, Done suc, Done fail);
    bool isMultiAnchorHouse() const;
    std::string currentUserId() const;

    std::weak_ptr<QVGiftViewManagerDelegate> delegate_;
    std::shared_ptr<PresentVerticalView> verticalView_;
    std::shared_ptr<QVLandscapeGiftView> horizontalView_;
    bool isLiveHouse_ = false;
    std::shared_ptr<RoomObject> liveHouseObject_;
    std::vector<std::shared_ptr<QVAudienceAnchorRankShowItem>> anchors_;
    std::vector<std::shared_ptr<GiftRedPacketObject>> redPacDic_;
    gfx::Size playerViewSize_;
    std::int64_t vOpenType_ = 0;
    OneAnchor oneAnchor_;
    std::int64_t loadState_ = NotLoaded;
    bool redPacketsAsked_ = false;
    std::shared_ptr<BaseRequest> signRequest_;
    std::shared_ptr<BaseRequest> catalogueRequest_;
    std::shared_ptr<BaseRequest> packsRequest_;
    std::shared_ptr<BaseRequest> balanceRequest_;
    base::ObserverToken rewardObserver_;
};

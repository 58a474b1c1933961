#pragma once

// The gift panel of a room whose video plays full screen in landscape. It
// covers the screen; what shows is a strip along the bottom: a pager of the
// recipient page (multi-recipient live houses only), the gift pages and the
// count page above a 45-point bottom bar. A tapped item's picture flies into
// the bar; the count comes from the count page or is typed on an input bar
// that rides on the keyboard; the send goes to the owner through a block,
// and the panel keeps its choice. A reload cover stands over the strip until
// the pages are filled. A touch above the strip closes the panel.
//
// Main thread. The owner (QVGiftViewManager) creates it once per room, sets
// its blocks and feeds it; the blocks the panel gives its parts hold it weakly.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Object.h"
#include "platform/ui/View.h"

namespace ui {
class ImageView;
}
class GiftObject;
class GiftSegmentInfo;
class QVAudienceAnchorRankShowItem;
class QVGiftNumberView;
class QVLandscapeAnchorCollectionView;
class QVLandscapeCountCollectionView;
class QVLandscapeGiftBottomView;
class QVLandscapeGiftContainerView;
class QVLandscapeGiftRefreshView;
class QVScrollView;
class QVUserPackObject;

class QVLandscapeGiftView : public ui::View {
public:
    // (gift name, gift id, count, anchor id)
    using SendBlock = std::function<void(const std::string& giftName, const std::string& giftId, std::int64_t count,
                                         const std::string& anchorId)>;
    static constexpr double kFlightSeconds = 0.6;
    static constexpr double kFlagResetSeconds = 0.3;
    static constexpr std::int64_t kTypedCountCoins = 2000000000;
    static constexpr const char* kArrowTipText = "要将礼物送给哪位艺人?同一时间只能送给一位艺人";

    static std::shared_ptr<QVLandscapeGiftView> initWithFrame(const gfx::Rect& frame, bool isLiveHouse);
    QVLandscapeGiftView(const gfx::Rect& frame, bool isLiveHouse);

    bool isLiveHouse() const { return isLiveHouse_; }
    bool canMultiSendGift() const { return canMultiSendGift_; }
    void setCanMultiSendGift(bool multi);
    bool isLoading() const { return isLoading_; }
    void setIsLoading(bool loading);
    const std::string& catalogId() const { return catalogId_; }
    void setCatalogId(const std::string& key);
    const std::vector<std::shared_ptr<QVUserPackObject>>& packs() const { return packs_; }
    void setPacks(std::vector<std::shared_ptr<QVUserPackObject>> packs);
    const std::vector<std::shared_ptr<QVAudienceAnchorRankShowItem>>& anchors() const { return anchors_; }
    void setAnchors(std::vector<std::shared_ptr<QVAudienceAnchorRankShowItem>> anchors);
    const std::string& anchorId() const { return anchorId_; }
    void setAnchorId(const std::string& anchorId) { anchorId_ = anchorId; }
    std::int64_t customGiftNumber() const { return customGiftNumber_; }
    void setCustomGiftNumber(std::int64_t number) { customGiftNumber_ = number; }

    const SendBlock& sendPresentBlock() const { return sendPresentBlock_; }
    void setSendPresentBlock(SendBlock block) { sendPresentBlock_ = std::move(block); }
    const SendBlock& sendPacketBlock() const { return sendPacketBlock_; }
    void setSendPacketBlock(SendBlock block) { sendPacketBlock_ = std::move(block); }
    const std::function<void()>& chargeBlock() const { return chargeBlock_; }
    void setChargeBlock(std::function<void()> block);
    const std::function<void()>& refreshBlock() const { return refreshBlock_; }
    void setRefreshBlock(std::function<void()> block);
    const std::function<void()>& closeBlock() const { return closeBlock_; }
    void setCloseBlock(std::function<void()> block) { closeBlock_ = std::move(block); }

    // Rebuilds the gift pages and lays out the pages.
    void reloadData();
    // Null keeps the bar's count and price and refreshes its balance or remainder.
    void updateBottomInfos(const std::shared_ptr<GiftSegmentInfo>& entry);

    void scrollToPage(std::int64_t page);
    void showCountView();
    void showCustomKeyBoard();
    void sendGift(std::int64_t count);
    std::shared_ptr<GiftObject> getGiftObject() const;
    bool hasMulitiSendGift() const { return isLiveHouse_ && canMultiSendGift_; }
    void playAction(const std::shared_ptr<ui::ImageView>& from, const std::shared_ptr<ui::View>& to);
    void animationDidStop(bool finished);

    const base::ObjectPtr& currentObject() const { return currentObject_; }
    const std::shared_ptr<QVAudienceAnchorRankShowItem>& anchorItem() const { return anchorItem_; }
    std::int64_t currentGiftType() const { return currentGiftType_; }
    const std::vector<std::shared_ptr<ui::ImageView>>& fromViews() const { return fromViews_; }
    const std::vector<std::shared_ptr<ui::ImageView>>& fromImageViews() const { return fromImageViews_; }
    // Shared by every panel: 1, "一心一意".
    static std::shared_ptr<GiftSegmentInfo> defaultCount();
    // The in-flight flag a flight's source carries: "1" while it flies.
    static bool isInFlight(const ui::View& source);

    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
    const std::shared_ptr<QVScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<QVLandscapeGiftContainerView>& giftContainerView() const { return giftContainerView_; }
    const std::shared_ptr<QVLandscapeAnchorCollectionView>& anchorCollectionView() const { return anchorCollectionView_; }
    const std::shared_ptr<QVLandscapeCountCollectionView>& countCollectionView() const { return countCollectionView_; }
    const std::shared_ptr<QVLandscapeGiftBottomView>& bottomView() const { return bottomView_; }
    const std::shared_ptr<QVGiftNumberView>& numberView() const { return numberView_; }
    const std::shared_ptr<ui::ImageView>& arrowToastImageView() const { return arrowToastImageView_; }
    const std::shared_ptr<QVLandscapeGiftRefreshView>& refreshView() const { return refreshView_; }

    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
    std::string dumpClassName() const override { return "QVLandscapeGiftView"; }

private:
    void initialViews();
    void initialGiftView();
    void initialAnchorView();
    void initialCountView();
    void initialBottomView();
    void initialNumberView();
    void chooseAnchor(const std::shared_ptr<QVAudienceAnchorRankShowItem>& anchor,
                      const std::shared_ptr<ui::ImageView>& avatar);
    double pageHeight() const;
    std::shared_ptr<QVLandscapeGiftView> sharedPanel();

    bool isLiveHouse_ = false;
    bool canMultiSendGift_ = false;
    bool isLoading_ = false;
    std::string catalogId_;
    std::vector<std::shared_ptr<QVUserPackObject>> packs_;
    std::vector<std::shared_ptr<QVAudienceAnchorRankShowItem>> anchors_;
    std::string anchorId_;
    std::int64_t customGiftNumber_ = 0;
    SendBlock sendPresentBlock_;
    SendBlock sendPacketBlock_;
    std::function<void()> chargeBlock_;
    std::function<void()> refreshBlock_;
    std::function<void()> closeBlock_;

    base::ObjectPtr currentObject_;
    std::shared_ptr<QVAudienceAnchorRankShowItem> anchorItem_;
    std::int64_t currentGiftType_ = 0;
    std::vector<std::shared_ptr<ui::ImageView>> fromViews_;
    std::vector<std::shared_ptr<ui::ImageView>> fromImageViews_;

    std::shared_ptr<ui::View> contentView_;
    std::shared_ptr<QVScrollView> scrollView_;
    std::shared_ptr<QVLandscapeGiftContainerView> giftContainerView_;
    std::shared_ptr<QVLandscapeAnchorCollectionView> anchorCollectionView_;
    std::shared_ptr<QVLandscapeCountCollectionView> countCollectionView_;
    std::shared_ptr<QVLandscapeGiftBottomView> bottomView_;
    std::shared_ptr<QVGiftNumberView> numberView_;
    std::shared_ptr<ui::ImageView> arrowToastImageView_;
    std::shared_ptr<QVLandscapeGiftRefreshView> refreshView_;
};

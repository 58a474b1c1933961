#pragma once

// The portrait gift panel: a header (title, recharge, balance or packet
// count, close), a tab row over horizontally paged sections of items (gifts
// and red-packet items, the user's packet items, or the anchors of a
// multi-anchor live house), and a send bar that lives in the owner's host
// view at the bottom of the screen (the chosen item's image, the count box,
// the send button). The viewer picks an item, watches it fly into the bar,
// picks a count from a count card or types one on the keyboard, and sends:
// the send goes to the owner, which calls back one of two blocks. The panel
// never talks to the network. While the catalogue loads or failed, a loading
// page covers the pages. Main thread; the owner holds the panel, the panel
// holds its owner weakly.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Room/Views/CountCardPopView.h"
#include "app/Room/Views/CountCards.h"
#include "app/Room/Views/PresentCollectionContentView.h"
#include "app/Room/Views/PresentVerticalViewDelegate.h"
#include "platform/base/ObserverToken.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace base {
struct Notification;
}
namespace gfx {
class Image;
}
namespace ui {
class ActivityIndicatorView;
class Button;
class ImageView;
class Label;
class TapGestureRecognizer;
}
class GiftObject;
class GiftRedPacketObject;
class GiftSegmentInfo;
class GiftsSectionObject;
class PresentCell;
class PresentTabView;
class QVAudienceAnchorRankShowItem;
class QVPresentTextField;
class QVUserPackObject;

class PresentVerticalView : public ui::View,
                            public PresentCollectionContentViewDelegate,
                            public PresentCountCardViewDelegate,
                            public ui::ScrollViewDelegate,
                            public ui::TextFieldDelegate,
                            public QVPresentPopViewDelegate {
public:
    static constexpr double kHeaderHeight = 40;
    static constexpr double kTabHeight = 40;
    static constexpr double kBarHeight = 44;
    static constexpr double kSlideSeconds = 0.25;
    static constexpr double kFlightSeconds = 0.3;
    static constexpr std::int64_t kPagerTag = 188;
    static constexpr double kCellWidth = 67;
    static constexpr double kCellHeight = 89;
    static constexpr const char* kSendTitle = "赠送";
    static constexpr const char* kDoneTitle = "完成";
    static constexpr const char* kPacketTabTitle = "包裹";
    static constexpr const char* kRecipientTitle = "选择送礼对象";
    static constexpr const char* kGiftsTitle = "赠送礼物";
    static constexpr const char* kShortText = "余额不足";
    static constexpr std::uint32_t kNormalColor = 0x414141;
    static constexpr std::uint32_t kShortColor = 0xf7af4c;

    static std::shared_ptr<PresentVerticalView> initWithFrame(const gfx::Rect& frame,
                                                              std::weak_ptr<PresentVerticalViewDelegate> delegate,
                                                              bool canMultiPresent);
    PresentVerticalView(const gfx::Rect& frame, std::weak_ptr<PresentVerticalViewDelegate> delegate,
                        bool canMultiPresent);
    ~PresentVerticalView() override;

    // ---- configuration (set by the owner)
    std::shared_ptr<PresentVerticalViewDelegate> presentDelegate() const { return presentDelegate_.lock(); }
    void setPresentDelegate(std::weak_ptr<PresentVerticalViewDelegate> delegate) { presentDelegate_ = std::move(delegate); }
    const std::string& roomId() const { return roomId_; }
    void setRoomId(std::string roomId) { roomId_ = std::move(roomId); }
    const std::string& actId() const { return actId_; }
    void setActId(std::string actId) { actId_ = std::move(actId); }
    bool isLiveHouse() const { return isLiveHouse_; }
    void setIsLiveHouse(bool liveHouse) { isLiveHouse_ = liveHouse; }
    bool canMultiPresent() const { return canMultiPresent_; }
    void setCanMultiPresent(bool multi) { canMultiPresent_ = multi; }
    bool isMobileHouse() const { return isMobileHouse_; }
    void setIsMobileHouse(bool mobile) { isMobileHouse_ = mobile; }
    std::int64_t lhType() const { return lhType_; }
    void setLhType(std::int64_t type) { lhType_ = type; }
    std::int64_t customGiftNumber() const { return customGiftNumber_; }
    void setCustomGiftNumber(std::int64_t number) { customGiftNumber_ = number; }
    std::int64_t vOpenType() const { return vOpenType_; }
    void setVOpenType(std::int64_t type) { vOpenType_ = type; }

    // ---- data (Algorithms of the structure)
    // 0: the loading page; 2: the failure page; others only show the page.
    void handleWeakNetWithState(std::int64_t state);
    // The one-anchor description holds "avatar" (image), "faceUrl", "index", "aId".
    struct OneAnchor {
        std::shared_ptr<gfx::Image> avatar;
        std::optional<std::string> faceUrl;
        std::optional<std::int64_t> index;
        std::optional<std::string> aId;
    };
    void reloadPresentData(const std::string& key, const std::optional<std::vector<std::shared_ptr<QVUserPackObject>>>& packets,
                           const std::optional<std::vector<std::shared_ptr<QVAudienceAnchorRankShowItem>>>& anchors,
                           const std::optional<std::vector<std::shared_ptr<GiftRedPacketObject>>>& redPac,
                           const OneAnchor& oneAnchor, std::int64_t type);
    void loadAllPresentDatas(const std::string& key);
    // A page list entry: a catalogue section, or a list of items.
    struct PageEntry {
        std::shared_ptr<GiftsSectionObject> section;
        std::vector<base::ObjectPtr> sectionItems;  // the section's gifts and red-packet items
        std::vector<base::ObjectPtr> items;         // anchors or packet items
    };
    void setUpCollectionViews(const std::vector<PageEntry>& entries);
    void layoutViews();
    void updateAnchorsWithImage(const std::shared_ptr<gfx::Image>& image, const std::string& faceUrl,
                                std::int64_t index, const std::string& anchorId);
    void updatePacketWith(const std::vector<std::shared_ptr<QVUserPackObject>>& packets);
    void refreshAction();
    void handleLoadGiftSuccess();
    void handleLoadGiftFailed();
    void setMultipActiviting(std::int64_t state);
    void initEmptyView();
    void clearMutiTipViews();
    void setActiveTabIndex(std::size_t index);
    void handleTabSwitchScrollAnimated(bool animated);
    std::shared_ptr<PresentTabView> tabViewAtIndex(std::size_t index) const;
    void layoutPresent();
    void setupScrollToTop();
    static std::shared_ptr<GiftObject> getGiftObject(const base::ObjectPtr& item);
    // 0 when a gift is chosen or the pages start to drag, 1 when an anchor is
    // chosen or the panel hides; nothing here (the multi-anchor panel closes its guide).
    virtual void hideMultiPopType(std::int64_t type);

    // ---- choice, count and the send bar
    void didSelectPresentCell(PresentCollectionContentView& page, PresentCell& cell, const ui::IndexPath& indexPath,
                              const base::ObjectPtr& item);
    void showPresentDropAnimation(PresentCell& cell);
    void animationDidStop(bool finished);
    void clickTextFieldAction();
    void didSelectCountCardCell(const std::shared_ptr<GiftSegmentInfo>& choice) override;
    void dismissPop() override;
    virtual void forcusTextField(bool focus);
    void upKeyBoardOption();
    void downKeyBoardOption();
    void maskKeyboard();
    void matchCountSymbolOfPresent();
    void updateToolbar();

    // ---- sending and recharge
    void tapPurchaseButton();
    void tapRechargeButton();

    // ---- showing, hiding, the send bar and the keyboard
    void show(bool shown);
    void hidePresentWithtype(std::int64_t type);
    void close() { hidePresentWithtype(1); }
    void tapBackButton() { hidePresentWithtype(0); }
    void hideBackMasking() { hidePresentWithtype(0); }
    virtual void showFloatTooBar(std::function<void()> completion);
    virtual void hideFloatToolBar(std::function<void()> unused);
    void hideKeyBoard();
    bool isShow() const { return isShow_; }
    bool isFloatBarShow() const { return isFloatBarShow_; }

    // ---- state, for the owner, the subclass and tests
    const std::vector<std::shared_ptr<QVUserPackObject>>& packs() const { return packs_; }
    const std::vector<std::shared_ptr<QVAudienceAnchorRankShowItem>>& anchors() const { return anchors_; }
    const std::vector<std::shared_ptr<GiftRedPacketObject>>& redPackets() const { return redPackets_; }
    const std::vector<std::shared_ptr<PresentCollectionContentView>>& contentViews() const { return contentViews_; }
    const std::vector<std::shared_ptr<PresentTabView>>& tabs() const { return tabs_; }
    const std::vector<std::shared_ptr<ui::Label>>& tabTitleViews() const { return tabTitleViews_; }
    const std::map<std::string, std::string>& configCountDic() const { return configCountDic_; }
    std::size_t activeTabIndex() const { return activeTabIndex_; }
    std::int64_t lastTabIndex() const { return lastTabIndex_; }
    double currentTabIndex() const { return currentTabIndex_; }
    const base::ObjectPtr& currentCellObj() const { return currentCellObj_; }
    const std::shared_ptr<QVAudienceAnchorRankShowItem>& currentMultiActorItem() const { return currentMultiActorItem_; }
    bool isSelectAnchor() const { return isSelectAnchor_; }
    std::int64_t currentType() const { return currentType_; }
    std::int64_t sendPresentCount() const { return sendPresentCount_; }
    const std::shared_ptr<GiftSegmentInfo>& currentCountCellObj() const { return currentCountCellObj_; }
    std::int64_t kMaxInputNumber() const { return kMaxInputNumber_; }
    const std::string& purchaseBtnTitle() const { return purchaseBtnTitle_; }
    bool keyBoardShow() const { return keyBoardShow_; }
    bool isEmptyViewShow() const { return isEmptyViewShow_; }
    std::int64_t emptyState() const { return emptyState_; }

    const std::shared_ptr<ui::Label>& cribeLabel() const { return cribeLabel_; }
    const std::shared_ptr<ui::Button>& rechargeButton() const { return rechargeButton_; }
    const std::shared_ptr<ui::Button>& closeButton() const { return closeButton_; }
    const std::shared_ptr<ui::Label>& balanceLbl() const { return balanceLbl_; }
    const std::shared_ptr<ui::Label>& packCountLabel() const { return packCountLabel_; }
    const std::shared_ptr<ui::ScrollView>& presentScrollView() const { return presentScrollView_; }
    const std::shared_ptr<ui::View>& tabsView() const { return tabsView_; }
    const std::shared_ptr<ui::View>& tabBottomBarView() const { return tabBottomBarView_; }
    const std::shared_ptr<ui::View>& floatToolBarView() const { return floatToolBarView_; }
    const std::shared_ptr<ui::ImageView>& selectImView() const { return selectImView_; }
    const std::shared_ptr<ui::ImageView>& selectImViewInner() const { return selectImViewInner_; }
    const std::shared_ptr<ui::ImageView>& avartarImView() const { return avartarImView_; }
    const std::shared_ptr<ui::Button>& baseTextFieldView() const { return baseTextFieldView_; }
    const std::shared_ptr<QVPresentTextField>& presentCountField() const { return presentCountField_; }
    const std::shared_ptr<ui::Button>& purchaseButton() const { return purchaseButton_; }
    const std::shared_ptr<CountCardPopView>& presentPopView() const { return presentPopView_; }
    const std::shared_ptr<QVCountCardView>& presentCountCardView() const { return presentCountCardView_; }
    const std::shared_ptr<ui::View>& maskingView() const { return maskingView_; }
    const std::shared_ptr<ui::View>& selfMaskingView() const { return selfMaskingView_; }
    const std::shared_ptr<PresentCollectionContentView>& emptyCollection() const { return emptyCollection_; }
    const std::shared_ptr<ui::ImageView>& logoView() const { return logoView_; }
    const std::shared_ptr<ui::Label>& desLabel() const { return desLabel_; }
    const std::shared_ptr<ui::View>& baseRefreshBtn() const { return baseRefreshBtn_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& activity() const { return activity_; }
    const std::shared_ptr<ui::View>& transitionLayer() const { return transitionLayer_; }

    // ---- page, pager and text-field callbacks
    void scrollViewDraggingWithDirection(const std::string& direction) override;
    void collectionDidScroll(gfx::Point offset) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    bool textFieldShouldBeginEditing(ui::TextField&) override;
    void textFieldDidEndEditing(ui::TextField&) override;
    bool shouldChangeCharactersInRange(ui::TextField&, base::Range range, const std::string& replacement) override;
    void didReceiveTextDidChangeNotification();
    void keyBoardWillChangeFrame(const base::Notification& notification);
    void keyBoardDidChangeFrame(const base::Notification& notification);

    std::string dumpClassName() const override { return "PresentVerticalView"; }

protected:
    // Builds the views; subclasses add theirs after calling it.
    virtual void build();
    std::shared_ptr<PresentVerticalView> sharedPanel();
    // The send bar's slides, for the subclass's own versions.
    void slideFloatBarIn(std::function<void()> completion);
    void slideFloatBarOut();
    void setAvatarBorder(bool framed);
    void setSelectImBorder(bool framed);
    void showAnchorAvatar(const std::shared_ptr<gfx::Image>& image, const std::string& faceUrl);

    std::shared_ptr<ui::ImageView> avartarImView_;
    bool isSelectAnchor_ = false;
    bool isShow_ = false;
    bool isFloatBarShow_ = false;
    std::int64_t vOpenType_ = 0;

private:
    void buildHeader();
    void buildSendBar();
    void addTabView(const std::string& title);
    void handleTapGesture(std::size_t index);
    void updateTabIndicator();
    void clearMark(std::size_t page, std::int64_t row);
    void takeTypedText();
    void showTypedCount(std::int64_t count);
    void undoChoice();
    std::shared_ptr<ui::View> suViewOfOwner() const;
    gfx::Size screen() const;

    std::weak_ptr<PresentVerticalViewDelegate> presentDelegate_;
    std::string roomId_;
    std::string actId_;
    bool isLiveHouse_ = false;
    bool canMultiPresent_ = false;
    bool isMobileHouse_ = false;
    std::int64_t lhType_ = 0;
    std::int64_t customGiftNumber_ = 0;

    std::vector<std::shared_ptr<QVUserPackObject>> packs_;
    bool packsGiven_ = false;
    std::vector<std::shared_ptr<QVAudienceAnchorRankShowItem>> anchors_;
    std::vector<std::shared_ptr<GiftRedPacketObject>> redPackets_;
    std::vector<std::shared_ptr<PresentCollectionContentView>> contentViews_;
    std::vector<gfx::Point> contentViewOffsets_;
    std::vector<std::shared_ptr<PresentTabView>> tabs_;
    std::vector<std::shared_ptr<ui::Label>> tabTitleViews_;
    std::map<std::string, std::string> configCountDic_;
    std::size_t activeTabIndex_ = 0;
    std::int64_t lastTabIndex_ = 0;
    double currentTabIndex_ = 0;
    base::ObjectPtr currentCellObj_;
    std::shared_ptr<QVAudienceAnchorRankShowItem> currentMultiActorItem_;
    std::int64_t currentType_ = 0;
    std::int64_t lastSelectPage_ = 0;
    std::int64_t lastIndexRow_ = 0;
    std::int64_t lastAnchorRow_ = 0;
    std::int64_t sendPresentCount_ = 0;
    std::shared_ptr<GiftSegmentInfo> currentCountCellObj_;
    std::int64_t kMaxInputNumber_ = 0;
    std::string purchaseBtnTitle_ = kSendTitle;
    bool keyBoardShow_ = false;
    bool isEmptyViewShow_ = false;
    std::int64_t emptyState_ = -1;
    std::shared_ptr<gfx::Image> selectImage_;

    std::shared_ptr<ui::Label> cribeLabel_;
    std::shared_ptr<ui::Button> closeButton_;
    std::shared_ptr<ui::Button> rechargeButton_;
    std::shared_ptr<ui::Label> balanceLbl_;
    std::shared_ptr<ui::Label> packCountLabel_;
    std::shared_ptr<ui::ScrollView> presentScrollView_;
    std::shared_ptr<ui::View> tabsView_;
    std::shared_ptr<ui::View> tabBottomBarView_;
    std::shared_ptr<ui::View> floatToolBarView_;
    std::shared_ptr<ui::ImageView> selectImView_;
    std::shared_ptr<ui::ImageView> selectImViewInner_;
    std::shared_ptr<ui::Button> baseTextFieldView_;
    std::shared_ptr<QVPresentTextField> presentCountField_;
    std::shared_ptr<ui::Button> purchaseButton_;
    std::shared_ptr<CountCardPopView> presentPopView_;
    std::shared_ptr<QVCountCardView> presentCountCardView_;
    std::shared_ptr<ui::View> maskingView_;
    std::shared_ptr<ui::View> selfMaskingView_;
    std::shared_ptr<PresentCollectionContentView> emptyCollection_;
    std::shared_ptr<ui::ImageView> logoView_;
    std::shared_ptr<ui::Label> desLabel_;
    std::shared_ptr<ui::View> baseRefreshBtn_;
    std::shared_ptr<ui::ActivityIndicatorView> activity_;
    std::shared_ptr<ui::View> transitionLayer_;
    std::vector<base::ObserverToken> observers_;
};

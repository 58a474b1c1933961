#include "app/Room/Controllers/QVGiftViewManager.h"

#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/HomeRequestManager.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Room/Audience/QVAudienceAnchorRankShowItem.h"
#include "app/Room/Gift/GiftCacheManager.h"
#include "app/Room/Gift/GiftObject.h"
#include "app/Room/Gift/GiftRedPacketObject.h"
#include "app/Room/Models/RoomAnchorObject.h"
#include "app/Room/Models/RoomInfoObject.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/QVUserPackObject.h"
#include "app/Room/Views/GiftPanelMetrics.h"
#include "app/Room/Views/PresentMultiVerticalView.h"
#include "app/Room/Views/PresentVerticalView.h"
#include "app/Room/Views/QVLandscapeGiftView.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "platform/base/Array.h"
#include "platform/base/MutableArray.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/String.h"
#include "platform/ui/ViewController.h"

QV_REGISTER_CLASS(QVGiftViewManager)

namespace {

std::string managerText(const std::shared_ptr<base::String>& text) { return text ? text->utf8() : std::string(); }

} // namespace

std::shared_ptr<QVGiftViewManager> QVGiftViewManager::create() {
    auto manager = std::make_shared<QVGiftViewManager>();
    auto weak = std::weak_ptr<QVGiftViewManager>(manager);
    manager->rewardObserver_ = base::NotificationCenter::defaultCenter().addObserver(
        kAchievementReceiveRewardNotification, nullptr, [weak](const base::Notification&) {
            if (auto strong = weak.lock()) strong->loadGiftFromReward();
        });
    return manager;
}

QVGiftViewManager::QVGiftViewManager() = default;

QVGiftViewManager::~QVGiftViewManager() {
    for (auto* request : {&signRequest_, &catalogueRequest_, &packsRequest_, &balanceRequest_})
        if (*request) (*request)->cancel();
}

std::shared_ptr<QVGiftViewManager> QVGiftViewManager::sharedManager() {
    return std::static_pointer_cast<QVGiftViewManager>(self());
}

bool QVGiftViewManager::sellsRedPacketItems(bool isLiveHouse, const RoomObject* room) {
    return !isLiveHouse && room && room->type() == 0;
}

bool QVGiftViewManager::isMultiAnchorHouse() const { return liveHouseObject_ && liveHouseObject_->lhType() == 9; }

std::string QVGiftViewManager::currentUserId() const {
    auto user = QVApp::sharedApp().currentUser();
    return user ? user->userIdText() : std::string();
}

void QVGiftViewManager::initialDatas(bool isLiveHouse, const std::shared_ptr<RoomObject>& room, gfx::Size playerSize) {
    isLiveHouse_ = isLiveHouse;
    liveHouseObject_ = room;
    playerViewSize_ = playerSize;
    auto d = delegate();
    if (d && d->respondsTo(GiftOwnerCall::SetSendGiftEnabled)) d->setSendGiftEnabled(true);
    auto user = QVApp::sharedApp().currentUser();
    if (!user || !user->isLogined()) return;
    if (room && currentUserId() == managerText(room->anchorUserID()) && !isMultiAnchorHouse()) return;
    if (loadState_ != Loaded) loadGift();
}

void QVGiftViewManager::loadGift() {
    loadState_ = Loading;
    verticalView()->handleWeakNetWithState(0);
    horizontalView()->setIsLoading(true);
    vOpenType_ = 0;
    if (!liveHouseObject_ || !liveHouseObject_->sendGift()) {
        // A room without gifts says so instead of loading for ever.
        loadState_ = NoGifts;
        horizontalView()->setIsLoading(false);
        return;
    }
    auto stored = UserGlobalSetting::currentGiftSign();
    auto self = sharedManager();
    if (stored && !stored->utf8().empty()) {
        const std::string sign = stored->utf8();
        signRequest_ = GiftCacheManager::shareInstance().getGiftSign(
            [self, sign](const std::string& current) {
                if (current == sign)
                    self->afterCatalogue();
                else
                    self->loadGiftConfigure();
            },
            [self](const base::Error&) {
                self->loadState_ = Failed;
                self->loadGiftFailed();
            });
        return;
    }
    loadGiftConfigure();
}

void QVGiftViewManager::loadGiftConfigure() {
    auto self = sharedManager();
    catalogueRequest_ = GiftCacheManager::shareInstance().getGiftConfigure(
        [self](const base::ObjectPtr&) { self->afterCatalogue(); },
        [self](const base::Error&) {
            self->loadState_ = Failed;
            self->loadGiftFailed();
        });
}

void QVGiftViewManager::afterCatalogue() {
    if (isLiveHouse_ && isMultiAnchorHouse()) {
        loadMulityAnchors();
        return;
    }
    reloadPresentView();
    if (sellsRedPacketItems(isLiveHouse_, liveHouseObject_.get()) && !redPacketsAsked_) {
        redPacketsAsked_ = true;
        loadRedPackets();
    }
}

void QVGiftViewManager::loadMulityAnchors() {
    auto info = liveHouseObject_ ? liveHouseObject_->roomInfoObject : nullptr;
    auto weak = std::weak_ptr<QVGiftViewManager>(sharedManager());
    LiveHouseRequestManager::getLiveHouseAnchorsRankWithRoomID(
        info ? managerText(info->roomID) : std::string(),
        [weak](const base::ObjectPtr& data) {
            auto self = weak.lock();
            if (!self) return;
            // A reply without "rank" is an empty list.
            auto dictionary = std::dynamic_pointer_cast<base::Dictionary>(data);
            auto items = QVAudienceAnchorRankShowItem::itemsWithRank(dictionary ? dictionary->objectForKey("rank") : nullptr);
            self->anchors_.clear();
            if (items) {
                for (std::size_t i = 0; i < items->count(); ++i)
                    if (auto item = std::dynamic_pointer_cast<QVAudienceAnchorRankShowItem>(items->objectAtIndex(i)))
                        self->anchors_.push_back(item);
            }
            self->reloadPresentView();
        },
        [weak](const base::Error&) {
            auto self = weak.lock();
            if (!self) return;
            self->loadState_ = Failed;
            self->loadGiftFailed();
        });
}

void QVGiftViewManager::loadRedPackets() {
    auto weak = std::weak_ptr<QVGiftViewManager>(sharedManager());
    LiveHouseRequestManager::getMobileRedPacketWithPara(
        nullptr,
        [weak](const base::ObjectPtr& data) {
            auto self = weak.lock();
            if (!self) return;
            auto dictionary = std::dynamic_pointer_cast<base::Dictionary>(data);
            auto redpacks = dictionary ? dictionary->objectForKeyAs<base::Dictionary>("redpacks") : nullptr;
            if (!redpacks) return;
            self->redPacDic_.clear();
            for (const auto& value : redpacks->allValues()) {
                if (auto item = GiftRedPacketObject::initWithDic(value)) self->redPacDic_.push_back(item);
            }
            self->reloadPresentView();
        },
        [weak](const base::Error&) {
            auto self = weak.lock();
            if (!self) return;
            self->loadState_ = Failed;
            self->loadGiftFailed();
        });
}

void QVGiftViewManager::reloadPresentView() {
    if (isLiveHouse_) {
        fillPanel(std::nullopt);
        return;
    }
    // Packet items first; a failed list shows no packet page.
    auto weak = std::weak_ptr<QVGiftViewManager>(sharedManager());
    packsRequest_ = HomeRequestManager::getUserPacks(
        [weak](const std::shared_ptr<base::MutableArray>& items) {
            auto self = weak.lock();
            if (!self) return;
            std::vector<std::shared_ptr<QVUserPackObject>> packs;
            auto& catalogue = GiftCacheManager::shareInstance();
            for (std::size_t i = 0; items && i < items->count(); ++i) {
                auto pack = std::dynamic_pointer_cast<QVUserPackObject>(items->objectAtIndex(i));
                if (!pack || !pack->gid) continue;
                pack->gift = catalogue.getGiftObjectForkey(pack->gid->utf8());
                if (pack->gift) packs.push_back(pack);
            }
            self->fillPanel(packs);
        },
        [weak](const base::Error&) {
            if (auto self = weak.lock()) self->fillPanel(std::nullopt);
        });
}

void QVGiftViewManager::fillPanel(const std::optional<std::vector<std::shared_ptr<QVUserPackObject>>>& packets) {
    loadState_ = Loaded;
    PresentVerticalView::OneAnchor one;
    one.avatar = oneAnchor_.avatar;
    one.faceUrl = oneAnchor_.faceUrl;
    one.index = oneAnchor_.index;
    one.aId = oneAnchor_.aId;
    const std::string showId = managerText(liveHouseObject_ ? liveHouseObject_->showID() : nullptr);
    verticalView()->reloadPresentData(showId, packets, anchors_, redPacDic_, one, vOpenType_);
    // The landscape panel shows the same catalogue; its anchors are copies so
    // each panel keeps its own choice.
    auto landscape = horizontalView();
    landscape->setCatalogId(showId);
    landscape->setAnchorId(liveHouseObject_ && liveHouseObject_->anchorObject
                               ? managerText(liveHouseObject_->anchorObject->anchorID)
                               : std::string());
    landscape->setCustomGiftNumber(liveHouseObject_ ? liveHouseObject_->customGiftNumber : 0);
    if (isMultiAnchorHouse()) landscape->setAnchors(horizontalGiftArray());
    if (!isLiveHouse_) landscape->setPacks(packets.value_or(std::vector<std::shared_ptr<QVUserPackObject>>{}));
    landscape->setIsLoading(false);
    landscape->reloadData();
}

void QVGiftViewManager::loadGiftFailed() {
    verticalView()->handleWeakNetWithState(2);
    horizontalView()->setIsLoading(false);
}

void QVGiftViewManager::refreshBalance() {
    if (balanceRequest_) balanceRequest_->cancel();
    auto weak = std::weak_ptr<QVGiftViewManager>(sharedManager());
    // The user information carries the balance; it is stored on the current user.
    balanceRequest_ = HomeRequestManager::getUserInfo(
        [weak] {
            auto self = weak.lock();
            if (!self) return;
            self->balanceRequest_ = nullptr;
            if (self->verticalView_) self->verticalView_->updateToolbar();
            if (self->horizontalView_) self->horizontalView_->updateBottomInfos(nullptr);
        },
        [weak](const base::Error&) {
            // The refusal was shown already; the balance stays as it was.
            if (auto self = weak.lock()) self->balanceRequest_ = nullptr;
        });
}

std::vector<std::shared_ptr<QVAudienceAnchorRankShowItem>> QVGiftViewManager::horizontalGiftArray() const {
    std::vector<std::shared_ptr<QVAudienceAnchorRankShowItem>> copies;
    for (const auto& anchor : anchors_)
        copies.push_back(std::static_pointer_cast<QVAudienceAnchorRankShowItem>(anchor->copy()));
    return copies;
}

std::shared_ptr<PresentVerticalView> QVGiftViewManager::verticalView() {
    if (verticalView_) return verticalView_;
    const gfx::Size screen = gift_panel::portraitScreenSize();
    const bool multi = liveHouseObject_ && liveHouseObject_->type() == 3 && liveHouseObject_->lhType() == 9;
    auto owner = std::static_pointer_cast<PresentVerticalViewDelegate>(sharedManager());
    if (multi) {
        verticalView_ = PresentMultiVerticalView::initWithFrame(
            {0, screen.height, screen.width, screen.height - playerViewSize_.height}, owner, true);
    } else {
        verticalView_ = PresentVerticalView::initWithFrame({0, screen.height, screen.width, 300}, owner, false);
    }
    verticalView_->setIsLiveHouse(isLiveHouse_);
    verticalView_->setActId(liveHouseObject_ && liveHouseObject_->anchorObject
                                ? managerText(liveHouseObject_->anchorObject->anchorID)
                                : std::string());
    verticalView_->setCanMultiPresent(isMultiAnchorHouse());
    verticalView_->setLhType(liveHouseObject_ ? liveHouseObject_->lhType() : 0);
    verticalView_->setIsMobileHouse(liveHouseObject_ && liveHouseObject_->type() == 8);
    verticalView_->setCustomGiftNumber(liveHouseObject_ ? liveHouseObject_->customGiftNumber : 0);
    verticalView_->setRoomId(managerText(liveHouseObject_ ? liveHouseObject_->roomID() : nullptr));
    if (auto host = suView()) host->addSubview(verticalView_);
    return verticalView_;
}

std::shared_ptr<QVLandscapeGiftView> QVGiftViewManager::horizontalView() {
    if (horizontalView_) return horizontalView_;
    const gfx::Size screen = gift_panel::portraitScreenSize();
    horizontalView_ = QVLandscapeGiftView::initWithFrame({0, 0, screen.height, screen.width}, isLiveHouse_);
    horizontalView_->setCanMultiSendGift(isMultiAnchorHouse());
    auto weak = std::weak_ptr<QVGiftViewManager>(sharedManager());
    horizontalView_->setSendPresentBlock([weak](const std::string& name, const std::string& giftId, std::int64_t count,
                                                const std::string& anchorId) {
        if (auto self = weak.lock()) self->send(giftId, name, count, anchorId, false, false, nullptr, nullptr);
    });
    horizontalView_->setSendPacketBlock([weak](const std::string& name, const std::string& giftId, std::int64_t count,
                                               const std::string& anchorId) {
        if (auto self = weak.lock()) self->send(giftId, name, count, anchorId, true, false, nullptr, nullptr);
    });
    horizontalView_->setChargeBlock([weak] {
        if (auto self = weak.lock()) self->tapRechageButton();
    });
    horizontalView_->setRefreshBlock([weak] {
        if (auto self = weak.lock()) self->loadGift();
    });
    return horizontalView_;
}

void QVGiftViewManager::openPresentBox() {
    QVAnalytics::shared().logEvent(kClickPresentEvent);
    auto host = suView();
    if (!isMultiAnchorHouse() && liveHouseObject_ && liveHouseObject_->anchorObject &&
        currentUserId() == managerText(liveHouseObject_->anchorObject->anchorID)) {
        if (host) showTimedHUD(host, true, kOwnRoomText);
        return;
    }
    if (loadState_ == NoGifts) {
        if (host) showTimedHUD(host, true, kNoGiftsText);
        return;
    }
    auto panel = verticalView();
    if (host) {
        if (panel->superview() != host) host->addSubview(panel);
        host->bringSubviewToFront(panel);
        if (panel->floatToolBarView()->superview() != host) host->addSubview(panel->floatToolBarView());
        host->bringSubviewToFront(panel->floatToolBarView());
    }
    panel->show(true);
}

void QVGiftViewManager::updateAnchorsWithImage(const std::shared_ptr<gfx::Image>& image, const std::string& faceUrl,
                                               std::int64_t index, const std::string& anchorId) {
    auto panel = verticalView();
    // Filled in order, leaving out only what is missing.
    OneAnchor one;
    one.avatar = image;
    if (!faceUrl.empty()) one.faceUrl = faceUrl;
    one.index = index;
    if (!anchorId.empty()) one.aId = anchorId;
    switch (loadState_) {
    case Loading:
        panel->handleWeakNetWithState(0);
        oneAnchor_ = one;
        panel->setVOpenType(1);
        break;
    case Loaded:
        oneAnchor_ = one;
        panel->setVOpenType(1);
        panel->updateAnchorsWithImage(image, faceUrl, index, anchorId);
        break;
    case Failed:
        panel->handleWeakNetWithState(2);
        break;
    default:
        break;
    }
    openPresentBox();
}

// ---- the portrait panel's owner calls

std::shared_ptr<ui::View> QVGiftViewManager::suView() {
    auto d = delegate();
    if (!d) return nullptr;
    if (d->respondsTo(GiftOwnerCall::HostView)) return d->hostView();
    if (auto controller = std::dynamic_pointer_cast<ui::ViewController>(d)) return controller->view();
    return nullptr;
}

bool QVGiftViewManager::respondsTo(PresentOwnerCall call) const {
    switch (call) {
    case PresentOwnerCall::TapRecharge:
    case PresentOwnerCall::SendPresent:
    case PresentOwnerCall::SendRedPacket:
    case PresentOwnerCall::SendPack:
    case PresentOwnerCall::ReloadGift:
        return true;
    case PresentOwnerCall::RequestAnchors:
        return false;
    }
    return false;
}

void QVGiftViewManager::tapRechageButton() {
    auto d = delegate();
    if (d && d->respondsTo(GiftOwnerCall::GoRecharge)) d->goRechage();
}

void QVGiftViewManager::send(const std::string& giftId, const std::string& giftName, std::int64_t count,
                             const std::string& anchorId, bool isPacket, bool isRedPack, Done suc, Done fail) {
    auto d = delegate();
    if (d && d->respondsTo(GiftOwnerCall::SendGift))
        d->sendGift(giftId, giftName, count, anchorId, isPacket, isRedPack, std::move(suc), std::move(fail));
}

void QVGiftViewManager::tagSendPresentButton(const std::string& giftId, const std::string& name, std::int64_t count,
                                             const std::string& actId, Done suc, Done fail) {
    send(giftId, name, count, actId, false, false, std::move(suc), std::move(fail));
}

void QVGiftViewManager::tagSendRedPacketButton(const std::string& giftId, const std::string& name, std::int64_t count,
                                               const std::string& actId, Done suc, Done fail) {
    send(giftId, name, count, actId, false, true, std::move(suc), std::move(fail));
}

void QVGiftViewManager::tapSendPackButton(const std::string& giftId, const std::string& name, std::int64_t count,
                                          const std::string& actId, Done suc, Done fail) {
    auto weak = std::weak_ptr<QVGiftViewManager>(sharedManager());
    // The item's count goes down by what was sent before the panel reads it again.
    Done lowered = [weak, giftId, count, suc = std::move(suc)] {
        if (auto self = weak.lock(); self && self->verticalView_) {
            for (const auto& pack : self->verticalView_->packs()) {
                if (!pack->gid || pack->gid->utf8() != giftId) continue;
                const auto sent = static_cast<std::uint64_t>(count > 0 ? count : 0);
                pack->count = pack->count > sent ? pack->count - sent : 0;
                break;
            }
        }
        if (suc) suc();
    };
    send(giftId, name, count, actId, true, false, std::move(lowered), std::move(fail));
}

void QVGiftViewManager::reloadGiftSuc(Done, Done) { loadGift(); }

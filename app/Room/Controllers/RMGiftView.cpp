#include "app/Room/Controllers/RMGiftView.h"

#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/NetWork/ErrorQVAppError.h"
#include "app/Room/Message/RMMessageBaseObject.h"
#include "app/NetWork/Socket/SocketIO/SocketIOCenter.h"
#include "app/Room/Controllers/QVGiftViewManager.h"
#include "app/Room/Managers/RMRequestManager.h"
#include "app/Room/Message/ObjectRMMessage.h"
#include "app/Room/Message/RMMessage.h"
#include "app/Room/Message/RMMessageNames.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/Views/GiftPanelMetrics.h"
#include "app/Room/Views/PresentVerticalView.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(RMGiftView)

std::shared_ptr<RMGiftView> RMGiftView::create() {
    auto adapter = std::make_shared<RMGiftView>();
    adapter->giftViewManager_->setDelegate(adapter);
    adapter->subscribe();
    return adapter;
}

RMGiftView::RMGiftView() : giftViewManager_(QVGiftViewManager::create()) {}

RMGiftView::~RMGiftView() { removeAllMessages(*this); }

void RMGiftView::subscribe() {
    auto weak = std::weak_ptr<RMGiftView>(std::static_pointer_cast<RMGiftView>(self()));
    addMessageName(*this, kRMMessageRoomInfoChanged, [weak](const std::shared_ptr<RMMessage>& message) {
        auto adapter = weak.lock();
        if (!adapter || adapter->ready_ || !message) return;
        adapter->ready_ = true;
        adapter->setRoomObject(message->room);
    });
    addMessageName(*this, kRMMessageFlashInfo, [weak](const std::shared_ptr<RMMessage>& message) {
        auto adapter = weak.lock();
        auto body = message ? std::dynamic_pointer_cast<RMMessageBaseObject>(message->object) : nullptr;
        if (!adapter || !body || !body->message || body->message->utf8() != "stop") return;
        if (adapter->giftViewManager_->hasVerticalView()) adapter->giftViewManager_->verticalView()->close();
    });
}

void RMGiftView::setRoomObject(const std::shared_ptr<RoomObject>& room) {
    room_ = room;
    const double width = gift_panel::portraitScreenSize().width;
    giftViewManager_->initialDatas(false, room, {width, width * 9 / 16});
}

bool RMGiftView::isShowing() const { return giftViewManager_->verticalView()->isShow(); }

void RMGiftView::show() {
    if (ready_) giftViewManager_->openPresentBox();
}

void RMGiftView::hide() {
    if (ready_) giftViewManager_->verticalView()->show(false);
}

void RMGiftView::goRechage() {
    if (didTapRecharge) didTapRecharge();
}

void RMGiftView::refuse(const base::Error& error, const Done& fail) {
    if (titleForError(error) == QVGiftViewManager::kShortOfCoinsText) giftViewManager_->refreshBalance();
    if (didReceiveError) didReceiveError(error);
    if (fail) fail();
}

void RMGiftView::sendGift(const std::string& giftId, const std::string&, std::int64_t count, const std::string& anchorId,
                          bool isPacket, bool isRedPack, Done suc, Done fail) {
    if (isPacket) {
        sendPacket(giftId, count, anchorId, std::move(suc), std::move(fail));
        return;
    }
    if (!SocketIOCenter::getInstance().isConnected()) {
        if (didSendGiftError) didSendGiftError();
        if (fail) fail();
        return;
    }
    if (isRedPack && !QVGiftViewManager::sellsRedPacketItems(false, room_.get())) {
        // A room that sells no red-packet items says so rather than go silent.
        refuse(errorWithCode("", kUnsupportedText), fail);
        return;
    }
    auto weak = std::weak_ptr<RMGiftView>(std::static_pointer_cast<RMGiftView>(self()));
    auto completion = [weak, count, suc](const base::ObjectPtr& gift) {
        auto adapter = weak.lock();
        if (!adapter) return;
        if (adapter->didSendGift) adapter->didSendGift(gift, count);
        if (suc) suc();
    };
    auto self = std::static_pointer_cast<RMGiftView>(this->self());
    auto failed = [self, fail](const base::Error& error) { self->refuse(error, fail); };
    const auto quantity = static_cast<std::uint64_t>(count > 0 ? count : 0);
    if (isPeople_)
        RMRequestManager::sendGift4People(giftId, quantity, anchorId, completion, failed);
    else
        RMRequestManager::sendGift(giftId, quantity, anchorId, completion, failed);
}

void RMGiftView::sendPacket(const std::string& giftId, std::int64_t count, const std::string& anchorId, Done suc,
                            Done fail) {
    if (giftId.empty() || anchorId.empty()) {
        refuse(errorWithCode("", kNoRecipientText), fail);
        return;
    }
    const std::string roomId = room_ && room_->roomID() ? room_->roomID()->utf8() : std::string();
    auto self = std::static_pointer_cast<RMGiftView>(this->self());
    LiveHouseRequestManager::sendPack(
        std::string(giftId), std::string(anchorId), roomId, static_cast<std::uint64_t>(count > 0 ? count : 0),
        [suc](const base::ObjectPtr&) {
            if (suc) suc();
        },
        [self, fail](const base::Error& error) { self->refuse(error, fail); });
}

// The portrait gift panel's send and recharge buttons: the send is handed to
// the owner with the item's id and name, the count and the recipient; the
// button stays off until the owner's success or failure block runs.
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Room/Audience/QVAudienceAnchorRankShowItem.h"
#include "app/Room/Gift/GiftObject.h"
#include "app/Room/Gift/GiftRedPacketObject.h"
#include "app/Room/QVUserPackObject.h"
#include "app/Room/Views/PresentVerticalView.h"
#include "platform/base/String.h"
#include "platform/ui/Button.h"

namespace {

std::string sendingText(const std::shared_ptr<base::String>& text) { return text ? text->utf8() : std::string(); }

} // namespace

void PresentVerticalView::tapPurchaseButton() {
    if (purchaseButton_->currentTitle() != kSendTitle) {
        hideKeyBoard();
        return;
    }
    if (!currentCellObj_) return;
    if (canMultiPresent_ && !currentMultiActorItem_) return;
    auto owner = presentDelegate();
    if (!owner) return;
    const std::string recipient =
        canMultiPresent_ ? sendingText(currentMultiActorItem_->anchorId) : actId_;
    const std::int64_t count = sendPresentCount_;
    auto self = sharedPanel();
    auto enable = [self] { self->purchaseButton_->setEnabled(true); };
    auto enableAndUpdate = [self] {
        self->purchaseButton_->setEnabled(true);
        self->updateToolbar();
    };
    if (auto pack = std::dynamic_pointer_cast<QVUserPackObject>(currentCellObj_)) {
        if (!owner->respondsTo(PresentOwnerCall::SendPack)) return;
        purchaseButton_->setEnabled(false);
        owner->tapSendPackButton(sendingText(pack->gid), pack->gift ? sendingText(pack->gift->giftName) : std::string(),
                                 count, recipient, enableAndUpdate, enable);
    } else if (auto packet = std::dynamic_pointer_cast<GiftRedPacketObject>(currentCellObj_)) {
        if (!owner->respondsTo(PresentOwnerCall::SendRedPacket)) return;
        purchaseButton_->setEnabled(false);
        const std::int64_t coin = packet->coin > 0 ? packet->coin : 0;
        owner->tagSendRedPacketButton(
            sendingText(packet->giftId), "", count, recipient,
            [self, coin] {
                if (auto user = QVApp::sharedApp().currentUser()) user->setCoins(user->coins() - coin);
                self->purchaseButton_->setEnabled(true);
                self->updateToolbar();
            },
            enable);
    } else if (auto gift = std::dynamic_pointer_cast<GiftObject>(currentCellObj_)) {
        if (!owner->respondsTo(PresentOwnerCall::SendPresent)) return;
        purchaseButton_->setEnabled(false);
        owner->tagSendPresentButton(sendingText(gift->giftId), sendingText(gift->giftName), count, recipient,
                                    enableAndUpdate, enable);
    }
}

void PresentVerticalView::tapRechargeButton() {
    auto owner = presentDelegate();
    if (owner && owner->respondsTo(PresentOwnerCall::TapRecharge)) owner->tapRechageButton();
}

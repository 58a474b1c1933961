#include "tests/gifts/GiftDemoPages.h"

#include "tests/gifts/GiftDemoStarPages.h"

#include "app/NetWork/ErrorQVAppError.h"
#include "app/Room/Controllers/QVGiftViewManager.h"
#include "app/Room/Controllers/RMGiftView.h"
#include "app/Room/Gift/GiftCacheManager.h"
#include "app/Room/Gift/GiftObject.h"
#include "app/Room/Managers/RMRequestManager.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/Views/GiftPanelMetrics.h"
#include "app/Room/Views/PresentVerticalView.h"
#include "app/Room/Views/RMStarView.h"
#include "app/Room/Views/StarTexts.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "platform/base/String.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace gift_demo {

GiftDemoPage::GiftDemoPage(std::string title, bool liveHouse, bool phoneRoom)
    : title_(std::move(title)), liveHouse_(liveHouse), phoneRoom_(phoneRoom) {}

void GiftDemoPage::loadView() {
    const auto size = gift_panel::portraitScreenSize();
    auto root = ui::View::create({0, 0, size.width, size.height});
    root->setBackgroundColor(gfx::Color::fromRgb(0x2b2d3a));
    // Where the video would play.
    auto stage = ui::View::create({0, 20, size.width, size.width * 9 / 16});
    stage->setBackgroundColor(gfx::Color::fromRgb(0x3d4156));
    root->addSubview(stage);
    auto title = ui::Label::create({12, 30, size.width - 24, 24});
    title->setFont(typeset::Font::boldSystemFont(16));
    title->setTextColor(gfx::Color::whiteColor());
    title->setText(title_);
    root->addSubview(title);

    auto gifts = ui::Button::create(ui::ButtonType::Custom, {size.width - 84, size.height - 52, 72, 36});
    gifts->setTitle("礼物");
    gifts->setTitleColor(gfx::Color::whiteColor());
    gifts->setBackgroundColor(gfx::Color::fromRgb(0xff6179));
    gifts->setCornerRadius(18);
    std::weak_ptr<GiftDemoPage> weak = std::static_pointer_cast<GiftDemoPage>(shared_from_this());
    gifts->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto page = weak.lock()) page->openGifts();
    });
    root->addSubview(gifts);
    onlineLabel(root, *this, {size.width - 100, 60, 90, 20});
    if (phoneRoom_) {
        // Left of the gift button, as in the phone room's bar.
        starView_ = RMStarView::initWithFrame({size.width - 84 - 52, size.height - 56, 44, 44});
        starView_->sendStarWithCount = [weak](std::uint64_t count) {
            if (auto page = weak.lock()) page->sendStars(count);
        };
        root->addSubview(starView_);
    }
    setView(root);

    if (liveHouse_) {
        manager_ = QVGiftViewManager::create();
        manager_->setDelegate(std::static_pointer_cast<GiftDemoPage>(shared_from_this()));
        return;
    }
    adapter_ = RMGiftView::create();
    adapter_->setHostView(root);
    adapter_->setIsPeople(phoneRoom_);
    adapter_->didReceiveError = [weak](const base::Error& error) {
        if (auto page = weak.lock()) page->toast(titleForError(error));
    };
    adapter_->didSendGiftError = [weak] {
        if (auto page = weak.lock()) page->toast("网络问题，请稍后重试");
    };
}

void GiftDemoPage::setRoom(const std::shared_ptr<RoomObject>& room) {
    if (manager_) manager_->initialDatas(true, room, {gift_panel::portraitScreenSize().width,
                                                     gift_panel::portraitScreenSize().width * 9 / 16 + 20});
}

void GiftDemoPage::openGifts() {
    if (manager_) manager_->openPresentBox();
    if (adapter_) adapter_->show();
}

void GiftDemoPage::toast(const std::string& text) { showTimedHUD(view(), true, text); }

void GiftDemoPage::sendStars(std::uint64_t count) {
    if (!starView_) return;
    if (starView_->starCount() < 1) {
        toast(star_texts::waitText(starView_->nextStarSeconds()));
        return;
    }
    std::weak_ptr<GiftDemoPage> weak = std::static_pointer_cast<GiftDemoPage>(shared_from_this());
    RMRequestManager::sendStarWithCount(
        count,
        [weak, count] {
            auto page = weak.lock();
            if (page && page->starView_) page->starView_->didSendSucWithCount(count);
        },
        [weak](const base::Error& error) {
            if (auto page = weak.lock()) page->toast(titleForError(error));
        });
}

bool GiftDemoPage::respondsTo(GiftOwnerCall call) const {
    return call == GiftOwnerCall::SendGift || call == GiftOwnerCall::HostView;
}

// As the live-house room sends: "SendGift" over the room's socket; packet
// items are not sent from a live house.
void GiftDemoPage::sendGift(const std::string& giftId, const std::string& giftName, std::int64_t count,
                            const std::string& anchorId, bool isPacket, bool, Done suc, Done fail) {
    if (isPacket) {
        toast("暂不支持赠送该礼物");
        if (fail) fail();
        return;
    }
    std::weak_ptr<GiftDemoPage> weak = std::static_pointer_cast<GiftDemoPage>(shared_from_this());
    RMRequestManager::sendGift(
        giftId, static_cast<std::uint64_t>(count > 0 ? count : 0), anchorId,
        [weak, giftName, count, suc](const base::ObjectPtr&) {
            if (auto page = weak.lock()) {
                page->toast(giftName + " X " + std::to_string(count) + "已赠送");
                if (page->manager_ && page->manager_->hasVerticalView()) page->manager_->verticalView()->updateToolbar();
            }
            if (suc) suc();
        },
        [weak, fail](const base::Error& error) {
            if (auto page = weak.lock()) page->toast(titleForError(error));
            if (fail) fail();
        });
}

} // namespace gift_demo

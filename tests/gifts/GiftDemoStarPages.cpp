#include "tests/gifts/GiftDemoStarPages.h"

#include <utility>

#include "app/NetWork/ErrorQVAppError.h"
#include "app/Room/Controllers/QVGiftViewManager.h"
#include "app/Room/Controllers/QVStarManager.h"
#include "app/Room/Managers/RMRequestManager.h"
#include "app/Room/Message/ObjectRMMessage.h"
#include "app/Room/Message/RMMessage.h"
#include "app/Room/Message/RMMessageNames.h"
#include "app/Room/Views/GiftPanelMetrics.h"
#include "app/Room/Views/QVLHStarSendView.h"
#include "app/Room/Views/QVLandscapeGiftView.h"
#include "app/Room/Views/StarTexts.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "app/Tools/Views/QVPopContainerView.h"
#include "platform/base/Number.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace gift_demo {

namespace {

std::shared_ptr<ui::Label> pageTitle(const std::shared_ptr<ui::View>& root, const std::string& text, double width) {
    auto title = ui::Label::create({12, 30, width - 24, 24});
    title->setFont(typeset::Font::boldSystemFont(16));
    title->setTextColor(gfx::Color::whiteColor());
    title->setText(text);
    root->addSubview(title);
    return title;
}

} // namespace

std::shared_ptr<ui::Label> onlineLabel(const std::shared_ptr<ui::View>& root, const base::Object& owner,
                                       const gfx::Rect& frame, std::function<void(const std::string& text)> onStep) {
    auto label = ui::Label::create(frame);
    label->setFont(typeset::Font::systemFont(12));
    label->setTextColor(gfx::Color::fromRgb(0xd0d3e0));
    root->addSubview(label);
    std::weak_ptr<ui::Label> weak = label;
    addMessageName(owner, kRMMessageUserCountChanged, [weak, onStep](const std::shared_ptr<RMMessage>& message) {
        auto count = message ? std::dynamic_pointer_cast<base::Number>(message->object) : nullptr;
        auto shown = weak.lock();
        if (!shown || !count) return;
        const std::string text = "在线 " + std::to_string(count->longLongValue());
        if (onStep)
            onStep(text);
        else
            shown->setText(text);
    });
    return label;
}

// ---- landscape

void LandscapeGiftPage::loadView() {
    const auto screen = gift_panel::portraitScreenSize();
    auto root = ui::View::create({0, 0, screen.height, screen.width});
    root->setBackgroundColor(gfx::Color::fromRgb(0x1c1e28));
    // The full-screen video's place.
    auto stage = ui::View::create({60, 40, screen.height - 120, screen.width - 110});
    stage->setBackgroundColor(gfx::Color::fromRgb(0x3d4156));
    root->addSubview(stage);
    pageTitle(root, "周末现场 · 全屏", screen.height);
    onlineLabel(root, *this, {screen.height - 120, 30, 100, 24});
    auto gifts = ui::Button::create(ui::ButtonType::Custom, {screen.height - 84, screen.width - 52, 72, 36});
    gifts->setTitle(std::string("礼物"));
    gifts->setTitleColor(gfx::Color::whiteColor());
    gifts->setBackgroundColor(gfx::Color::fromRgb(0xff6179));
    gifts->setCornerRadius(18);
    std::weak_ptr<LandscapeGiftPage> weak = std::static_pointer_cast<LandscapeGiftPage>(shared_from_this());
    gifts->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto page = weak.lock()) page->openGifts();
    });
    root->addSubview(gifts);
    setView(root);
    manager_ = QVGiftViewManager::create();
    manager_->setDelegate(std::static_pointer_cast<LandscapeGiftPage>(shared_from_this()));
    popContainer_ = QVPopContainerView::create();
}

ui::InterfaceOrientationMask LandscapeGiftPage::supportedInterfaceOrientations() const {
    return ui::OrientationMask::Landscape;
}

void LandscapeGiftPage::setRoom(const std::shared_ptr<RoomObject>& room) {
    const auto screen = gift_panel::portraitScreenSize();
    manager_->initialDatas(true, room, {screen.height, screen.width});
}

// As the live house opens it while its player fills the screen.
void LandscapeGiftPage::openGifts() {
    auto panel = manager_->horizontalView();
    std::weak_ptr<LandscapeGiftPage> weak = std::static_pointer_cast<LandscapeGiftPage>(shared_from_this());
    panel->setCloseBlock([weak] {
        if (auto page = weak.lock()) page->popContainer_->close(true);
    });
    popContainer_->showPopView(panel, view(), nullptr);
}

void LandscapeGiftPage::toast(const std::string& text) { showTimedHUD(view(), true, text); }

bool LandscapeGiftPage::respondsTo(GiftOwnerCall call) const {
    return call == GiftOwnerCall::SendGift || call == GiftOwnerCall::HostView;
}

void LandscapeGiftPage::sendGift(const std::string& giftId, const std::string& giftName, std::int64_t count,
                                 const std::string& anchorId, bool isPacket, bool, Done suc, Done fail) {
    if (isPacket) {
        if (fail) fail();
        return;
    }
    std::weak_ptr<LandscapeGiftPage> weak = std::static_pointer_cast<LandscapeGiftPage>(shared_from_this());
    RMRequestManager::sendGift(
        giftId, static_cast<std::uint64_t>(count > 0 ? count : 0), anchorId,
        [weak, giftName, count, suc](const base::ObjectPtr&) {
            if (auto page = weak.lock()) {
                page->toast(giftName + " X " + std::to_string(count) + "已赠送");
                // The bar shows the new balance.
                page->manager_->horizontalView()->updateBottomInfos(nullptr);
            }
            if (suc) suc();
        },
        [weak, fail](const base::Error& error) {
            if (auto page = weak.lock()) page->toast(titleForError(error));
            if (fail) fail();
        });
}

// ---- live-house stars

LiveHouseStarsPage::~LiveHouseStarsPage() {
    if (starManager_) starManager_->clearMemory();
}

void LiveHouseStarsPage::loadView() {
    const auto size = gift_panel::portraitScreenSize();
    auto root = ui::View::create({0, 0, size.width, size.height});
    root->setBackgroundColor(gfx::Color::fromRgb(0x2b2d3a));
    auto stage = ui::View::create({0, 20, size.width, size.width * 9 / 16});
    stage->setBackgroundColor(gfx::Color::fromRgb(0x3d4156));
    root->addSubview(stage);
    pageTitle(root, "周末现场 · 小星星", size.width);
    std::weak_ptr<LiveHouseStarsPage> weak = std::static_pointer_cast<LiveHouseStarsPage>(shared_from_this());
    online_ = onlineLabel(root, *this, {size.width - 100, 60, 90, 20}, [weak](const std::string& text) {
        auto page = weak.lock();
        if (!page || !page->starManager_) return;
        page->pendingStep_ = text;
        page->starManager_->reloadStar();
    });
    // The player's toolbar along the bottom, its free-star control at the right end.
    auto toolbar = ui::View::create({0, size.height - 48, size.width, 48});
    toolbar->setBackgroundColor(gfx::Color::fromRgb(0x15161d, 0.9));
    root->addSubview(toolbar);
    starButton_ = QVLHStarSendView::initWithFrame({size.width - 44, size.height - 40, 32, 32});
    starButton_->sendBtn()->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto page = weak.lock()) page->tapStar();
    });
    root->addSubview(starButton_);
    setView(root);
    starManager_ = QVStarManager::create();
    starManager_->setStarDelegate(std::static_pointer_cast<LiveHouseStarsPage>(shared_from_this()));
}

void LiveHouseStarsPage::setRoom(const std::shared_ptr<RoomObject>&) { starManager_->reloadStar(); }

void LiveHouseStarsPage::toast(const std::string& text) { showTimedHUD(view(), true, text); }

void LiveHouseStarsPage::tapStar() {
    const auto& button = starButton_->sendBtn();
    if (!popOut_) {
        const auto size = view()->bounds().size;
        popOut_ = QVSendStarView::initWithFrame({size.width - 49, size.height - 48, 44, 136}, 1, view(), starButton_);
        popOut_->setDelegate(std::static_pointer_cast<LiveHouseStarsPage>(shared_from_this()));
        std::weak_ptr<LiveHouseStarsPage> weak = std::static_pointer_cast<LiveHouseStarsPage>(shared_from_this());
        popOut_->hideBlock = [weak] {
            if (auto page = weak.lock()) page->popOut_ = nullptr;
        };
    }
    popOut_->setStarsCount(starManager_->getStarPresentCount());
    if (starManager_->getStarPresentCount() < 1 && !popOut_->isShow()) {
        handleWithoutStar();
        return;
    }
    button->setSelected(!button->selected());
    if (button->selected())
        popOut_->showSendStarView();
    else
        popOut_->hideSendStarView();
}

// As the live house words it: today's pool, else the ring's time to the next star.
void LiveHouseStarsPage::handleWithoutStar() {
    if (starManager_->getStarPresentTodayPoolSize() < 1) {
        toast(star_texts::kUsedUpToday);
        return;
    }
    const float shown = static_cast<float>(starButton_->currentDisplayProgress());
    toast(star_texts::waitText(static_cast<std::int64_t>((1 - shown) * starGapDuration_)));
}

void LiveHouseStarsPage::setStarSendBtnEnabled(bool enabled) {
    starButton_->sendBtn()->setEnabled(enabled);
    // The stars are in: the step shows.
    if (enabled && !pendingStep_.empty()) online_->setText(std::exchange(pendingStep_, std::string()));
}

void LiveHouseStarsPage::onFreePresendProgress(double progress, double duration, double gap) {
    starGapDuration_ = gap;
    starButton_->setProgress(progress, 0.05);
    if (duration > 0) starButton_->setProgress(1.0, duration);
}

void LiveHouseStarsPage::onUpdateStarPresentCount(std::int64_t count) {
    starButton_->setStarCount(count);
    if (popOut_) popOut_->updateBtnsState(count);
}

void LiveHouseStarsPage::requestToSendStarWithCount(std::int64_t count, std::function<void()> suc,
                                                    std::function<void()> fail) {
    if (count < 1 || count > 50) return;
    if (starManager_->getStarPresentCount() < 1) {
        handleWithoutStar();
        return;
    }
    std::weak_ptr<LiveHouseStarsPage> weak = std::static_pointer_cast<LiveHouseStarsPage>(shared_from_this());
    RMRequestManager::sendStarWithCount(
        static_cast<std::uint64_t>(count),
        [weak, count, suc] {
            if (suc) suc();
            auto page = weak.lock();
            if (!page) return;
            page->starManager_->updateStarPresent(count);
            page->toast("送出" + std::to_string(count) + "颗小星星,你获得" + std::to_string(count * 25) + "点经验");
        },
        [weak, fail](const base::Error& error) {
            if (fail) fail();
            if (auto page = weak.lock()) page->toast(titleForError(error));
        });
}

} // namespace gift_demo

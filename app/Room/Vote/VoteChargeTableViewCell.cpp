#include "app/Room/Vote/VoteChargeTableViewCell.h"

#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Recharge/InAppPurchasesViewController.h"
#include "app/Room/Audience/VoteInfoObject.h"
#include "app/Room/Audience/VoteOptionsInfoObject.h"
#include "app/Room/Vote/QVProgressView.h"
#include "app/Room/Vote/VoteMainView.h"
#include "platform/base/CheckedMath.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/Error.h"
#include "platform/base/UserDefaults.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

QV_REGISTER_CLASS(VoteChargeTableViewCell)

namespace {

// The tip's three lines, made once at its size.
void addTipLines(ui::View& tip, double width) {
    struct Line {
        const char* text;
        std::shared_ptr<typeset::Font> font;
        double top;
    };
    const Line lines[] = {{"投票成功!", typeset::Font::boldSystemFont(16), 7},
                          {"该投票不限次数!", typeset::Font::systemFont(14), 50},
                          {"长按可以连续投票!", typeset::Font::systemFont(14), 70}};
    for (const Line& line : lines) {
        auto label = std::make_shared<ui::Label>(gfx::Rect{0, line.top, width, 20});
        label->setFont(line.font);
        label->setTextColor(gfx::Color::whiteColor());
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setText(line.text);
        tip.addSubview(label);
    }
}

} // namespace

VoteChargeTableViewCell::VoteChargeTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : VoteBaseTableViewCell(style, std::move(reuseIdentifier)) {
    numOfPersonLabel_ = std::make_shared<ui::Label>(gfx::Rect{0, 0, 80, 12});
    numOfPersonLabel_->setFont(typeset::Font::boldSystemFont(10));
    numOfPersonLabel_->setTextColor(gfx::Color::fromRgb(0xEC6941));
    numOfPersonLabel_->setHidden(true);
    mainView_->addSubview(numOfPersonLabel_);
}

void VoteChargeTableViewCell::didCreate() {
    std::weak_ptr<VoteChargeTableViewCell> weak = std::static_pointer_cast<VoteChargeTableViewCell>(sharedView());
    voteButton_->addHandler(ui::ControlEvent::TouchDown, [weak](ui::Control&) {
        if (auto cell = weak.lock()) cell->voteClipBtnPressed();
    });
    voteButton_->addHandler(ui::ControlEvent::TouchUpInside | ui::ControlEvent::TouchUpOutside | ui::ControlEvent::TouchCancel,
                            [weak](ui::Control&) {
                                if (auto cell = weak.lock()) cell->voteBtnClipBtnUp();
                            });
}

void VoteChargeTableViewCell::setObject(base::ObjectPtr object) {
    VoteBaseTableViewCell::setObject(std::move(object));
    auto opt = option();
    const bool own = sectionObject_ && sectionObject_->isShowResult && opt && opt->voteNumberOfPerson > 0;
    numOfPersonLabel_->setHidden(!own);
    if (!own) return;
    numOfPersonLabel_->setText("(+" + std::to_string(opt->voteNumberOfPerson) + ")");
    const gfx::Rect bar = progressView_->frame();
    numOfPersonLabel_->setFrame({bar.maxX() + 4, bar.maxY(), 80, 12});
}

void VoteChargeTableViewCell::voteClipBtnPressed() {
    auto table = getSuperView();
    if (!table) return;
    auto user = QVApp::sharedApp().currentUser();
    if (!user || !user->isLogined()) {
        isLogined_ = false;
        return;
    }
    isLogined_ = true;
    const std::int64_t price = sectionObject_ ? sectionObject_->price : 0;
    if (price <= 0) return;
    coinNumber_ = user->coins() / price;
    if (coinNumber_ > 0) {
        openTimer();
        return;
    }
    showCoinsShort();
}

void VoteChargeTableViewCell::showCoinsShort() {
    auto alert = ui::AlertView::create("剩余星币不足", "", std::weak_ptr<ui::AlertViewDelegate>(
                                                             std::static_pointer_cast<VoteChargeTableViewCell>(sharedView())),
                                       "取消", {"去充值"});
    if (auto page = votePage()) page->voteDataSource()->alertViewArray.push_back(alert);
    alert->show();
}

void VoteChargeTableViewCell::voteBtnClipBtnUp() {
    if (!isLogined_ || coinNumber_ == 0) return;
    auto table = getSuperView();
    auto page = votePage();
    if (table && timerRunning() && page) {
        const std::int64_t quantity = countOfPerson_ > 0 ? countOfPerson_ : 1;
        const std::int64_t price = sectionObject_ ? sectionObject_->price : 0;
        const std::int64_t held = countOfPerson_;
        // The price may have changed while the button was held: the charge is checked again as it is spent.
        auto user = QVApp::sharedApp().currentUser();
        const auto charge = base::checkedMul(quantity, price);
        if (!charge || !user || *charge > user->coins()) {
            closeTimer();
            showCoinsShort();
            return;
        }
        std::weak_ptr<VoteChargeTableViewCell> weak = std::static_pointer_cast<VoteChargeTableViewCell>(sharedView());
        std::weak_ptr<VoteMainView> weakPage = page;
        LiveHouseRequestManager::sendVote(
            page->roomId(), tag(), quantity,
            [weak, charge = *charge, held] {
                if (auto user = QVApp::sharedApp().currentUser()) user->setCoins(base::saturatingSub(user->coins(), charge));
                base::DispatchQueue::main().async([weak, held] {
                    auto cell = weak.lock();
                    if (!cell) return;
                    cell->countOfPerson_ = held;
                    cell->showTip();
                });
            },
            [weakPage](const base::Error& error) {
                auto later = weakPage.lock();
                auto d = later ? later->delegate() : nullptr;
                if (d) d->dealWithError(error);
            });
    }
    closeTimer();
}

void VoteChargeTableViewCell::showTip() {
    auto page = votePage();
    if (!page) return;
    auto& defaults = base::UserDefaults::standard();
    bool show = false;
    if (countOfPerson_ < 1) {
        if (!defaults.objectForKey(kTipsCountKey)) {
            show = true;
            defaults.setInteger(1, kTipsCountKey);
        } else {
            const std::int64_t shown = defaults.integerForKey(kTipsCountKey);
            if (shown <= 2) {
                show = true;
                defaults.setInteger(shown + 1, kTipsCountKey);
            }
        }
    } else {
        defaults.setInteger(4, kTipsCountKey);
    }
    defaults.synchronize();
    if (!show) return;
    if (!tipView_) {
        const gfx::Rect b = page->bounds();
        tipView_ = std::make_shared<ui::View>(gfx::Rect{(b.width() - 180) / 2, (b.height() - 100) / 2 - 50, 180, 100});
        tipView_->setBackgroundColor(gfx::Color::blackColor());
        tipView_->setAlpha(0.8);
        addTipLines(*tipView_, 180);
    }
    if (tipView_->superview()) return;
    page->addSubview(tipView_);
    std::weak_ptr<ui::View> weakTip = tipView_;
    base::DispatchQueue::main().after(std::chrono::seconds(1), [weakTip] {
        if (auto tip = weakTip.lock(); tip && tip->superview()) tip->removeFromSuperview();
    });
}

void VoteChargeTableViewCell::clickedButtonAtIndex(ui::AlertView&, int index) {
    if (index != 1) return;
    auto page = votePage();
    auto d = page ? page->delegate() : nullptr;
    auto navigation = d ? d->voteNavigationController() : nullptr;
    if (navigation) navigation->pushViewController(std::make_shared<InAppPurchasesViewController>(), true);
}

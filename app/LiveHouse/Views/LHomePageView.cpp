#include "app/LiveHouse/Views/LHomePageView.h"

#include <algorithm>

#include "app/LiveHouse/Views/LiveHouseAchievementView.h"
#include "app/LiveHouse/Views/LiveHouseActorInfoView.h"
#include "app/LiveHouse/Views/QVRankView.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "platform/base/Timer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"

std::shared_ptr<LHomePageView> LHomePageView::create() {
    auto page = std::make_shared<LHomePageView>();
    page->build();
    return page;
}

LHomePageView::LHomePageView() : BaseVUNRefreshView({0, 0, ui::Screen::main().bounds().size.width, kHeight}) {}

LHomePageView::~LHomePageView() {
    if (startFlipTimer_) startFlipTimer_->invalidate();
    if (header_) header_->stopFlip();
}

void LHomePageView::build() {
    setBackgroundColor(QVColorFromHex(0xEDEDED));
    const auto self = std::static_pointer_cast<LHomePageView>(sharedView());
    scroll_ = ui::ScrollView::create(bounds());
    scroll_->setContentInset({35, 0, 0, 0});
    scroll_->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(self));
    addSubview(scroll_);
    setupRefresh(scroll_);
    const auto b = bounds();
    backPanel_ = ui::View::create({6, 6, b.size.width - 12, b.size.height - 12});
    backPanel_->setBackgroundColor(gfx::Color::whiteColor());
    scroll_->addSubview(backPanel_);
    header_ = LiveHouseActorInfoView::create();
    setTop(*header_, 15);
    setHeight(*header_, 317);
    setTop(*header_->fansView(), 34);
    scroll_->addSubview(header_);
    achievement_ = LiveHouseAchievementView::create();
    setTop(*achievement_, bottom(*header_) + 2);
    achievement_->setIsLiving(true);
    scroll_->addSubview(achievement_);
    rankView_ = QVRankView::create({6, bottom(*achievement_) + 25, width(*scroll_) - 12, 0});
    scroll_->addSubview(rankView_);
    std::weak_ptr<LiveHouseActorInfoView> header = header_;
    startFlipTimer_ = base::Timer::scheduled(base::fromSeconds(0.02), false, [header](base::Timer&) {
        if (auto view = header.lock()) view->startFlip();
    });
    setShowSuperFans(true);
    scroll_->setAlwaysBounceVertical(true);
}

void LHomePageView::setShowSuperFans(bool show) {
    showSuperFans_ = show;
    header_->fansView()->setHidden(!show);
    setHeight(*header_, show ? 317 : 172);
    setTop(*achievement_, bottom(*header_) + (show ? 7 : 15));
    setHeight(*backPanel_, bottom(*achievement_) + (show ? 7 : 14));
    const auto size = scroll_->contentSize();
    scroll_->setContentSize({size.width, std::max(bottom(*rankView_) + 6, height(*this) + 1)});
}

void LHomePageView::setFrame(const gfx::Rect& frame) {
    BaseVUNRefreshView::setFrame(frame);
    if (scroll_) {
        scroll_->setFrame({0, 0, frame.size.width, frame.size.height});
        setupRefresh(scroll_);
    }
}

void LHomePageView::refreshAction() {
    if (auto delegate = homepageDelegate()) delegate->updateHomePageInfos();
}

#include "app/Discover/DCCycleBannerView.h"

#include <cmath>

#include "app/BaseUI/QVScrollView.h"
#include "app/Discover/DCBannerObject.h"
#include "app/Discover/DCBannerPageView.h"
#include "platform/base/Timer.h"
#include "platform/gfx/Color.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/TapGestureRecognizer.h"

std::shared_ptr<DCCycleBannerView> DCCycleBannerView::create(const gfx::Rect& frame) {
    auto view = std::make_shared<DCCycleBannerView>(frame);
    view->scroll_ = QVScrollView::create({0, 0, frame.width(), frame.height()});
    view->scroll_->setPagingEnabled(true);
    view->scroll_->setShowsHorizontalScrollIndicator(false);
    view->scroll_->setShowsVerticalScrollIndicator(false);
    view->scroll_->setScrollsToTop(false);
    view->scroll_->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(view));
    view->addSubview(view->scroll_);
    view->pageControl_ = ui::PageControl::create({0, frame.height() - 20, frame.width(), 20});
    view->pageControl_->setHidesForSinglePage(true);
    view->pageControl_->setUserInteractionEnabled(false);
    view->addSubview(view->pageControl_);
    view->setClipsToBounds(true);
    return view;
}

DCCycleBannerView::DCCycleBannerView(const gfx::Rect& frame) : ui::View(frame) {}

DCCycleBannerView::~DCCycleBannerView() {
    if (timer_) timer_->invalidate();
}

bool DCCycleBannerView::isTurning() const { return timer_ && timer_->isValid(); }

void DCCycleBannerView::setBanners(std::vector<std::shared_ptr<DCBannerObject>> banners) {
    stopTurning();
    for (const auto& page : pages_) page->removeFromSuperview();
    pages_.clear();
    banners_ = std::move(banners);
    currentIndex_ = 0;
    const double width = bounds().width();
    const double height = bounds().height();
    const std::size_t count = banners_.size();
    // Padded: last, 0 ... count-1, first.
    const std::size_t padded = count > 1 ? count + 2 : count;
    std::weak_ptr<DCCycleBannerView> weakSelf = std::static_pointer_cast<DCCycleBannerView>(self());
    for (std::size_t i = 0; i < padded; ++i) {
        const std::size_t banner = count > 1 ? (i + count - 1) % count : i;
        auto page = DCBannerPageView::create({static_cast<double>(i) * width, 0, width, height});
        page->setObject(banners_[banner]);
        auto tap = std::make_shared<ui::TapGestureRecognizer>();
        tap->addHandler([weakSelf, i](ui::GestureRecognizer&) {
            if (auto self = weakSelf.lock()) self->pageTapped(i);
        });
        page->addGestureRecognizer(tap);
        scroll_->addSubview(page);
        pages_.push_back(page);
    }
    scroll_->setContentSize({static_cast<double>(padded) * width, height});
    scroll_->setScrollEnabled(count > 1);
    pageControl_->setNumberOfPages(static_cast<int>(count));
    pageControl_->setCurrentPage(0);
    settleOnCurrent();
    if (count > 1) startTurning();
}

void DCCycleBannerView::startTurning() {
    stopTurning();
    if (banners_.size() < 2) return;
    timer_ = base::Timer::scheduled(std::chrono::seconds(kTurnSeconds), true, std::static_pointer_cast<DCCycleBannerView>(self()),
                                    &DCCycleBannerView::turnTimerFired);
}

void DCCycleBannerView::stopTurning() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

void DCCycleBannerView::settleOnCurrent() {
    const double width = bounds().width();
    const double padded = banners_.size() > 1 ? static_cast<double>(currentIndex_ + 1) : 0;
    scroll_->setContentOffset({padded * width, 0});
    pageControl_->setCurrentPage(static_cast<int>(currentIndex_));
}

void DCCycleBannerView::turnToNextPage() {
    const std::size_t count = banners_.size();
    if (count < 2 || scroll_->isDragging()) return;
    // From the current banner's page, whatever an animation left unfinished.
    settleOnCurrent();
    const double width = bounds().width();
    currentIndex_ = (currentIndex_ + 1) % count;
    pageControl_->setCurrentPage(static_cast<int>(currentIndex_));
    // The padded page after the current one: the copy of the first after the last.
    const double target = scroll_->contentOffset().x + width;
    scroll_->setContentOffset({target, 0}, true);
}

void DCCycleBannerView::pageCameToRest() {
    const std::size_t count = banners_.size();
    const double width = bounds().width();
    if (count < 2 || width <= 0) return;
    const auto page = static_cast<std::size_t>(std::lround(std::max(0.0, scroll_->contentOffset().x) / width));
    currentIndex_ = (page + count - 1) % count;
    settleOnCurrent();
}

void DCCycleBannerView::scrollViewWillBeginDragging(ui::ScrollView&) { stopTurning(); }

void DCCycleBannerView::scrollViewDidEndDragging(ui::ScrollView&, bool decelerate) {
    if (!decelerate) pageCameToRest();
    startTurning();
}

void DCCycleBannerView::scrollViewDidEndDecelerating(ui::ScrollView&) { pageCameToRest(); }

void DCCycleBannerView::scrollViewDidEndScrollingAnimation(ui::ScrollView&) { pageCameToRest(); }

void DCCycleBannerView::pageTapped(std::size_t padded) {
    if (!tapped_ || banners_.empty()) return;
    const std::size_t count = banners_.size();
    const std::size_t banner = count > 1 ? (padded + count - 1) % count : padded;
    if (banner < count) tapped_(banners_[banner]);
}

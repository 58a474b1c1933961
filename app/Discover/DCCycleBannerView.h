#pragma once

// Discover's cyclic banner: one page per banner in a paging scroll view,
// padded with a copy of the last page before the first and of the first after
// the last, so paging wraps around. Every 4 s it turns to the next page; a
// drag holds the turning until the drag ends. A tapped page goes to the
// handler with its banner. One banner: no paging, no turning. Main thread
// only; the timer holds the view weakly and stops with it.

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

namespace base {
class Timer;
}
namespace ui {
class PageControl;
}
class DCBannerObject;
class DCBannerPageView;
class QVScrollView;

class DCCycleBannerView : public ui::View, public ui::ScrollViewDelegate {
public:
    static constexpr int kTurnSeconds = 4;
    using Tapped = std::function<void(const std::shared_ptr<DCBannerObject>&)>;

    static std::shared_ptr<DCCycleBannerView> create(const gfx::Rect& frame);
    explicit DCCycleBannerView(const gfx::Rect& frame);
    ~DCCycleBannerView() override;

    void setBanners(std::vector<std::shared_ptr<DCBannerObject>> banners);
    const std::vector<std::shared_ptr<DCBannerObject>>& banners() const { return banners_; }
    void setTapped(Tapped tapped) { tapped_ = std::move(tapped); }
    // The banner on screen.
    std::size_t currentIndex() const { return currentIndex_; }
    const std::shared_ptr<QVScrollView>& scrollView() const { return scroll_; }
    const std::vector<std::shared_ptr<DCBannerPageView>>& pageViews() const { return pages_; }
    bool isTurning() const;

    // Turns to the next banner (what the timer does).
    void turnToNextPage();

    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) override;

private:
    void turnTimerFired(base::Timer&) { turnToNextPage(); }
    void startTurning();
    void stopTurning();
    // Puts the scroll view on the padded page of the current banner.
    void settleOnCurrent();
    // Reads the banner from where the pages came to rest.
    void pageCameToRest();
    void pageTapped(std::size_t padded);

    std::vector<std::shared_ptr<DCBannerObject>> banners_;
    std::vector<std::shared_ptr<DCBannerPageView>> pages_;
    std::shared_ptr<QVScrollView> scroll_;
    std::shared_ptr<ui::PageControl> pageControl_;
    std::shared_ptr<base::Timer> timer_;
    std::size_t currentIndex_ = 0;
    Tapped tapped_;
};

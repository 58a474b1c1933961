#include "app/BaseUI/VUNRefreshTableHeaderView.h"

#include <algorithm>

#include "app/BaseUI/RefreshHeaderParts.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Timer.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AnimationOptions.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace {
constexpr double kVunHeaderFadeIn = 0.3;
constexpr double kVunHeaderInsetChange = 0.2;
constexpr double kVunHeaderBackToRest = 0.3;
}  // namespace

std::shared_ptr<VUNRefreshTableHeaderView> VUNRefreshTableHeaderView::create(const gfx::Rect& frame) {
    return create(frame, "blueArrow.png", QVColorFromRGB(87, 108, 137));
}

std::shared_ptr<VUNRefreshTableHeaderView> VUNRefreshTableHeaderView::create(const gfx::Rect& frame,
                                                                             const std::string& /*arrowImageName*/,
                                                                             const gfx::Color& textColor) {
    auto header = std::make_shared<VUNRefreshTableHeaderView>(frame);
    header->buildSubviews(textColor);
    return header;
}

VUNRefreshTableHeaderView::VUNRefreshTableHeaderView(const gfx::Rect& frame) : ui::View(frame) {}

VUNRefreshTableHeaderView::~VUNRefreshTableHeaderView() {
    if (restTimer_) restTimer_->invalidate();
}

void VUNRefreshTableHeaderView::buildSubviews(const gfx::Color& textColor) {
    auto parts = refresh_header::addParts(*this, textColor);
    lastUpdatedLabel_ = parts.lastUpdatedLabel;
    statusLabel_ = parts.statusLabel;
    activityView_ = parts.activityView;
    setState(VUNPullRefreshNormal);
    setBackgroundColor(gfx::Color::clearColor());
    setHidden(true);
    offsetToRefresh_ = kDefaultOffsetToRefresh;
}

void VUNRefreshTableHeaderView::refreshLastUpdatedDate() {
    refresh_header::refreshLastUpdatedDate(*this, delegate(), *lastUpdatedLabel_, "最后更新: %@");
}

void VUNRefreshTableHeaderView::setState(int state) {
    switch (state) {
    case VUNPullRefreshPulling:
        statusLabel_->setText(refresh_header::localizedStatus(refresh_header::kPullingText));
        break;
    case VUNPullRefreshNormal:
        statusLabel_->setText(refresh_header::localizedStatus(refresh_header::kNormalText));
        activityView_->stopAnimating();
        refreshLastUpdatedDate();
        break;
    case VUNPullRefreshLoading:
        statusLabel_->setText(refresh_header::localizedStatus(refresh_header::kLoadingText));
        activityView_->startAnimating();
        break;
    default:
        break;
    }
    state_ = state;
}

bool VUNRefreshTableHeaderView::isLoading() { return refresh_header::delegateIsLoading(*this, delegate()); }

void VUNRefreshTableHeaderView::vunRefreshScrollViewDidScroll(ui::ScrollView& scrollView) {
    const double y = scrollView.contentOffset().y;
    const double top = scrollViewOriginalInset_.top;
    const double distance = offsetToRefresh_;
    if (-y > top && hidden()) {
        setHidden(false);
        setAlpha(0);
        ui::View::animate(kVunHeaderFadeIn, [this] { setAlpha(1); });
    }
    if (state_ == VUNPullRefreshLoading) {
        // Holds the header in view while the list bounces back during a load.
        const double insetTop = std::max(top, std::min(std::max(-y, 0.0), distance + top));
        gfx::EdgeInsets inset = scrollViewOriginalInset_;
        inset.top = insetTop;
        ui::View::animate(kVunHeaderInsetChange, 0, ui::AnimationOptions::AllowUserInteraction,
                          [&scrollView, inset] { scrollView.setContentInset(inset); });
        return;
    }
    if (!scrollView.isDragging()) return;
    const bool loading = isLoading();
    if (state_ == VUNPullRefreshPulling && y > -distance - top && y < -top && !loading) {
        setState(VUNPullRefreshNormal);
    } else if (state_ == VUNPullRefreshNormal && y < -distance - top && !loading) {
        setState(VUNPullRefreshPulling);
    }
    if (scrollView.contentInset().top != top) setHidden(false);
}

void VUNRefreshTableHeaderView::vunRefreshScrollViewDidEndDragging(ui::ScrollView& scrollView) {
    const double y = scrollView.contentOffset().y;
    if (isLoading() || y > -offsetToRefresh_ - scrollViewOriginalInset_.top) return;
    if (auto d = delegate()) d->vunRefreshTableHeaderDidTriggerRefresh(*this);
    setState(VUNPullRefreshLoading);
    const gfx::EdgeInsets inset = scrollViewOriginalInset_;
    ui::View::animate(kVunHeaderInsetChange, [&scrollView, inset] { scrollView.setContentInset(inset); });
}

void VUNRefreshTableHeaderView::vunRefreshScrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    if (-scrollView.contentOffset().y <= scrollViewOriginalInset_.top) setHidden(true);
}

void VUNRefreshTableHeaderView::restAt(ui::ScrollView& scrollView) {
    scrollView.setContentInset(scrollViewOriginalInset_);
    scrollView.setContentOffset({0, -scrollViewOriginalInset_.top});
}

void VUNRefreshTableHeaderView::vunRefreshScrollViewDataSourceDidFinishedLoading(ui::ScrollView& scrollView) {
    // The offset glides back over the scroll view's own 0.3 s animation; when it
    // is done the list is put at rest exactly and the header goes idle.
    scrollView.setContentInset(scrollViewOriginalInset_);
    scrollView.setContentOffset({0, -scrollViewOriginalInset_.top}, true);
    if (restTimer_) restTimer_->invalidate();
    std::weak_ptr<VUNRefreshTableHeaderView> weakSelf =
        std::static_pointer_cast<VUNRefreshTableHeaderView>(sharedView());
    std::weak_ptr<ui::ScrollView> weakScroll =
        std::static_pointer_cast<ui::ScrollView>(scrollView.self());
    restTimer_ = base::Timer::scheduled(
        base::fromSeconds(kVunHeaderBackToRest), false,
        [weakSelf, weakScroll](base::Timer&) {
            auto self = weakSelf.lock();
            if (!self) return;
            self->restTimer_.reset();
            if (auto scroll = weakScroll.lock()) self->restAt(*scroll);
            self->setState(VUNPullRefreshNormal);
            self->setHidden(true);
        },
        base::RunLoopMode::Common);
}

void VUNRefreshTableHeaderView::vunRefreshScrollViewReset(ui::ScrollView& scrollView) {
    if (-scrollView.contentOffset().y < scrollViewOriginalInset_.top) return;
    restAt(scrollView);
    setState(VUNPullRefreshNormal);
    setHidden(true);
}

void VUNRefreshTableHeaderView::vunForcusRefreshScrollView(ui::ScrollView& scrollView) {
    if (state_ != VUNPullRefreshNormal) return;
    const double top = scrollViewOriginalInset_.top;
    scrollView.setContentOffset({0, -offsetToRefresh_ - top});
    scrollView.setContentInset({offsetToRefresh_ + top, 0, 0, 0});
    setHidden(false);
    if (auto d = delegate()) d->vunRefreshTableHeaderDidTriggerRefresh(*this);
    setState(VUNPullRefreshLoading);
}

#pragma once

#include <memory>
#include <string>

#include "app/BaseUI/VUNRefreshTableHeaderDelegate.h"
#include "platform/gfx/EdgeInsets.h"
#include "platform/ui/View.h"

namespace base {
class Timer;
}
namespace ui {
class ActivityIndicatorView;
class Label;
class ScrollView;
}  // namespace ui

// The pull-to-refresh header of most lists. It sits above the content and
// measures its thresholds from the list's resting inset (so it works under
// bars that push the content down), stays hidden while the list rests, and
// refreshes when let go `offsetToRefresh` points past the resting position.
//
// The owner creates it with the frame (0, −H, W, H) of its list (H the list's
// height), sets the delegate, the trigger distance and the resting inset, adds
// it to the list, calls refreshLastUpdatedDate() once, forwards the list's
// scroll events and reports the end of every load, failed ones too.
class VUNRefreshTableHeaderView : public ui::View {
public:
    static constexpr double kDefaultOffsetToRefresh = 65;

    static std::shared_ptr<VUNRefreshTableHeaderView> create(const gfx::Rect& frame);
    // The arrow image is not used by this header.
    static std::shared_ptr<VUNRefreshTableHeaderView> create(const gfx::Rect& frame, const std::string& arrowImageName,
                                                             const gfx::Color& textColor);
    explicit VUNRefreshTableHeaderView(const gfx::Rect& frame);
    ~VUNRefreshTableHeaderView() override;

    void refreshLastUpdatedDate();
    int state() const { return state_; }
    void setState(int state);

    void vunRefreshScrollViewDidScroll(ui::ScrollView& scrollView);
    void vunRefreshScrollViewDidEndDragging(ui::ScrollView& scrollView);
    void vunRefreshScrollViewDidEndDecelerating(ui::ScrollView& scrollView);
    // The load has ended: the list goes back to rest over 0.3 s.
    void vunRefreshScrollViewDataSourceDidFinishedLoading(ui::ScrollView& scrollView);
    // Back to rest at once.
    void vunRefreshScrollViewReset(ui::ScrollView& scrollView);
    // A refresh from code, as if the user had pulled (only when idle).
    void vunForcusRefreshScrollView(ui::ScrollView& scrollView);

    std::shared_ptr<VUNRefreshTableHeaderDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VUNRefreshTableHeaderDelegate> delegate) { delegate_ = std::move(delegate); }
    gfx::EdgeInsets scrollViewOriginalInset() const { return scrollViewOriginalInset_; }
    void setScrollViewOriginalInset(const gfx::EdgeInsets& inset) { scrollViewOriginalInset_ = inset; }
    double offsetToRefresh() const { return offsetToRefresh_; }
    void setOffsetToRefresh(double offset) { offsetToRefresh_ = offset; }

    const std::shared_ptr<ui::Label>& lastUpdatedLabel() const { return lastUpdatedLabel_; }
    const std::shared_ptr<ui::Label>& statusLabel() const { return statusLabel_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& activityView() const { return activityView_; }

private:
    void buildSubviews(const gfx::Color& textColor);
    bool isLoading();
    void restAt(ui::ScrollView& scrollView);

    std::shared_ptr<ui::Label> lastUpdatedLabel_;
    std::shared_ptr<ui::Label> statusLabel_;
    std::shared_ptr<ui::ActivityIndicatorView> activityView_;
    int state_ = VUNPullRefreshNormal;
    std::weak_ptr<VUNRefreshTableHeaderDelegate> delegate_;
    double offsetToRefresh_ = kDefaultOffsetToRefresh;
    gfx::EdgeInsets scrollViewOriginalInset_;
    // The end of the animation back to rest after a load.
    std::shared_ptr<base::Timer> restTimer_;
};

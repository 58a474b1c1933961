#pragma once

#include <memory>
#include <string>

#include "app/BaseUI/VUNRefreshTableHeaderDelegate.h"
#include "platform/ui/View.h"

namespace ui {
class ActivityIndicatorView;
class Label;
class ScrollView;
}  // namespace ui

// The app-styled pull-to-refresh header: a light grey panel whose arrow turns
// over once the pull is deep enough, with fixed thresholds, over a list that
// rests at a zero inset. Letting go 50 points down refreshes; the status
// turns at 65; the list is held 60 points open while loading.
class QVVUNRefreshTableHeaderView : public ui::View {
public:
    static constexpr double kTriggerDistance = 50;
    static constexpr double kPullingDistance = 65;
    static constexpr double kLoadingInset = 60;
    static constexpr double kArrowTurnDuration = 0.18;

    static std::shared_ptr<QVVUNRefreshTableHeaderView> create(const gfx::Rect& frame);
    static std::shared_ptr<QVVUNRefreshTableHeaderView> create(const gfx::Rect& frame,
                                                               const std::string& arrowImageName,
                                                               const gfx::Color& textColor);
    explicit QVVUNRefreshTableHeaderView(const gfx::Rect& frame);

    void refreshLastUpdatedDate();
    int state() const { return state_; }
    void setState(int state);

    void vunRefreshScrollViewDidScroll(ui::ScrollView& scrollView);
    void vunRefreshScrollViewDidEndDragging(ui::ScrollView& scrollView);
    void vunRefreshScrollViewDataSourceDidFinishedLoading(ui::ScrollView& scrollView);

    std::shared_ptr<VUNRefreshTableHeaderDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VUNRefreshTableHeaderDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<ui::Label>& lastUpdatedLabel() const { return lastUpdatedLabel_; }
    const std::shared_ptr<ui::Label>& statusLabel() const { return statusLabel_; }
    const std::shared_ptr<ui::View>& arrowLayer() const { return arrowLayer_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& activityView() const { return activityView_; }

private:
    void buildSubviews(const std::string& arrowImageName, const gfx::Color& textColor);
    bool isLoading();
    void turnArrow(const gfx::Transform3D& transform, bool animated);

    std::shared_ptr<ui::Label> lastUpdatedLabel_;
    std::shared_ptr<ui::Label> statusLabel_;
    std::shared_ptr<ui::View> arrowLayer_;
    std::shared_ptr<ui::ActivityIndicatorView> activityView_;
    int state_ = VUNPullRefreshNormal;
    std::weak_ptr<VUNRefreshTableHeaderDelegate> delegate_;
};

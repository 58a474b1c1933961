#pragma once

#include "platform/ui/ScrollView.h"

class QVTextView;

// The text view is its own scroll-view delegate: this object, owned by the
// view, takes the scroll view's messages, hides or shows the grabber dots
// the effect window mirrors, and hands every message on to the view's public
// delegate.
class QVTextViewScrollForwarder : public ui::ScrollViewDelegate {
public:
    // `view` owns this object, so it outlives every message.
    explicit QVTextViewScrollForwarder(QVTextView& view) : view_(view) {}

    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewWillEndDragging(ui::ScrollView& scrollView, gfx::Point velocity,
                                   gfx::Point& targetContentOffset) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool decelerate) override;
    void scrollViewWillBeginDecelerating(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) override;
    bool scrollViewShouldScrollToTop(ui::ScrollView& scrollView) override;
    void scrollViewDidScrollToTop(ui::ScrollView& scrollView) override;
    std::shared_ptr<ui::View> viewForZoomingInScrollView(ui::ScrollView& scrollView) override;
    void scrollViewWillBeginZooming(ui::ScrollView& scrollView, ui::View* view) override;
    void scrollViewDidZoom(ui::ScrollView& scrollView) override;
    void scrollViewDidEndZooming(ui::ScrollView& scrollView, ui::View* view, double scale) override;

private:
    void showDots(bool show);
    QVTextView& view_;
};

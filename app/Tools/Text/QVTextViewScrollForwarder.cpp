#include "app/Tools/Text/QVTextViewScrollForwarder.h"

#include "app/Tools/Text/QVTextMagnifier.h"
#include "app/Tools/Text/QVTextView.h"

void QVTextViewScrollForwarder::showDots(bool show) {
    auto window = QVTextEffectWindow::sharedWindow();
    if (!window) return;
    if (show)
        window->showSelectionDot(view_.selectionView());
    else
        window->hideSelectionDot(view_.selectionView());
}

void QVTextViewScrollForwarder::scrollViewDidScroll(ui::ScrollView& scrollView) {
    // Mirrored dots would lag behind the moving text.
    showDots(false);
    if (auto delegate = view_.delegate()) delegate->scrollViewDidScroll(scrollView);
}

void QVTextViewScrollForwarder::scrollViewWillBeginDragging(ui::ScrollView& scrollView) {
    if (auto delegate = view_.delegate()) delegate->scrollViewWillBeginDragging(scrollView);
}

void QVTextViewScrollForwarder::scrollViewWillEndDragging(ui::ScrollView& scrollView, gfx::Point velocity,
                                                          gfx::Point& targetContentOffset) {
    if (auto delegate = view_.delegate()) delegate->scrollViewWillEndDragging(scrollView, velocity, targetContentOffset);
}

void QVTextViewScrollForwarder::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool decelerate) {
    if (!decelerate) showDots(true);
    if (auto delegate = view_.delegate()) delegate->scrollViewDidEndDragging(scrollView, decelerate);
}

void QVTextViewScrollForwarder::scrollViewWillBeginDecelerating(ui::ScrollView& scrollView) {
    if (auto delegate = view_.delegate()) delegate->scrollViewWillBeginDecelerating(scrollView);
}

void QVTextViewScrollForwarder::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    showDots(true);
    if (auto delegate = view_.delegate()) delegate->scrollViewDidEndDecelerating(scrollView);
}

void QVTextViewScrollForwarder::scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) {
    if (auto delegate = view_.delegate()) delegate->scrollViewDidEndScrollingAnimation(scrollView);
}

bool QVTextViewScrollForwarder::scrollViewShouldScrollToTop(ui::ScrollView& scrollView) {
    auto delegate = view_.delegate();
    return delegate ? delegate->scrollViewShouldScrollToTop(scrollView) : true;
}

void QVTextViewScrollForwarder::scrollViewDidScrollToTop(ui::ScrollView& scrollView) {
    if (auto delegate = view_.delegate()) delegate->scrollViewDidScrollToTop(scrollView);
}

std::shared_ptr<ui::View> QVTextViewScrollForwarder::viewForZoomingInScrollView(ui::ScrollView& scrollView) {
    auto delegate = view_.delegate();
    return delegate ? delegate->viewForZoomingInScrollView(scrollView) : nullptr;
}

void QVTextViewScrollForwarder::scrollViewWillBeginZooming(ui::ScrollView& scrollView, ui::View* view) {
    if (auto delegate = view_.delegate()) delegate->scrollViewWillBeginZooming(scrollView, view);
}

void QVTextViewScrollForwarder::scrollViewDidZoom(ui::ScrollView& scrollView) {
    if (auto delegate = view_.delegate()) delegate->scrollViewDidZoom(scrollView);
}

void QVTextViewScrollForwarder::scrollViewDidEndZooming(ui::ScrollView& scrollView, ui::View* view, double scale) {
    if (auto delegate = view_.delegate()) delegate->scrollViewDidEndZooming(scrollView, view, scale);
}

#include "app/Web/QVSharePanelWebPresenter.h"

#include "app/LoginGuide/QVShareView.h"

void QVSharePanelWebPresenter::showSharePanel(const std::shared_ptr<WebViewController>& controller,
                                              ShareTypeBlock typeBlock) {
    RecordingWebSharePresenter::showSharePanel(controller, typeBlock);
    if (panel_) panel_->dismissWithTime(0);
    panel_ = QVShareView::create();
    panel_->setShareTypeBlock([typeBlock](std::int64_t type) {
        if (typeBlock) typeBlock(static_cast<int>(type));
    });
    panel_->show();
}

void QVSharePanelWebPresenter::dismissSharePanel(double seconds) {
    RecordingWebSharePresenter::dismissSharePanel(seconds);
    if (panel_) panel_->dismissWithTime(seconds);
    panel_.reset();
}

void QVSharePanelWebPresenter::dismissSharePanelAnimated() {
    RecordingWebSharePresenter::dismissSharePanelAnimated();
    if (panel_) panel_->dismiss();
    panel_.reset();
}

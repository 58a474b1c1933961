#include "app/Web/QVSharePanelWebPresenter.h"

#include "app/LoginGuide/QVShareView.h"
#include "app/LoginGuide/UMShareManager.h"
#include "app/Web/QVShareObject.h"
#include "app/Web/WebViewController.h"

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

void QVSharePanelWebPresenter::share(const std::shared_ptr<WebViewController>& controller, const QVShareObject& object,
                                     const std::string& snsName, const std::string& url, bool isStartLive) {
    RecordingWebSharePresenter::share(controller, object, snsName, url, isStartLive);
    UMShareManager::shareManager()->umShare(controller, object.title, object.content, object.image, snsName, url,
                                            isStartLive);
}

#pragma once

#include <memory>

#include "app/Web/QVWebSharePresenter.h"

class QVShareView;

// The web screen's share seam with the real share panel: a plain-mode panel
// over the last window that tells the screen the chosen item; shares go to
// the share manager (and are recorded, the base's record).
class QVSharePanelWebPresenter : public RecordingWebSharePresenter {
public:
    void showSharePanel(const std::shared_ptr<WebViewController>& controller, ShareTypeBlock typeBlock) override;
    void dismissSharePanel(double seconds) override;
    void dismissSharePanelAnimated() override;
    void share(const std::shared_ptr<WebViewController>& controller, const QVShareObject& object,
               const std::string& snsName, const std::string& url, bool isStartLive) override;

    const std::shared_ptr<QVShareView>& panel() const { return panel_; }

private:
    std::shared_ptr<QVShareView> panel_;
};

#pragma once

#include <memory>

#include "app/Web/QVWebSharePresenter.h"

class QVShareView;

// The web screen's share seam with the real share panel: a plain-mode panel
// over the last window that tells the screen the chosen item. Shares are
// still recorded (the base's record) until the share dispatch is installed.
class QVSharePanelWebPresenter : public RecordingWebSharePresenter {
public:
    void showSharePanel(const std::shared_ptr<WebViewController>& controller, ShareTypeBlock typeBlock) override;
    void dismissSharePanel(double seconds) override;
    void dismissSharePanelAnimated() override;

    const std::shared_ptr<QVShareView>& panel() const { return panel_; }

private:
    std::shared_ptr<QVShareView> panel_;
};

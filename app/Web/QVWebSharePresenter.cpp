#include "app/Web/QVWebSharePresenter.h"

#include <spdlog/spdlog.h>

#include "app/Web/QVShareObject.h"

namespace {

std::shared_ptr<QVWebSharePresenter>& webSharePresenterSlot() {
    static std::shared_ptr<QVWebSharePresenter> presenter;
    return presenter;
}

} // namespace

std::shared_ptr<QVWebSharePresenter> QVWebSharePresenter::shared() {
    auto& slot = webSharePresenterSlot();
    if (!slot) slot = std::make_shared<RecordingWebSharePresenter>();
    return slot;
}

void QVWebSharePresenter::install(std::shared_ptr<QVWebSharePresenter> presenter) {
    webSharePresenterSlot() = std::move(presenter);
}

void RecordingWebSharePresenter::showSharePanel(const std::shared_ptr<WebViewController>&, ShareTypeBlock typeBlock) {
    ++panelsShown_;
    panelVisible_ = true;
    typeBlock_ = std::move(typeBlock);
    spdlog::info("web share: the share panel would show");
}

void RecordingWebSharePresenter::dismissSharePanel(double seconds) {
    panelVisible_ = false;
    dismissals_.push_back(seconds);
}

void RecordingWebSharePresenter::dismissSharePanelAnimated() {
    panelVisible_ = false;
    dismissals_.push_back(-1);
}

void RecordingWebSharePresenter::share(const std::shared_ptr<WebViewController>&, const QVShareObject& object,
                                       const std::string& snsName, const std::string& url, bool isStartLive) {
    shares_.push_back(Share{object.title, object.content, object.image != nullptr, snsName, url, isStartLive});
    spdlog::info("web share: would share to {}", snsName);
}

void RecordingWebSharePresenter::choose(int type) {
    if (!typeBlock_) return;
    auto block = typeBlock_;
    block(type);
}

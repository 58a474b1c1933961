#include "platform/web/WebPage.h"

#include <utility>

#include "platform/base/RunLoop.h"
#include "platform/gfx/Bitmap.h"
#include "platform/web/WebEngine.h"
#include "platform/web/WebNavigationAction.h"
#include "platform/web/WebPageEngine.h"
#include "platform/web/WebView.h"
#include "platform/web/WebViewDelegate.h"

namespace ui {

WebPage::WebPage(WebView& owner) : owner_(owner), frames_(std::make_shared<WebPageFrameSlot>()) {
    std::weak_ptr<bool> alive = alive_;
    // Reports reach this page on the main thread, and only while it lives.
    WebPageEngine::Report report = [alive, page = this](std::function<void(WebPage&)> call) {
        base::RunLoop::main().post([alive, page, call = std::move(call)] {
            if (!alive.expired()) call(*page);
        });
    };
    engine_ = std::make_shared<WebPageEngine>(std::move(report), frames_);
    toEngine([](WebPageEngine& engine) { engine.open(); });
}

WebPage::~WebPage() {
    alive_.reset();
    // The engine side goes on its own thread, where its widgets live.
    WebEngine::post([engine = std::move(engine_)] { engine->close(); });
}

void WebPage::toEngine(std::function<void(WebPageEngine&)> call) {
    WebEngine::post([engine = engine_, call = std::move(call)] { call(*engine); });
}

void WebPage::setSize(int width, int height) {
    // Layout asks often; the engine hears only of changes.
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    toEngine([width, height](WebPageEngine& engine) { engine.setSize(width, height); });
}

void WebPage::loadURL(std::string_view url) {
    // As the engine does: the address asked for is current at once.
    state_.uri = std::string(url);
    toEngine([url = state_.uri](WebPageEngine& engine) { engine.loadURL(url); });
}

void WebPage::loadHTML(std::string_view html, std::string_view baseUrl) {
    toEngine([html = std::string(html), base = std::string(baseUrl)](WebPageEngine& engine) {
        engine.loadHTML(html, base);
    });
}

void WebPage::reload() {
    toEngine([](WebPageEngine& engine) { engine.reload(); });
}

void WebPage::stop() {
    toEngine([](WebPageEngine& engine) { engine.stop(); });
}

void WebPage::goBack() {
    toEngine([](WebPageEngine& engine) { engine.goBack(); });
}

void WebPage::evaluate(std::string_view script, ScriptCompletion done) {
    std::uint64_t id = 0;
    if (done) {
        id = ++nextScript_;
        scripts_.emplace(id, std::move(done));
    }
    toEngine([script = std::string(script), id](WebPageEngine& engine) { engine.evaluate(script, id); });
}

void WebPage::click(double x, double y) {
    toEngine([x, y](WebPageEngine& engine) { engine.click(x, y); });
}

void WebPage::scroll(double x, double y, double dx, double dy) {
    toEngine([x, y, dx, dy](WebPageEngine& engine) { engine.scroll(x, y, dx, dy); });
}

void WebPage::typeText(std::string_view text) {
    toEngine([text = std::string(text)](WebPageEngine& engine) { engine.typeText(text); });
}

void WebPage::terminateProcess() {
    toEngine([](WebPageEngine& engine) { engine.terminateProcess(); });
}

void WebPage::applyState(const WebPageState& state) {
    state_ = state;
}

void WebPage::shouldStartLoad(const WebNavigationAction& action, std::uint64_t id) {
    const std::weak_ptr<bool> alive = alive_;
    auto delegate = owner_.delegate();
    const bool allowed = delegate ? delegate->webViewShouldStartLoad(owner_, action) : true;
    // A delegate that closed the view leaves the engine to refuse what waits.
    if (alive.expired()) return;
    toEngine([id, allowed](WebPageEngine& engine) { engine.answerNavigation(id, allowed); });
}

void WebPage::willShowPage(const std::string& url) {
    if (auto delegate = owner_.delegate()) delegate->webViewWillShowPage(owner_, url);
}

void WebPage::didStartLoad() {
    if (auto delegate = owner_.delegate()) delegate->webViewDidStartLoad(owner_);
}

void WebPage::didFinishLoad() {
    if (auto delegate = owner_.delegate()) delegate->webViewDidFinishLoad(owner_);
}

void WebPage::didFailLoad(const base::Error& error) {
    if (auto delegate = owner_.delegate()) delegate->webViewDidFailLoad(owner_, error);
}

void WebPage::didChangeTitle() {
    if (auto delegate = owner_.delegate()) delegate->webViewDidChangeTitle(owner_, state_.title);
}

void WebPage::didChangeProgress() {
    if (auto delegate = owner_.delegate()) delegate->webViewDidChangeProgress(owner_, state_.progress);
}

void WebPage::processTerminated() {
    if (auto delegate = owner_.delegate()) delegate->webViewContentProcessDidTerminate(owner_);
}

void WebPage::scriptFinished(std::uint64_t id, base::Result<std::optional<std::string>> outcome) {
    const auto found = scripts_.find(id);
    if (found == scripts_.end()) return;
    ScriptCompletion done = std::move(found->second);
    scripts_.erase(found);
    done(std::move(outcome));
}

void WebPage::frameReady() {
    std::shared_ptr<const gfx::Bitmap> frame;
    {
        std::lock_guard<std::mutex> hold(frames_->lock);
        frame = std::move(frames_->frame);
        frames_->announced = false;
    }
    if (frame) owner_.pageDidDraw(std::move(frame));
}

} // namespace ui

#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Result.h"
#include "platform/web/WebPageState.h"

namespace ui {

class WebView;
class WebPageEngine;
struct WebNavigationAction;
struct WebPageFrameSlot;

// The main thread's side of a WebView's page. The page itself lives on the web
// engine's thread (WebPageEngine); commands go there, and what it reports
// comes back here, with the page's state as it was then, and reaches the
// WebView and its delegate. Main thread only.
class WebPage {
public:
    using ScriptCompletion = std::function<void(base::Result<std::optional<std::string>>)>;

    explicit WebPage(WebView& owner);
    ~WebPage();
    WebPage(const WebPage&) = delete;
    WebPage& operator=(const WebPage&) = delete;

    void setSize(int width, int height);
    void loadURL(std::string_view url);
    void loadHTML(std::string_view html, std::string_view baseUrl);
    void reload();
    void stop();
    bool canGoBack() const { return state_.canGoBack; }
    void goBack();
    const std::string& uri() const { return state_.uri; }
    const std::string& committedUri() const { return state_.committed; }
    const std::string& title() const { return state_.title; }
    bool isLoading() const { return state_.loading; }
    double progress() const { return state_.progress; }
    void evaluate(std::string_view script, ScriptCompletion done);
    void click(double x, double y);
    void scroll(double x, double y, double dx, double dy);
    void typeText(std::string_view text);
    void terminateProcess();

    // What the engine reports, in the order it happened.
    void applyState(const WebPageState& state);
    void shouldStartLoad(const WebNavigationAction& action, std::uint64_t id);
    void willShowPage(const std::string& url);
    void didStartLoad();
    void didFinishLoad();
    void didFailLoad(const base::Error& error);
    void didChangeTitle();
    void didChangeProgress();
    void processTerminated();
    void scriptFinished(std::uint64_t id, base::Result<std::optional<std::string>> outcome);
    void frameReady();

private:
    // Runs `call` on the page's engine side, on the engine's thread.
    void toEngine(std::function<void(WebPageEngine&)> call);

    WebView& owner_;
    std::shared_ptr<WebPageFrameSlot> frames_;
    std::shared_ptr<WebPageEngine> engine_;
    WebPageState state_;
    int width_ = 0;
    int height_ = 0;
    std::uint64_t nextScript_ = 0;
    std::map<std::uint64_t, ScriptCompletion> scripts_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace ui

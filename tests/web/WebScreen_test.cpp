// The in-app web screen against the stand-in's pages: the sign-in redirect,
// the user agent, every bridge link, the follow button, the share button, an
// outside site that gets no token and no bridge, and the error panel.

#include <gtest/gtest.h>

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/QVCore/AppConfig.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/testing/RecordingAppNavigator.h"
#include "app/Tools/Category/StringURLString.h"
#include "app/Web/QVShareObject.h"
#include "app/Web/QVWebOrigins.h"
#include "app/Web/QVWebSharePresenter.h"
#include "app/Web/WebLinkRouter.h"
#include "app/Web/WebLoadErrorPanel.h"
#include "app/Web/WebViewController.h"
#include "app/Web/WebViewProgressView.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Number.h"
#include "platform/base/RunLoop.h"
#include "platform/base/String.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Compositor.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/gfx/Bitmap.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/Window.h"
#include "platform/web/WebView.h"
#include "platform/web/testing/XvfbDisplay.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace {

using namespace std::chrono_literals;

// The limit only ends a wait that failed: a web process starts slowly on a loaded machine.
bool webScreenWait(const std::function<bool()>& done, base::Duration timeout = 60s) {
  return base::RunLoop::main().runUntil(done, timeout);
}

// Any view of the tree showing exactly `text`.
bool webScreenShowsText(const std::shared_ptr<ui::View>& view, const std::string& text) {
  if (!view || view->hidden()) return false;
  if (view->displayedText() == text) return true;
  for (const auto& child : view->subviews())
    if (webScreenShowsText(child, text)) return true;
  return false;
}

// What the default logger writes while it lives.
class WebScreenLogCapture {
 public:
  WebScreenLogCapture() : previous_(spdlog::default_logger()) {
    auto logger = std::make_shared<spdlog::logger>("captured", std::make_shared<spdlog::sinks::ostream_sink_mt>(stream_));
    logger->set_level(spdlog::level::trace);
    spdlog::set_default_logger(logger);
  }
  ~WebScreenLogCapture() { spdlog::set_default_logger(previous_); }
  std::size_t count(const std::string& text) {
    spdlog::default_logger()->flush();
    const std::string all = stream_.str();
    std::size_t n = 0;
    for (auto at = all.find(text); at != std::string::npos; at = all.find(text, at + text.size())) ++n;
    return n;
  }

 private:
  std::ostringstream stream_;
  std::shared_ptr<spdlog::logger> previous_;
};

class WebScreenTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string why;
    displayOk = web_testing::ensureXDisplay(&why);
    displayWhy = why;
  }

  void SetUp() override {
    ASSERT_TRUE(displayOk) << displayWhy;
    ASSERT_TRUE(standIn.ready());
    AppConfig::setApiUrlOverride(standIn.baseUrl());
    session = std::make_unique<testing_support::StandInSession>(standIn);
    navigator = std::make_shared<RecordingAppNavigator>();
    QVApp::sharedApp().setNavigator(navigator);
    presenter = std::make_shared<RecordingWebSharePresenter>();
    QVWebSharePresenter::install(presenter);
    WebLinkRouter::install([this](const std::string& url) { routed.push_back(url); });
    window = ui::Window::create({0, 0, 375, 667});
    window->makeKeyAndVisible();
    root = std::make_shared<ui::ViewController>();
    nav = ui::NavigationController::create(root);
    window->setRootViewController(nav);
    window->layoutTree();
    session->hook("__test/web/clear", kQVRequestTypePost);
  }

  void TearDown() override {
    WebLinkRouter::install({});
    QVWebSharePresenter::install(nullptr);
    if (window) {
      window->setRootViewController(nullptr);
      window->setHidden(true);
    }
    session.reset();
    AppConfig::setApiUrlOverride("");
  }

  std::string page(const std::string& path) const { return standIn.baseUrl() + path; }

  // Pushes a screen for `address` and waits for its first page.
  std::shared_ptr<WebViewController> open(const std::string& address) {
    auto screen = WebViewController::initWithURLString(address);
    nav->pushViewController(screen, false);
    window->layoutTree();
    EXPECT_TRUE(webScreenWait([&] { return !screen->firstLoad() && screen->isViewLoaded(); }))
        << "the page did not load";
    return screen;
  }

  std::optional<std::string> evaluate(WebViewController& screen, const std::string& script) {
    std::optional<base::Result<std::optional<std::string>>> outcome;
    screen.mainWebView()->evaluateJavaScript(script, [&](auto r) { outcome = std::move(r); });
    EXPECT_TRUE(webScreenWait([&] { return outcome.has_value(); }));
    if (!outcome || !outcome->ok()) return std::nullopt;
    return outcome->value();
  }

  // The stand-in's records of a log route, as dictionaries.
  std::vector<std::shared_ptr<base::Dictionary>> log(const std::string& path) {
    std::vector<std::shared_ptr<base::Dictionary>> entries;
    auto data = std::dynamic_pointer_cast<base::Dictionary>(session->hook(path));
    auto list = data ? std::dynamic_pointer_cast<base::Array>(data->objectForKey("log")) : nullptr;
    if (!list) return entries;
    for (std::size_t i = 0; i < list->count(); ++i)
      if (auto entry = std::dynamic_pointer_cast<base::Dictionary>(list->objectAtIndex(i))) entries.push_back(entry);
    return entries;
  }

  // After a load that failed or a page process that died: no segment of the
  // bar is left, neither set nor still drawn by an animation.
  static void expectEmptyProgressBar(WebViewController& screen, const char* when) {
    const auto& bar = screen.progressView()->barView();
    EXPECT_EQ(screen.progressView()->progress(), 0.0) << when;
    EXPECT_EQ(bar->frame().width(), 0.0) << when;
    EXPECT_EQ(bar->presentationState().bounds.width(), 0.0) << when;
  }

  static std::string text(const std::shared_ptr<base::Dictionary>& entry, const char* key) {
    auto value = entry ? entry->objectForKey(key) : nullptr;
    if (auto s = std::dynamic_pointer_cast<base::String>(value)) return s->utf8();
    if (auto n = std::dynamic_pointer_cast<base::Number>(value)) return n->stringValue();
    return {};
  }

  static inline bool displayOk = false;
  static inline std::string displayWhy;
  testing_support::StandIn standIn;
  std::unique_ptr<testing_support::StandInSession> session;
  std::shared_ptr<RecordingAppNavigator> navigator;
  std::shared_ptr<RecordingWebSharePresenter> presenter;
  std::vector<std::string> routed;
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<ui::ViewController> root;
  std::shared_ptr<ui::NavigationController> nav;
};

TEST_F(WebScreenTest, PlatformPagesGoThroughTheRedirectAndOthersLoadDirectly) {
  session->signInAs("10002");
  const std::string token = QVApp::sharedApp().currentUser()->token()->utf8();
  const std::string redirect = standIn.baseUrl() + "v1/cross/redirect?";
  const std::string hostPort = standIn.baseUrl().substr(std::string("http://").size());
  struct Case {
    std::string address;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {page("h5/user?a=1&b=2"), redirect + "id=" + token + "&returnUrl=" + *urlEncode2(page("h5/user?a=1&b=2"))},
      // No scheme: "http://" goes in front before the page is encoded.
      {hostPort + "h5/user", redirect + "id=" + token + "&returnUrl=" + *urlEncode2("http://" + hostPort + "h5/user")},
      // A scheme in capitals is kept.
      {"HTTP://" + hostPort + "h5/x", redirect + "id=" + token + "&returnUrl=" + *urlEncode2("HTTP://" + hostPort + "h5/x")},
      // Not the platform's: loaded as it is, no token anywhere.
      {standIn.host("outside") + "page?x=1", standIn.host("outside") + "page?x=1"},
  };
  for (const auto& c : cases) {
    auto screen = WebViewController::initWithURLString(c.address);
    EXPECT_EQ(screen->realUrl(), c.expected) << c.address;
    EXPECT_EQ(screen->URL(), c.expected);
    EXPECT_EQ(screen->pageUrl().find(token), std::string::npos);
  }
}

TEST_F(WebScreenTest, SignedOutTheRedirectLeavesTheIdOut) {
  auto screen = WebViewController::initWithURLString(page("h5/user"));
  EXPECT_EQ(screen->realUrl(),
            standIn.baseUrl() + "v1/cross/redirect?returnUrl=" + *urlEncode2(page("h5/user")));
  EXPECT_EQ(screen->realUrl().find("(null)"), std::string::npos);
  auto shown = open(page("h5/user"));
  EXPECT_EQ(evaluate(*shown, "document.getElementById('user').textContent"), std::string("游客"));
}

TEST_F(WebScreenTest, ThePageArrivesSignedInWithTheAppsUserAgent) {
  session->signInAs("10002");
  auto screen = open(page("h5/user"));
  const auto who = evaluate(*screen, "document.getElementById('user').textContent");
  ASSERT_TRUE(who);
  EXPECT_NE(who->find("(10002)"), std::string::npos) << *who;
  const auto agent = evaluate(*screen, "navigator.userAgent");
  ASSERT_TRUE(agent);
  EXPECT_TRUE(agent->ends_with("quenvar_ios")) << *agent;
  // The title came from the page; the bar, the indicator and the panel are settled.
  EXPECT_EQ(screen->title(), "user");
  EXPECT_FALSE(ui::StatusBar::shared().networkActivityIndicatorVisible());
  EXPECT_EQ(screen->progressView()->superview(), nav->navigationBar());
  EXPECT_TRUE(webScreenWait([&] { return screen->progressView()->progress() == 1.0; }));
  EXPECT_EQ(screen->rightItem(), WebViewController::RightItem::None);
  // On our screen: the page's yellow header just below the 64-point bar area (scale 2).
  auto host = ui::OffscreenHost::create();
  host->setWindow(window);
  ASSERT_TRUE(webScreenWait([&] {
    host->renderFrame();
    const std::uint32_t argb = host->compositor()->bitmap().rawPixel(20, 2 * 64 + 20);
    return ((argb >> 16) & 0xff) == 0xff && ((argb >> 8) & 0xff) == 0xd8 && (argb & 0xff) == 0x55;
  }));
  const auto redirects = log("__test/web/log");
  ASSERT_FALSE(redirects.empty());
  EXPECT_EQ(text(redirects.front(), "kind"), "redirect");
  EXPECT_EQ(text(redirects.front(), "idKnown"), "1");
}

TEST_F(WebScreenTest, EveryBridgeLinkActs) {
  session->signInAs("10002");
  auto screen = open(page("h5/user"));
  struct Case {
    const char* button;
    RecordingAppNavigator::Call call;
  };
  const Case cases[] = {
      {"fanswall", {"navToPublisher", {"YES"}}},
      {"publish", {"navToPublisher", {"NO"}}},
      {"recharge", {"jumpToRecharge", {}}},
  };
  for (const auto& c : cases) {
    navigator->clear();
    evaluate(*screen, std::string("document.getElementById('") + c.button + "').click(); 1");
    ASSERT_TRUE(webScreenWait([&] { return !navigator->calls().empty(); })) << c.button;
    EXPECT_EQ(navigator->calls().front(), c.call) << c.button;
  }
  // Room links of the app's long scheme go to the router; the page stays.
  evaluate(*screen, "document.getElementById('room').click(); 1");
  ASSERT_TRUE(webScreenWait([&] { return !routed.empty(); }));
  EXPECT_EQ(routed.front(), "quenvar://room/123?rt=8");
  // webViewClose in a pushed screen pops it.
  evaluate(*screen, "document.getElementById('close').click(); 1");
  ASSERT_TRUE(webScreenWait([&] { return nav->viewControllers().size() == 1; }));
}

TEST_F(WebScreenTest, WebViewCloseInAPresentedScreenDismissesIt) {
  session->signInAs("10002");
  auto screen = WebViewController::initWithURLString(page("h5/user"));
  screen->setIspresented(true);
  auto presentedNav = ui::NavigationController::create(screen);
  root->presentViewController(presentedNav, false);
  ASSERT_TRUE(webScreenWait([&] { return screen->isViewLoaded() && !screen->firstLoad(); }));
  evaluate(*screen, "document.getElementById('close').click(); 1");
  EXPECT_TRUE(webScreenWait([&] { return screen->presentingViewController() == nullptr; }));
}

TEST_F(WebScreenTest, QvuidBringsTheFollowButton) {
  session->signInAs("10002");
  auto screen = open(page("h5/user?qvuid=10003"));
  ASSERT_TRUE(webScreenWait([&] { return screen->rightItem() == WebViewController::RightItem::Follow; }));
  EXPECT_EQ(screen->currentUid(), "10003");
  EXPECT_FALSE(screen->isAttentioned());

  // The notification comes before the completion that flips the state.
  std::vector<std::string> order;
  auto& center = base::NotificationCenter::defaultCenter();
  auto followToken = center.addObserver("AttentionActorNotification", nullptr, [&](const base::Notification&) {
    order.push_back(screen->isAttentioned() ? "notified-after" : "notified-before");
  });
  auto unfollowToken = center.addObserver("CancelAttentionActorNotification", nullptr, [&](const base::Notification&) {
    order.push_back(screen->isAttentioned() ? "notified-before" : "notified-after");
  });
  screen->settingClick();
  ASSERT_TRUE(webScreenWait([&] { return screen->isAttentioned(); }));
  EXPECT_TRUE(webScreenShowsText(screen->view(), "已关注"));
  screen->settingClick();
  ASSERT_TRUE(webScreenWait([&] { return !screen->isAttentioned(); }));
  EXPECT_TRUE(webScreenShowsText(screen->view(), "已取消关注"));
  EXPECT_EQ(order, (std::vector<std::string>{"notified-before", "notified-before"}));
}

TEST_F(WebScreenTest, ShareDataWithAnImageBringsTheShareButtonWhichSharesThePageAddress) {
  session->signInAs("10002");
  const std::string token = QVApp::sharedApp().currentUser()->token()->utf8();
  auto screen = open(page("h5/user?qvuid=10003"));
  ASSERT_TRUE(webScreenWait([&] { return screen->rightItem() == WebViewController::RightItem::Follow; }));
  evaluate(*screen, "document.getElementById('share').click(); 1");
  ASSERT_TRUE(webScreenWait([&] { return screen->rightItem() == WebViewController::RightItem::Share; }));
  ASSERT_TRUE(screen->shareObject());
  EXPECT_EQ(screen->shareObject()->title, "站内分享");
  EXPECT_EQ(screen->shareObject()->content, "来看看");
  EXPECT_TRUE(screen->shareObject()->image);

  screen->shareClick();
  ASSERT_EQ(presenter->panelsShown(), 1);
  presenter->choose(5);
  EXPECT_EQ(ui::Pasteboard::general().string(), std::optional<std::string>(page("h5/user?qvuid=10003")));
  EXPECT_TRUE(webScreenShowsText(screen->view(), "复制链接成功"));
  screen->shareClick();
  presenter->choose(1);
  ASSERT_EQ(presenter->shares().size(), 1u);
  EXPECT_EQ(presenter->shares()[0].snsName, "qq");
  EXPECT_EQ(presenter->shares()[0].url, page("h5/user?qvuid=10003"));
  EXPECT_EQ(presenter->shares()[0].url.find(token), std::string::npos);
  screen->shareClick();
  presenter->choose(6);
  EXPECT_EQ(presenter->dismissals(), (std::vector<double>{0.05, 0.05, -1}));
  std::optional<std::string> shared;
  screen->getShareUrl([&](std::string url) { shared = url; });
  ASSERT_TRUE(webScreenWait([&] { return shared.has_value(); }));
  EXPECT_EQ(shared->find(token), std::string::npos);
  EXPECT_EQ(shared->find("?id="), std::string::npos);
  EXPECT_EQ(shared->find("&id="), std::string::npos);
}

TEST_F(WebScreenTest, AnOutsideSiteGetsNoTokenAndItsBridgeCallsDoNothing) {
  session->signInAs("10002");
  const std::string token = QVApp::sharedApp().currentUser()->token()->utf8();
  const std::string outside = standIn.host("outside");
  ASSERT_FALSE(outside.empty());
  auto screen = open(outside + "page");
  EXPECT_EQ(evaluate(*screen, "typeof qvJsObj"), std::string("undefined"));
  for (const char* button : {"share", "recharge", "publish", "room", "close"})
    evaluate(*screen, std::string("document.getElementById('") + button + "').click(); 1");
  // A page load after the clicks proves they were all handled.
  evaluate(*screen, "location.href = '" + outside + "after'; 1");
  ASSERT_TRUE(webScreenWait([&] { return screen->mainWebView()->committedURL() == outside + "after"; }));
  EXPECT_TRUE(navigator->calls().empty());
  EXPECT_TRUE(routed.empty());
  EXPECT_EQ(screen->rightItem(), WebViewController::RightItem::None);
  EXPECT_EQ(nav->viewControllers().size(), 2u);
  const auto visits = log("__test/outside/log");
  ASSERT_GE(visits.size(), 2u);
  for (const auto& visit : visits) {
    EXPECT_EQ(text(visit, "query").find(token), std::string::npos);
    EXPECT_EQ(text(visit, "cookie").find("qvsession"), std::string::npos);
    EXPECT_EQ(text(visit, "referer").find(token), std::string::npos) << text(visit, "referer") << " / " << token;
  }
  // And the platform's redirect never ran.
  for (const auto& entry : log("__test/web/log")) EXPECT_NE(text(entry, "kind"), "redirect");
}

TEST_F(WebScreenTest, AnOutsidePageInAChildFrameCannotUseTheBridgeOrTheFollowButton) {
  session->signInAs("10002");
  auto screen = open(page("h5/user?frame=outside"));
  // The outside page, with its "qvuid", is in the frame.
  ASSERT_TRUE(webScreenWait([&] {
    for (const auto& visit : log("__test/outside/log"))
      if (text(visit, "path") == "/page" && text(visit, "query").find("qvuid=10003") != std::string::npos) return true;
    return false;
  }));
  ASSERT_TRUE(webScreenWait([&] {
    return evaluate(*screen, "document.body.dataset.outside || ''") == std::optional<std::string>("ready");
  }));
  WebScreenLogCapture logs;
  const char* links[] = {"share", "recharge", "publish", "room", "close"};
  for (std::size_t i = 0; i < std::size(links); ++i) {
    evaluate(*screen,
             std::string("document.getElementById('outside').contentWindow.postMessage('") + links[i] + "', '*'); 1");
    // One at a time: a link the frame follows while its last one still waits
    // for the app's answer replaces that one, which is then never asked about.
    ASSERT_TRUE(webScreenWait([&] { return logs.count("refused") == i + 1; })) << links[i];
  }
  // A plain load after the clicks shows they were all handled.
  evaluate(*screen, "document.getElementById('outside').contentWindow.postMessage('after', '*'); 1");
  ASSERT_TRUE(webScreenWait([&] {
    for (const auto& visit : log("__test/outside/log"))
      if (text(visit, "path") == "/after") return true;
    return false;
  }));
  EXPECT_EQ(logs.count("refused"), std::size(links));
  EXPECT_TRUE(navigator->calls().empty());
  EXPECT_TRUE(routed.empty());
  EXPECT_FALSE(screen->shareObject());
  EXPECT_EQ(nav->viewControllers().size(), 2u);
  // The frame's "qvuid" names no one to follow.
  EXPECT_TRUE(screen->currentUid().empty());
  EXPECT_EQ(screen->rightItem(), WebViewController::RightItem::None);
}

TEST_F(WebScreenTest, ADeadAddressShowsTheErrorPanelOnlyBeforeTheFirstLoad) {
  auto screen = WebViewController::initWithURLString(web_testing::deadLoopbackURL());
  nav->pushViewController(screen, false);
  window->layoutTree();
  ASSERT_TRUE(webScreenWait([&] { return screen->errorView() && screen->errorView()->superview(); }));
  EXPECT_TRUE(screen->firstLoad());
  EXPECT_TRUE(webScreenShowsText(screen->errorView(), "网络出现异常"));
  EXPECT_EQ(screen->errorView()->retBtn()->titleForState(ui::ControlState::Normal), std::string("重新加载"));
  EXPECT_FALSE(ui::StatusBar::shared().networkActivityIndicatorVisible());
  expectEmptyProgressBar(*screen, "first load failed");

  // A page that loaded once: a later failed navigation shows nothing.
  auto good = open(page("h5/user"));
  ASSERT_FALSE(good->errorView());
  ASSERT_TRUE(webScreenWait([&] { return good->progressView()->progress() == 1.0; }));
  evaluate(*good, "location.href = '" + web_testing::deadLoopbackURL() + "'; 1");
  // Only the failure empties the full bar the page left.
  EXPECT_TRUE(webScreenWait([&] {
    return !good->mainWebView()->isLoading() && good->progressView()->progress() == 0.0;
  }));
  EXPECT_TRUE(!good->errorView() || !good->errorView()->superview());
  expectEmptyProgressBar(*good, "a later load failed");
}

TEST_F(WebScreenTest, ADeadPageProcessShowsTheErrorPanelAndRetryLoadsAgain) {
  session->signInAs("10002");
  auto screen = open(page("h5/user"));
  ASSERT_TRUE(webScreenWait([&] { return screen->progressView()->progress() == 1.0; }));
  screen->mainWebView()->terminateContentProcessForTesting();
  ASSERT_TRUE(webScreenWait([&] { return screen->errorView() && screen->errorView()->superview(); }));
  expectEmptyProgressBar(*screen, "the page's process died");
  screen->errorView()->retBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
  ASSERT_TRUE(webScreenWait([&] { return !screen->errorView()->superview(); }));
  const auto who = evaluate(*screen, "document.getElementById('user').textContent");
  ASSERT_TRUE(who);
  EXPECT_NE(who->find("(10002)"), std::string::npos);
}

}  // namespace

#include "platform/web/WebView.h"

#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/base/DeviceSettings.h"
#include "platform/base/RunLoop.h"
#include "platform/base/String.h"
#include "platform/base/UserDefaults.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/gfx/Bitmap.h"
#include "platform/web/WebCookies.h"
#include "platform/web/WebEngine.h"
#include "platform/web/testing/XvfbDisplay.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

// The limit only ends a wait that failed: a web process starts slowly on a loaded machine.
bool webViewTestRunUntil(const std::function<bool()>& done, base::Duration timeout = 60s) {
  return base::RunLoop::main().runUntil(done, timeout);
}

struct WebViewTestRecorder : ui::WebViewDelegate {
  std::vector<ui::WebNavigationAction> asked;
  std::vector<std::string> refuse;  // prefixes refused
  int started = 0;
  int finished = 0;
  std::vector<base::Error> failures;
  std::vector<std::string> titles;
  std::vector<double> progress;
  int terminated = 0;

  bool webViewShouldStartLoad(ui::WebView&, const ui::WebNavigationAction& action) override {
    asked.push_back(action);
    for (const auto& prefix : refuse)
      if (action.url.rfind(prefix, 0) == 0) return false;
    return true;
  }
  void webViewDidStartLoad(ui::WebView&) override { ++started; }
  void webViewDidFinishLoad(ui::WebView&) override { ++finished; }
  void webViewDidFailLoad(ui::WebView&, const base::Error& error) override { failures.push_back(error); }
  void webViewDidChangeTitle(ui::WebView&, const std::string& title) override { titles.push_back(title); }
  void webViewDidChangeProgress(ui::WebView&, double value) override { progress.push_back(value); }
  void webViewContentProcessDidTerminate(ui::WebView&) override { ++terminated; }
};

class WebViewTest : public ::testing::Test {
 protected:
  // One data root for the suite: the engine stores its user agent once, when it starts.
  static void SetUpTestSuite() { dataRoot = std::make_unique<base::testing::ScopedDataRoot>(); }
  static void TearDownTestSuite() { dataRoot.reset(); }
  static inline std::unique_ptr<base::testing::ScopedDataRoot> dataRoot;

  void SetUp() override {
    std::string why;
    ASSERT_TRUE(web_testing::ensureXDisplay(&why)) << why;
    view = ui::WebView::create(gfx::Rect{0, 0, 375, 667});
    ASSERT_TRUE(view->engineAvailable());
    recorder = std::make_shared<WebViewTestRecorder>();
    view->setDelegate(recorder);
  }

  void loadAndWait(const std::string& html) {
    const int before = recorder->finished;
    view->loadHTMLString(html, "http://127.0.0.1/page");
    ASSERT_TRUE(webViewTestRunUntil([&] { return recorder->finished > before; }));
  }

  std::optional<std::string> evaluate(const std::string& script) {
    std::optional<base::Result<std::optional<std::string>>> outcome;
    view->evaluateJavaScript(script, [&](base::Result<std::optional<std::string>> r) { outcome = std::move(r); });
    EXPECT_TRUE(webViewTestRunUntil([&] { return outcome.has_value(); }));
    if (!outcome || !outcome->ok()) return std::nullopt;
    return outcome->value();
  }

  std::shared_ptr<ui::WebView> view;
  std::shared_ptr<WebViewTestRecorder> recorder;
};

TEST_F(WebViewTest, LoadsAPageAndCopiesItsPixels) {
  loadAndWait(
      "<html><head><title>first</title></head>"
      "<body style='margin:0;background:rgb(200,30,40)'><p>hello</p></body></html>");
  EXPECT_EQ(recorder->started, 1);
  // The title comes with its own change signal, at times after the load finished.
  EXPECT_TRUE(webViewTestRunUntil([&] { return view->title() == "first"; })) << view->title();
  EXPECT_FALSE(recorder->progress.empty());
  EXPECT_DOUBLE_EQ(recorder->progress.back(), 1.0);
  // The frame arrives once the engine painted; its middle shows the page's colour.
  ASSERT_TRUE(webViewTestRunUntil([&] {
    const auto& frame = view->currentFrame();
    if (!frame) return false;
    const gfx::Color c = frame->pixel(frame->width() / 2, frame->height() / 2);
    return std::abs(c.red * 255 - 200) < 3 && std::abs(c.green * 255 - 30) < 3;
  }));
  EXPECT_GE(view->currentFrame()->width(), 375);
}

// Frames are recycled once nobody holds them; one still held is never drawn
// over however many frames follow.
TEST_F(WebViewTest, AHeldFrameKeepsItsPixelsWhileLaterFramesArrive) {
  const auto colourIs = [](const gfx::Bitmap& frame, int red) {
    const gfx::Color c = frame.pixel(frame.width() / 2, frame.height() / 2);
    return std::abs(c.red * 255 - red) < 3;
  };
  loadAndWait("<html><body style='margin:0;background:rgb(200,30,40)'></body></html>");
  ASSERT_TRUE(webViewTestRunUntil([&] { return view->currentFrame() && colourIs(*view->currentFrame(), 200); }));
  const std::shared_ptr<const gfx::Bitmap> held = view->currentFrame();
  std::set<const gfx::Bitmap*> seen;
  for (int red : {20, 90, 160, 60}) {
    evaluate("document.body.style.background='rgb(" + std::to_string(red) + ",30,40)'");
    ASSERT_TRUE(webViewTestRunUntil([&] { return colourIs(*view->currentFrame(), red); })) << red;
    seen.insert(view->currentFrame().get());
  }
  EXPECT_TRUE(colourIs(*held, 200)) << "the held frame was drawn over";
  EXPECT_EQ(seen.count(held.get()), 0u);
}

TEST_F(WebViewTest, TitleChangesReachTheDelegate) {
  loadAndWait("<html><body><script>document.title = 'later';</script></body></html>");
  ASSERT_TRUE(webViewTestRunUntil([&] { return !recorder->titles.empty() && recorder->titles.back() == "later"; }));
  evaluate("document.title = 'by script'");
  EXPECT_TRUE(webViewTestRunUntil([&] { return recorder->titles.back() == "by script"; }));
}

TEST_F(WebViewTest, TheNavigationHookRefusesAppLinksAndSeesTheMainFrame) {
  recorder->refuse = {"qv://"};
  loadAndWait("<html><body><a id='l' href='qv://js?json=%7B%7D'>x</a></body></html>");
  const std::size_t before = recorder->asked.size();
  evaluate("window.location.href = 'qv://closeIdentifyJs'; 1");
  ASSERT_TRUE(webViewTestRunUntil([&] { return recorder->asked.size() > before; }));
  const auto& action = recorder->asked.back();
  EXPECT_EQ(action.url, "qv://closeIdentifyJs");
  EXPECT_EQ(action.mainFrameUrl, "http://127.0.0.1/page");
  EXPECT_EQ(action.frameUrls, std::vector<std::string>{"http://127.0.0.1/page"});
  // Refused: the page stays, nothing failed.
  EXPECT_EQ(view->committedURL(), "http://127.0.0.1/page");
  EXPECT_TRUE(recorder->failures.empty());
}

TEST_F(WebViewTest, WithAChildFrameANavigationListsItsPageAsWellAsTheMainFrames) {
  recorder->refuse = {"qv://"};
  const std::string child = "data:text/html,<script>location.href = 'qv://fromChild'</script>";
  loadAndWait("<html><body><iframe src=\"" + child + "\"></iframe></body></html>");
  auto asked = [&](const std::string& url) -> const ui::WebNavigationAction* {
    for (const auto& action : recorder->asked)
      if (action.url == url) return &action;
    return nullptr;
  };
  ASSERT_TRUE(webViewTestRunUntil([&] { return asked("qv://fromChild") != nullptr; }));
  evaluate("location.href = 'qv://fromMain'; 1");
  ASSERT_TRUE(webViewTestRunUntil([&] { return asked("qv://fromMain") != nullptr; }));
  // The engine does not say which frame navigates: both name both pages.
  for (const char* url : {"qv://fromChild", "qv://fromMain"}) {
    const auto& frames = asked(url)->frameUrls;
    ASSERT_GE(frames.size(), 2u) << url;
    EXPECT_EQ(frames.front(), "http://127.0.0.1/page") << url;
    EXPECT_TRUE(std::any_of(frames.begin(), frames.end(), [](const std::string& page) {
      return page.starts_with("data:text/html");
    })) << url;
    EXPECT_EQ(asked(url)->mainFrameUrl, "http://127.0.0.1/page") << url;
  }
}

TEST_F(WebViewTest, ScriptResultsByKind) {
  loadAndWait("<html><head><title>t</title></head><body></body></html>");
  struct Case {
    const char* script;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"document.title", std::string("t")},
      {"1 + 2", std::string("3")},
      {"({a: [1, 'b']})", std::string(R"({"a":[1,"b"]})")},
      {"undefined", std::nullopt},
      {"null", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(evaluate(c.script), c.expected) << c.script;

  std::optional<base::Result<std::optional<std::string>>> thrown;
  view->evaluateJavaScript("throw new Error('no')", [&](auto r) { thrown = std::move(r); });
  ASSERT_TRUE(webViewTestRunUntil([&] { return thrown.has_value(); }));
  EXPECT_FALSE(thrown->ok());
}

TEST_F(WebViewTest, UserAgentIsTheEnginesOwnPlusTheSuffixAndIsStored) {
  loadAndWait("<html><body></body></html>");
  const auto agent = evaluate("navigator.userAgent");
  ASSERT_TRUE(agent.has_value());
  EXPECT_EQ(*agent, ui::WebEngine::engineUserAgent() + "quenvar_ios");
  EXPECT_TRUE(agent->ends_with("quenvar_ios"));
  auto stored = base::UserDefaults::standard().stringForKey("UserAgent");
  ASSERT_TRUE(stored);
  EXPECT_EQ(std::string(stored->c_str()), *agent);
}

TEST_F(WebViewTest, ClicksAndScrollsReachThePage) {
  loadAndWait(
      "<html><body style='margin:0'>"
      "<button id='b' style='position:absolute;left:0;top:0;width:200px;height:100px' "
      "onclick=\"document.title='clicked'\">b</button>"
      "<div style='height:5000px'></div></body></html>");
  view->clickAt(gfx::Point{50, 50});
  ASSERT_TRUE(webViewTestRunUntil([&] { return view->title() == "clicked"; }));
  view->scrollBy(0, 400);
  std::optional<std::string> scrolled;
  ASSERT_TRUE(webViewTestRunUntil([&] {
    scrolled = evaluate("window.scrollY");
    return scrolled && std::atof(scrolled->c_str()) > 0;
  }));
}

TEST_F(WebViewTest, AFailedLoadAndADeadProcessAreReported) {
  view->loadURL(web_testing::deadLoopbackURL());
  ASSERT_TRUE(webViewTestRunUntil([&] { return !recorder->failures.empty(); }));
  EXPECT_EQ(recorder->finished, 0);

  loadAndWait("<html><body>alive</body></html>");
  view->terminateContentProcessForTesting();
  ASSERT_TRUE(webViewTestRunUntil([&] { return recorder->terminated == 1; }));
  // The view still works afterwards.
  loadAndWait("<html><head><title>again</title></head></html>");
  // At the end of a load the title may still be on its way.
  EXPECT_TRUE(webViewTestRunUntil([&] { return view->title() == "again"; }));
}

// A delegate may close the view while the engine waits for its answer: the
// waiting navigation is refused, and the engine goes on serving other views.
TEST_F(WebViewTest, AViewClosedInsideTheNavigationHookLeavesTheEngineWorking) {
  struct Closer : ui::WebViewDelegate {
    std::shared_ptr<ui::WebView>* view = nullptr;
    int asked = 0;
    bool webViewShouldStartLoad(ui::WebView&, const ui::WebNavigationAction&) override {
      ++asked;
      view->reset();
      return true;
    }
  };
  auto closer = std::make_shared<Closer>();
  closer->view = &view;
  view->setDelegate(closer);
  view->loadHTMLString("<html><body>first</body></html>", "http://127.0.0.1/closing");
  ASSERT_TRUE(webViewTestRunUntil([&] { return closer->asked > 0; }));
  EXPECT_EQ(view, nullptr);

  view = ui::WebView::create(gfx::Rect{0, 0, 375, 667});
  view->setDelegate(recorder);
  loadAndWait("<html><head><title>next</title></head><body></body></html>");
  EXPECT_TRUE(webViewTestRunUntil([&] { return view->title() == "next"; })) << view->title();
}

// The engine runs on a thread of its own: a process that ends while a page is
// still loading and drawing ends cleanly (under the sanitizers too).
TEST(WebEngineExitTest, ExitingWhileAPageLoadsEndsCleanly) {
  std::string why;
  ASSERT_TRUE(web_testing::ensureXDisplay(&why)) << why;
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        base::testing::ScopedDataRoot root;
        auto view = ui::WebView::create(gfx::Rect{0, 0, 375, 667});
        view->loadHTMLString("<html><body style='background:red'><script>"
                             "setInterval(function () { document.body.style.background ="
                             " document.body.style.background == 'red' ? 'blue' : 'red'; }, 1);"
                             "</script></body></html>",
                             "http://127.0.0.1/busy");
        base::RunLoop::main().runUntil([&] { return view->framesCopied() > 2; }, std::chrono::seconds(120));
        std::exit(view->framesCopied() > 2 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(WebEngineTest, WithoutADisplayTheEngineReportsAnError) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        auto view = ui::WebView::create(gfx::Rect{0, 0, 100, 100});
        struct Failures : ui::WebViewDelegate {
          int code = 0;
          void webViewDidFailLoad(ui::WebView&, const base::Error& e) override { code = static_cast<int>(e.code); }
        };
        auto failures = std::make_shared<Failures>();
        view->setDelegate(failures);
        view->loadURL(web_testing::deadLoopbackURL());
        base::RunLoop::main().runUntil([&] { return failures->code != 0; }, std::chrono::seconds(5));
        std::exit(!view->engineAvailable() && failures->code == ui::kWebViewErrorEngineUnavailable ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

std::vector<std::string> environmentNow() {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry; ++entry) entries.emplace_back(*entry);
  return entries;
}

// Other threads (the request thread, for each connection) read the
// environment while the first web view starts the engine: the start leaves it
// as it was, and a page still draws at the screen's scale.
TEST(WebEngineTest, StartingLeavesTheEnvironmentAsItWasAndPagesDrawAtTheScreensScale) {
  std::string why;
  ASSERT_TRUE(web_testing::ensureXDisplay(&why)) << why;
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        base::testing::ScopedDataRoot root;
        char** const table = environ;
        const auto before = environmentNow();
        auto view = ui::WebView::create(gfx::Rect{0, 0, 100, 100});
        auto recorder = std::make_shared<WebViewTestRecorder>();
        view->setDelegate(recorder);
        view->loadHTMLString("<html><body></body></html>", "http://127.0.0.1/scale");
        webViewTestRunUntil([&] { return recorder->finished > 0; });
        std::optional<base::Result<std::optional<std::string>>> ratio;
        view->evaluateJavaScript("String(window.devicePixelRatio)", [&](auto r) { ratio = std::move(r); });
        webViewTestRunUntil([&] { return ratio.has_value(); });
        if (environ != table || environmentNow() != before) std::exit(1);
        if (!ratio || !ratio->ok() || !ratio->value()) std::exit(2);
        const long scale = std::lround(base::DeviceSettings::shared().scale());
        std::exit(std::getenv("GDK_SCALE") || *ratio->value() == std::to_string(scale) ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace

namespace {

// Puts a cookie into the engine's store, as a page's answer would.
void webCookiesTestAdd(const char* name, const char* domain) {
  std::atomic<bool> added{false};
  ui::WebEngine::post([&] {
    SoupCookie* cookie = soup_cookie_new(name, "v", domain, "/", -1);
    webkit_cookie_manager_add_cookie(
        webkit_web_context_get_cookie_manager(ui::WebEngine::context()), cookie, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
          webkit_cookie_manager_add_cookie_finish(WEBKIT_COOKIE_MANAGER(source), result, nullptr);
          static_cast<std::atomic<bool>*>(data)->store(true);
        },
        &added);
    soup_cookie_free(cookie);
  });
  ASSERT_TRUE(webViewTestRunUntil([&] { return added.load(); })) << name;
}

std::vector<std::string> webCookiesTestNames(const std::string& domain) {
  std::optional<std::vector<ui::WebCookie>> found;
  ui::WebCookies::cookiesForDomain(domain, [&](std::vector<ui::WebCookie> cookies) { found = std::move(cookies); });
  EXPECT_TRUE(webViewTestRunUntil([&] { return found.has_value(); })) << domain;
  std::vector<std::string> names;
  for (const auto& cookie : found.value_or(std::vector<ui::WebCookie>{})) names.push_back(cookie.name);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST(WebCookiesDomain, ASiteMatchesItselfAndItsSubdomainsOnly) {
  const struct {
    const char* cookie;
    const char* site;
    bool matches;
  } cases[] = {{".site.test", "site.test", true},  {"site.test", ".site.test", true}, {"m.site.test", ".site.test", true},
               {"SITE.test", "site.test", true},   {"othersite.test", "site.test", false},
               {"site.test.evil", "site.test", false}, {"", "site.test", false}, {"site.test", "", false}};
  for (const auto& c : cases)
    EXPECT_EQ(ui::WebCookies::domainMatches(c.cookie, c.site), c.matches) << c.cookie << " / " << c.site;
}

// The site's cookies are listed and deleted; another site's stay.
TEST_F(WebViewTest, TheEngineListsAndDeletesTheCookiesOfOneSite) {
  webCookiesTestAdd("qvsession", ".site.test");
  webCookiesTestAdd("mobile", "m.site.test");
  webCookiesTestAdd("elsewhere", ".other.test");
  EXPECT_EQ(webCookiesTestNames(".site.test"), (std::vector<std::string>{"mobile", "qvsession"}));
  std::optional<int> deleted;
  ui::WebCookies::deleteCookiesForDomain(".site.test", [&](int count) { deleted = count; });
  ASSERT_TRUE(webViewTestRunUntil([&] { return deleted.has_value(); }));
  EXPECT_EQ(*deleted, 2);
  EXPECT_TRUE(webCookiesTestNames("site.test").empty());
  EXPECT_EQ(webCookiesTestNames("other.test"), (std::vector<std::string>{"elsewhere"}));
  // Nothing left to delete still answers.
  deleted.reset();
  ui::WebCookies::deleteCookiesForDomain("site.test", [&](int count) { deleted = count; });
  ASSERT_TRUE(webViewTestRunUntil([&] { return deleted.has_value(); }));
  EXPECT_EQ(*deleted, 0);
}

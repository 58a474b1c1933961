// The feedback screen: the 50-character rule, the counter, the send button and
// the dictionary the outside feedback service ("sim/feedback") gets, with its
// failure switch.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/BaseUI/QVNotificationBar.h"
#include "app/BaseUI/QVNotificationDisplayManager.h"
#include "app/QVCore/AppConfig.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Settings/QVFeedbackViewController.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/RunLoop.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/outside/Simulator.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace {

using namespace std::chrono_literals;

bool feedbackShowsText(const std::shared_ptr<ui::View>& view, const std::string& text) {
  if (!view || view->hidden()) return false;
  if (view->displayedText() == text) return true;
  for (const auto& child : view->subviews())
    if (feedbackShowsText(child, text)) return true;
  return false;
}

std::string feedbackText(const base::ObjectPtr& object) {
  auto s = std::dynamic_pointer_cast<base::String>(object);
  return s ? s->utf8() : std::string("<none>");
}

class FeedbackScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(standIn.ready());
    AppConfig::setApiUrlOverride(standIn.baseUrl());
    session = std::make_unique<testing_support::StandInSession>(standIn);
    outside::Simulator::configure(standIn.baseUrl() + "sim/", "");
    session->hook("__test/feedback/clear", kQVRequestTypePost);
    window = ui::Window::create({0, 0, 375, 667});
    window->makeKeyAndVisible();
    QVNotificationDisplayManager::sharedManager().resetForTesting(window);
    root = std::make_shared<ui::ViewController>();
    nav = ui::NavigationController::create(root);
    window->setRootViewController(nav);
    window->layoutTree();
  }

  void TearDown() override {
    window->setRootViewController(nullptr);
    window->setHidden(true);
    outside::Simulator::configure("", "");
    session.reset();
    AppConfig::setApiUrlOverride("");
  }

  std::shared_ptr<QVFeedbackViewController> push(std::int64_t type = 0) {
    auto screen = QVFeedbackViewController::create();
    screen->setType(type);
    nav->pushViewController(screen, false);
    window->layoutTree();
    return screen;
  }

  void type(QVFeedbackViewController& screen, const std::string& text) {
    screen.textView()->setText(text);
    screen.textViewDidChange(*screen.textView());
  }

  std::vector<std::shared_ptr<base::Dictionary>> posts() {
    std::vector<std::shared_ptr<base::Dictionary>> found;
    auto data = std::dynamic_pointer_cast<base::Dictionary>(session->hook("__test/feedback"));
    auto list = data ? std::dynamic_pointer_cast<base::Array>(data->objectForKey("posts")) : nullptr;
    for (std::size_t i = 0; list && i < list->count(); ++i)
      if (auto post = std::dynamic_pointer_cast<base::Dictionary>(list->objectAtIndex(i))) found.push_back(post);
    return found;
  }

  bool notified(const std::string& text) {
    for (const auto& bar : QVNotificationDisplayManager::sharedManager().notifications())
      if (bar->content() == text) return true;
    return false;
  }

  base::ScopedVirtualClock clock;
  testing_support::StandIn standIn;
  std::unique_ptr<testing_support::StandInSession> session;
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<ui::ViewController> root;
  std::shared_ptr<ui::NavigationController> nav;
};

TEST_F(FeedbackScreenTest, TheCounterAndTheSendButtonFollowTheText) {
  auto screen = push(0);
  EXPECT_EQ(screen->title(), "意见反馈");
  EXPECT_EQ(screen->showText(), QVFeedbackViewController::deviceLine());
  EXPECT_FALSE(screen->rightButtonEnabled());
  EXPECT_FALSE(screen->textHolder()->hidden());
  struct Case {
    std::string text;
    std::string counter;
    bool over;
  };
  const std::string fifty(50, 'a');
  const std::vector<Case> cases = {
      {"", "您还可以输入50字", false},
      {"好", "您还可以输入49字", false},
      {fifty, "您还可以输入0字", false},
      {fifty + "b", "字数超出了1字", true},
      // Lengths are in UTF-16 units: an emoji counts two.
      {std::string(49, 'a') + "😀", "字数超出了1字", true},
  };
  for (const auto& c : cases) {
    type(*screen, c.text);
    EXPECT_EQ(screen->textTip()->text(), c.counter) << c.text;
    EXPECT_EQ(screen->textTip()->textColor() == gfx::Color(1.0, 98 / 255.0, 98 / 255.0), c.over) << c.text;
    EXPECT_EQ(screen->rightButtonEnabled(), !c.text.empty());
    EXPECT_EQ(screen->textHolder()->hidden(), !c.text.empty());
  }
  // A report keeps its button, with its own title and placeholder.
  auto report = push(1);
  type(*report, "");
  EXPECT_TRUE(report->rightButtonEnabled());
  EXPECT_EQ(report->title(), "举报");
  EXPECT_EQ(report->textHolder()->text(), "请补充您的举报理由");
}

// The report's reporter and reported lines, and the box below them, lie
// below the navigation bar, not under it.
TEST_F(FeedbackScreenTest, TheReportLinesLieBelowTheNavigationBar) {
  for (std::int64_t kind : {1, 0}) {
    auto screen = push(kind);
    if (kind == 1) screen->setShowText("举报人:观众甲\n被举报用户:看客老王");
    clock.advance(200ms);
    base::RunLoop::main().runPending();
    window->layoutTree();
    const auto& bar = nav->navigationBar();
    ASSERT_FALSE(bar->hidden());
    const double barBottom = bar->convertRectToView(bar->bounds(), window.get()).maxY();
    for (const auto& part : std::vector<std::shared_ptr<ui::View>>{screen->topLabel(), screen->textContainer()}) {
      const gfx::Rect at = part->convertRectToView(part->bounds(), window.get());
      EXPECT_GE(at.minY(), barBottom) << kind;
    }
    nav->popViewController(false);
    window->layoutTree();
  }
}

TEST_F(FeedbackScreenTest, SendChecksTheTextFirst) {
  struct Case {
    std::int64_t type;
    std::string text;
    std::string message;
  };
  const std::vector<Case> cases = {
      {0, "", "请填写反馈内容"},
      {0, std::string(51, 'x'), "反馈内容不能超过 50 个字"},
      {1, std::string(51, 'x'), "举报内容不能超过 50 个字"},
  };
  for (const auto& c : cases) {
    auto screen = push(c.type);
    type(*screen, c.text);
    screen->send();
    EXPECT_TRUE(feedbackShowsText(screen->view(), c.message)) << c.message;
  }
  base::RunLoop::main().runUntil([] { return false; }, 300ms);
  EXPECT_TRUE(posts().empty());
}

TEST_F(FeedbackScreenTest, TheServiceGetsTheDictionaryAndTheScreenGoesBack) {
  session->signInAs("10002");
  auto screen = push(0);
  screen->setPostText("[pre]");
  auto remark = base::MutableDictionary::make();
  remark->setObjectForKey(base::String::make("override"), "from");
  remark->setObjectForKey(base::String::make("1"), "extra");
  screen->setRemark(remark);
  type(*screen, "好用");
  screen->contactField()->setText("me@example.com");
  screen->send();
  ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return notified("反馈成功"); }, 20s));
  const auto got = posts();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(feedbackText(got[0]->objectForKey("content")), "[pre]好用");
  auto contact = std::dynamic_pointer_cast<base::Dictionary>(got[0]->objectForKey("contact"));
  ASSERT_TRUE(contact);
  EXPECT_EQ(feedbackText(contact->objectForKey("contact")), "me@example.com");
  auto sent = std::dynamic_pointer_cast<base::Dictionary>(got[0]->objectForKey("remark"));
  ASSERT_TRUE(sent);
  EXPECT_EQ(feedbackText(sent->objectForKey("type")), "反馈");
  EXPECT_EQ(feedbackText(sent->objectForKey("from")), "override");
  EXPECT_EQ(feedbackText(sent->objectForKey("extra")), "1");
  // A second later the screen goes back.
  EXPECT_EQ(nav->viewControllers().size(), 2u);
  clock.advance(1100ms);
  EXPECT_TRUE(base::RunLoop::main().runUntil([&] { return nav->viewControllers().size() == 1; }, 5s));
}

TEST_F(FeedbackScreenTest, WithoutAContactAndSignedInTheRemarkNamesTheUser) {
  session->signInAs("10002");
  auto screen = push(1);
  screen->setPostText("");
  type(*screen, "举报理由");
  screen->send();
  ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return notified("举报成功"); }, 20s));
  const auto got = posts();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0]->objectForKey("contact"), nullptr);
  auto sent = std::dynamic_pointer_cast<base::Dictionary>(got[0]->objectForKey("remark"));
  ASSERT_TRUE(sent);
  EXPECT_EQ(feedbackText(sent->objectForKey("type")), "举报");
  // No name in the profile: no "from".
  EXPECT_EQ(sent->objectForKey("from"), nullptr);

  QVApp::sharedApp().currentUser()->setUserName(base::String::make("小鹿"));
  auto named = push(1);
  type(*named, "再举报");
  named->send();
  ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return posts().size() == 2; }, 20s));
  auto second = std::dynamic_pointer_cast<base::Dictionary>(posts()[1]->objectForKey("remark"));
  ASSERT_TRUE(second);
  EXPECT_EQ(feedbackText(second->objectForKey("from")), "小鹿(10002)");
}

TEST_F(FeedbackScreenTest, AFailedPostKeepsTheScreenAndItsText) {
  session->hook("__test/feedback/fail?fail=true", kQVRequestTypePost);
  auto screen = push(0);
  type(*screen, "好用");
  screen->send();
  ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return notified("反馈失败，请稍后重试") || notified("反馈成功"); }, 20s));
  EXPECT_TRUE(notified("反馈失败，请稍后重试"));
  clock.advance(1100ms);
  base::RunLoop::main().runPending();
  EXPECT_EQ(nav->viewControllers().size(), 2u);
  EXPECT_EQ(screen->textView()->text(), "好用");
}

}  // namespace

// The image captcha view and the sign-in verification step against the real
// stand-in: pictures, their cookie, failed downloads and the sign-in again
// with the typed text.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "app/LoginGuide/QVImageIdentifyView.h"
#include "app/LoginGuide/QVLoginManagerV3.h"
#include "app/LoginGuide/QVSignInVerificationViewController.h"
#include "app/NetWork/QVError.h"
#include "app/QVCore/QVAccessToken.h"
#include "app/NetWork/HomeRequestManager.h"
#include "app/NetWork/ErrorQVAppError.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/Number.h"
#include "platform/net/HttpClient.h"
#include "platform/base/String.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Finger.h"
#include "tests/account/AccountFixture.h"
#include "tests/support/MainLoopWait.h"

namespace {

using namespace std::chrono_literals;
using account_testing::AccountTest;

const std::string kCaptchaPartsPhone = "13800000001";
const std::string kCaptchaPartsPassword = "deer-pass-01";

class CaptchaPartsTest : public AccountTest {
protected:
    void TearDown() override {
        hook("__test/fault/clear", kQVRequestTypePost);
        AccountTest::TearDown();
    }
    // The next `count` captcha downloads answer with a server error.
    void failCaptchaDownloads(int count) {
        const std::string json =
            R"({"path": "v1/captcha/get", "mode": "status", "count": )" + std::to_string(count) + "}";
        ASSERT_FALSE(rawStandIn("__test/fault", json).empty());
    }
    // The next `count` captcha downloads are held by the stand-in for a while
    // (past any tap a test makes meanwhile) before they are answered.
    void holdCaptchaDownloads(int count) {
        const std::string json =
            R"({"path": "v1/captcha/get", "mode": "delay", "ms": 3000, "count": )" + std::to_string(count) + "}";
        ASSERT_FALSE(rawStandIn("__test/fault", json).empty());
    }
    // Down and up on the window as a finger would, on the virtual clock.
    void tapAt(ui::Host& host, gfx::Point at) {
        for (auto kind : {ui::PointerEvent::Kind::Down, ui::PointerEvent::Kind::Up}) {
            host.handlePointerEvent({kind, at, base::Clock::now(), ui::PointerEvent::kMouse});
            (*clock_)->advance(ui::testing::Finger::kFrame);
        }
    }
    std::int64_t captchaDownloads() const { return requestCount("v1/captcha/get"); }
    // A raw call of a stand-in test switch; the reply's body ("" on failure).
    std::string rawStandIn(const std::string& path, const std::string& json = {}) const {
        net::HttpRequest request;
        request.url = standIn_->baseUrl() + path;
        if (!json.empty()) {
            request.method = net::HttpMethod::Post;
            request.setHeader("Content-Type", "application/json");
            request.body = json;
        }
        std::optional<net::HttpResponse> reply;
        net::HttpClient::shared().start(std::move(request), [&reply](net::HttpResponse response) { reply = response; });
        if (!testing_support::runUntil([&] { return reply.has_value(); }) || reply->status != 200) return {};
        return reply->body;
    }
    std::int64_t loginRequests() const { return requestCount("v1/login"); }
    std::int64_t requestCount(const std::string& path) const {
        auto counted = base::Json::parse(rawStandIn("__test/requests?path=" + path));
        auto count = counted ? base::as<base::Number>(base::as<base::Dictionary>(*counted)->objectForKey("count"))
                             : nullptr;
        return count ? count->longLongValue() : -1;
    }
    std::string captchaForOurCookie() const {
        auto code = base::as<base::String>(base::as<base::Dictionary>(
            hook("__test/captcha", kQVRequestTypeGet | kQVRequestTypeSendCookie))->objectForKey("code"));
        return code ? code->utf8() : std::string();
    }

    static bool isFailurePicture(const std::shared_ptr<gfx::Image>& image) {
        return image && image == QVImageIdentifyView::failurePlaceholder();
    }
    static std::string hudText(const ui::View& view) {
        auto huds = ui::ProgressHUD::allHUDsForView(view);
        return huds.empty() ? std::string("<none>") : huds.back()->labelText();
    }
};


TEST_F(CaptchaPartsTest, AFailedFirstDownloadShowsTheGreyPictureAndTheRefreshButtonFetchesAnother) {
    failCaptchaDownloads(1);
    int blocks = 0;
    auto view = QVImageIdentifyView::defaultImageIdentifyView([&] { ++blocks; });
    EXPECT_EQ(view->frame(), (gfx::Rect{0, 0, 135, 40}));
    EXPECT_EQ(view->imageView()->frame(), (gfx::Rect{0, 4, 95, 32}));
    EXPECT_EQ(view->refreshButton()->frame(), (gfx::Rect{95, 0, 40, 40}));
    EXPECT_EQ(view->refreshImageView()->frame(), (gfx::Rect{13, 11.5, 14, 17}));
    // Loading: the arrow turns and the button is disabled.
    EXPECT_FALSE(view->refreshButton()->enabled());
    EXPECT_TRUE(view->refreshImageView()->animationForKey(QVImageIdentifyView::kRefreshAnimationKey));

    ASSERT_TRUE(testing_support::runUntil([&] { return blocks > 0; }, 20s));
    EXPECT_EQ(blocks, 1);
    EXPECT_TRUE(isFailurePicture(view->imageView()->image()));
    EXPECT_TRUE(view->refreshButton()->enabled());
    EXPECT_FALSE(view->refreshImageView()->animationForKey(QVImageIdentifyView::kRefreshAnimationKey));
    // The failure picture: grey with white text in the middle.
    const gfx::Bitmap& failure = view->imageView()->image()->bitmap();
    EXPECT_EQ(view->imageView()->image()->size(), (gfx::Size{95, 40}));
    const gfx::Color corner = failure.pixel(1, 1);
    EXPECT_NEAR(corner.red, 0xCC / 255.0, 0.01);
    EXPECT_NEAR(corner.blue, 0xCC / 255.0, 0.01);
    bool whiteInside = false;
    for (int x = 0; x < failure.width() && !whiteInside; ++x) {
        for (int y = failure.height() / 3; y < 2 * failure.height() / 3 && !whiteInside; ++y) {
            whiteInside = failure.pixel(x, y).red > 0.95;
        }
    }
    EXPECT_TRUE(whiteInside) << "the text is drawn";

    // On screen, a tap on the refresh button fetches another picture. The
    // stand-in holds it, so the second tap surely comes while it loads: the
    // disabled button takes no tap and no second download starts.
    auto host = ui::OffscreenHost::create();
    auto window = ui::Window::create({0, 0, 375, 667});
    host->setWindow(window);
    window->makeKeyAndVisible();
    window->addSubview(view);
    int taps = 0;
    view->refreshButton()->addHandler(ui::ControlEvent::TouchUpInside, [&](ui::Control&) { ++taps; });
    holdCaptchaDownloads(1);
    const gfx::Point button = view->refreshButton()->convertRectToView(view->refreshButton()->bounds(), nullptr).center();
    tapAt(*host, button);
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(view->refreshButton()->enabled());
    EXPECT_TRUE(view->refreshImageView()->animationForKey(QVImageIdentifyView::kRefreshAnimationKey));
    tapAt(*host, button);
    EXPECT_EQ(taps, 1) << "a disabled button takes no tap";

    ASSERT_TRUE(testing_support::runUntil([&] { return blocks > 1; }, 20s));
    EXPECT_EQ(blocks, 2);
    ASSERT_NE(view->imageView()->image(), nullptr);
    EXPECT_FALSE(isFailurePicture(view->imageView()->image()));
    EXPECT_GT(view->imageView()->image()->size().width, 0);
    EXPECT_TRUE(view->refreshButton()->enabled());
    EXPECT_EQ(captchaDownloads(), 2);
    window->setHidden(true);
}

TEST_F(CaptchaPartsTest, TheLatestDownloadsCookieGoesBackWithTheSmsRequest) {
    int blocks = 0;
    auto view = QVImageIdentifyView::create({0, 0, 200, 50}, [&] { ++blocks; });
    EXPECT_EQ(view->refreshButton()->frame(), (gfx::Rect{160, 0, 50, 50}));
    ASSERT_TRUE(testing_support::runUntil([&] { return blocks == 1; }, 20s));
    view->refreshImage();
    ASSERT_TRUE(testing_support::runUntil([&] { return blocks == 2; }, 20s));
    EXPECT_FALSE(isFailurePicture(view->imageView()->image()));
    const std::string code = captchaForOurCookie();
    ASSERT_EQ(code.size(), 4u);
    bool sent = false;
    std::optional<base::Error> refused;
    HomeRequestManager::getRegisterByPhone("13912345678", code, [&](std::int64_t) { sent = true; },
                                           [&](const base::Error& error) { refused = error; });
    ASSERT_TRUE(testing_support::runUntil([&] { return sent || refused.has_value(); }, 20s));
    EXPECT_TRUE(sent) << (refused ? codeForError(*refused).value_or("?") : "");
}

TEST_F(CaptchaPartsTest, VerificationStepSendsNothingWithoutTextAndEachWrongTryBringsANewPicture) {
    // Three wrong passwords make the server ask for a captcha.
    for (int i = 0; i < 4; ++i) {
        account_testing::LoginOutcome attempt;
        QVLoginManagerV3::defaultManager().logInWithPlatform(
            0, ownAccount(kCaptchaPartsPhone, i < 3 ? "not-it" : kCaptchaPartsPassword), {}, attempt.handler());
        ASSERT_TRUE(waitFor(attempt));
        ASSERT_TRUE(attempt.error);
    }
    auto screen = QVSignInVerificationViewController::initWithSignInParameters(
        ownAccount(kCaptchaPartsPhone, kCaptchaPartsPassword));
    std::shared_ptr<QVLoginManagerLoginResult> signedIn;
    int successes = 0;
    screen->setSignInSuccessBlock([&](const std::shared_ptr<QVLoginManagerLoginResult>& result) {
        signedIn = result;
        ++successes;
    });
    auto view = screen->view();
    EXPECT_EQ(hudText(*view), "正在获取验证码...");
    ASSERT_TRUE(testing_support::runUntil([&] { return screen->captchaView()->image() != nullptr; }, 20s));
    const std::int64_t loginsBefore = loginRequests();
    ASSERT_GE(loginsBefore, 4);

    // Empty: a text and no request.
    screen->_clickedDoneButton(nullptr);
    EXPECT_EQ(hudText(*view), "验证码不能为空!");
    EXPECT_EQ(loginRequests(), loginsBefore);

    // Each wrong try spends the picture: the server's text, an empty field
    // and a new picture, whose code the next try needs.
    for (const char* wrong : {"zzzz", "9999", "9998"}) {
        SCOPED_TRACE(wrong);
        auto picture = screen->captchaView()->image();
        screen->captchaTextField()->setText(wrong);
        EXPECT_TRUE(screen->textFieldShouldReturn(*screen->captchaTextField())) << "return submits";
        ASSERT_TRUE(testing_support::runUntil([&] { return screen->captchaView()->image() != picture; }, 20s));
        EXPECT_EQ(hudText(*view), "图形验证码错误");
        EXPECT_EQ(screen->captchaTextField()->text(), "");
        EXPECT_EQ(successes, 0);
    }

    // The change button fetches a new picture too; its code signs in.
    auto picture = screen->captchaView()->image();
    screen->changeButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(testing_support::runUntil([&] { return screen->captchaView()->image() != picture; }, 20s));
    const std::string code = captchaForOurCookie();
    ASSERT_EQ(code.size(), 4u);
    screen->captchaTextField()->setText(code);
    screen->_clickedDoneButton(nullptr);
    ASSERT_TRUE(testing_support::runUntil([&] { return successes > 0; }, 20s));
    EXPECT_EQ(successes, 1);
    ASSERT_TRUE(signedIn);
    EXPECT_EQ(signedIn->token()->userID()->utf8(), "10001");
    EXPECT_EQ(screen->parameters()->objectForKey("captcha"), nullptr) << "the given parameters stay as they were";
}

}  // namespace

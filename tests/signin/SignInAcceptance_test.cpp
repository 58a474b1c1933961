// The headless app against the stand-in and its simulator, driven by
// scripted sessions: the sign-up road from the login entry screen to the
// signed-in root, a sign-in through three wrong image captchas, a WeChat
// sign-in and a QQ authorisation that never answers.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "app/NetWork/RequestHelper.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageDecoding.h"
#include "tests/links/LinksPushSupport.h"
#include "tests/support/SeededHome.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace {

namespace fs = std::filesystem;

class SignInAcceptanceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { standIn_ = std::make_unique<testing_support::StandIn>(); }
    static void TearDownTestSuite() { standIn_.reset(); }
    void SetUp() override {
        ASSERT_TRUE(standIn_->ready());
        session_ = std::make_unique<testing_support::StandInSession>(*standIn_);
        // No update prompt over the login screen.
        links_testing::linksPostJson(standIn_->baseUrl(), "__test/shell/switches", R"({"versionCheck":{"tactics":0}})");
    }
    void TearDown() override {
        links_testing::linksPostJson(standIn_->baseUrl(), "__test/shell/switches", "{}");
        session_.reset();
    }

    // The script of the source tree with its placeholders filled, in `folder`.
    static fs::path script(const std::string& name, const fs::path& folder, const std::string& phone = {}) {
        std::ifstream in(fs::path(QV_SIGNIN_SCRIPTS) / name);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (auto at = text.find("PHONE"); at != std::string::npos; at = text.find("PHONE")) text.replace(at, 5, phone);
        const fs::path path = folder / name;
        std::ofstream(path) << text;
        return path;
    }
    // Runs the app on `home` with the script, in `folder`; its output goes to quenvar.log there.
    // The first-run guide is marked seen: the road starts at the login screen
    // once the launch cover has gone.
    static int runQuenvar(const fs::path& folder, const fs::path& home, const fs::path& scriptPath) {
        testing_support::markGuideSeen(home);
        std::ostringstream command;
        command << "cd '" << folder.string() << "' && SDL_AUDIODRIVER=dummy '" << QV_QUENVAR_PATH
                << "' --headless --home '" << home.string() << "' --api " << standIn_->baseUrl() << " --script '"
                << scriptPath.string() << "' >> quenvar.log 2>&1";
        const int status = std::system(command.str().c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static std::string log(const fs::path& folder) {
        std::ifstream in(folder / "quenvar.log");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static void writePicture(const fs::path& path, int width, int height, gfx::Color colour) {
        gfx::Bitmap picture(width, height);
        picture.fill(colour);
        auto jpeg = gfx::encodeJpeg(picture, 0.7);
        ASSERT_TRUE(jpeg);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(jpeg->data()), static_cast<std::streamsize>(jpeg->size()));
    }

    static inline std::unique_ptr<testing_support::StandIn> standIn_;
    std::unique_ptr<testing_support::StandInSession> session_;
};

TEST_F(SignInAcceptanceTest, SignUpFromTheLoginScreenToTheSignedInRoot) {
    base::testing::TempFolder folder("qv-signin-e2e");
    const fs::path home = folder.path() / "home";
    const fs::path album = home / "Photos" / "Camera Roll";
    fs::create_directories(album);
    // The refused picture is the older one: the grid lists the other first.
    writePicture(album / "tall.jpg", 599, 2000, gfx::Color(0.2, 0.4, 0.8));
    writePicture(album / "wide.jpg", 2000, 1500, gfx::Color(0.8, 0.4, 0.2));
    const auto now = fs::file_time_type::clock::now();
    fs::last_write_time(album / "tall.jpg", now - std::chrono::hours(2));
    fs::last_write_time(album / "wide.jpg", now - std::chrono::hours(1));

    const std::string phone = "137" + std::to_string(10000000 + (::getpid() % 89999999));
    ASSERT_TRUE(session_->hook("__test/captcha/next?code=4821", kQVRequestTypePost));
    ASSERT_TRUE(session_->hook("__test/sms/next?code=246810", kQVRequestTypePost));
    const int exitCode = runQuenvar(folder.path(), home, script("signup-road.script", folder.path(), phone));
    ASSERT_EQ(exitCode, 0) << log(folder.path());

    // The stand-in holds what the road sent.
    auto user = session_->hook("__test/user-by-phone?phone=" + phone);
    ASSERT_TRUE(user);
    auto nickName = stringForKey(user, "nickName");
    auto gender = numberForKey(user, "gender");
    auto face = stringForKey(user, "faceUrl");
    ASSERT_TRUE(nickName && gender && face);
    EXPECT_EQ(nickName->utf8(), "小鹿");
    EXPECT_EQ(gender->longLongValue(), 1);
    EXPECT_NE(face->utf8().find("/img/upload/"), std::string::npos) << face->utf8();

    // The size message slid down on the yellow bar; the signed-in root is white.
    auto refused = gfx::Bitmap::readPng(folder.path() / "07-refused.png");
    ASSERT_TRUE(refused.ok());
    const gfx::Color bar = refused->pixel(20, 20);
    EXPECT_TRUE(bar.red > 0.9 && bar.green > 0.75 && bar.blue < 0.55) << "the message bar's yellow";
    auto signedIn = gfx::Bitmap::readPng(folder.path() / "12-signed-in.png");
    ASSERT_TRUE(signedIn.ok());
    EXPECT_TRUE(signedIn->pixel(375, 400).isClose(gfx::Color::whiteColor(), 0.02));
}

TEST_F(SignInAcceptanceTest, ThreeWrongCaptchasThenTheRightOneSignIn) {
    base::testing::TempFolder folder("qv-signin-e2e");
    for (const char* code : {"1111", "2222", "3333", "4444"})
        ASSERT_TRUE(session_->hook(std::string("__test/captcha/next?code=") + code, kQVRequestTypePost));
    const int exitCode =
        runQuenvar(folder.path(), folder.path() / "home", script("captcha-retries.script", folder.path()));
    ASSERT_EQ(exitCode, 0) << log(folder.path());
    auto last = session_->hook("__test/account/last-login");
    auto user = numberForKey(last, "userId");
    ASSERT_TRUE(user);
    EXPECT_EQ(user->longLongValue(), 10003);
    // The captcha step starts below the bar: its picture (not white) lies
    // at 94 to 144 points from the top, where the field would be under it.
    auto shot = gfx::Bitmap::readPng(folder.path() / "01-captcha.png");
    ASSERT_TRUE(shot.ok());
    EXPECT_FALSE(shot->pixel(95 * 2, 120 * 2).isClose(gfx::Color::whiteColor(), 0.02)) << "the captcha picture";
}

TEST_F(SignInAcceptanceTest, OnAFreshDataRootTheSimulatedWeChatSignsIn) {
    base::testing::TempFolder folder("qv-signin-e2e");
    ASSERT_TRUE(session_->hook("__test/sim/reset", kQVRequestTypePost));
    const int exitCode = runQuenvar(folder.path(), folder.path() / "home", script("wechat.script", folder.path()));
    EXPECT_EQ(exitCode, 0) << log(folder.path());
}

TEST_F(SignInAcceptanceTest, ASilentQQEndsWithTheTimeOutOnTheLoginScreen) {
    base::testing::TempFolder folder("qv-signin-e2e");
    ASSERT_TRUE(session_->hook("__test/sim/reset", kQVRequestTypePost));
    ASSERT_TRUE(session_->hook("__test/sim/next?platform=qq&outcome=silent", kQVRequestTypePost));
    const int exitCode = runQuenvar(folder.path(), folder.path() / "home", script("silent-qq.script", folder.path()));
    EXPECT_EQ(exitCode, 0) << log(folder.path());
}

}  // namespace

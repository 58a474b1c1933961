// The sign-in, sign-up, password and profile screens in the offscreen window,
// driven by taps and typing on the virtual clock against the stand-in.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <tuple>
#include <string>
#include <vector>

#include "app/FansGroup/PhotoPicker/QVALAsset.h"
#include "app/FansGroup/PhotoPicker/QVImageCropViewController.h"
#include "app/FansGroup/PhotoPicker/QVImagePickerViewController.h"
#include "app/FansGroup/PhotoPicker/QVImagePickerNav.h"
#include "app/FansGroup/PhotoPicker/QVPhotoGroupDataSource.h"
#include "app/FansGroup/PhotoPicker/QVPhotoListView.h"
#include "app/FansGroup/PhotoPicker/QVPhotoPickerView.h"
#include "app/LoginGuide/QVImageIdentifyView.h"
#include "app/LoginGuide/QVLoginManagerV3.h"
#include "app/LoginGuide/QVSignInVerificationViewController.h"
#include "app/LoginScreens/QVBindTelViewController.h"
#include "app/LoginScreens/QVFindPassViewController.h"
#include "app/LoginScreens/QVLoginViewController.h"
#include "app/LoginScreens/QVPerfectInfoViewController.h"
#include "app/LoginScreens/QVPhoneRegisterView.h"
#include "app/LoginScreens/QVQuenVarLoginViewController.h"
#include "app/LoginScreens/QVSignUpViewController.h"
#include "app/LoginScreens/SignInRootHost.h"
#include "app/LoginGuide/RegisterTextField.h"
#include "app/NetWork/RequestHelper.h"
#include "app/Tools/Text/QVLabel.h"
#include "app/QVCore/QVAccessToken.h"
#include "app/QVCore/QVAccessTokenCache.h"
#include "app/QVCore/QVProfile.h"
#include "app/NetWork/QVSettings.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/Number.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/Dictionary.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/String.h"
#include "platform/base/Timer.h"
#include "platform/base/URL.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageDecoding.h"
#include "platform/media/PhotoAsset.h"
#include "platform/media/PhotoLibrary.h"
#include "platform/outside/WXApi.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/CapturedLog.h"
#include "platform/ui/testing/Finger.h"
#include "tests/account/AccountFixture.h"
#include "tests/support/MainLoopWait.h"

namespace {

using namespace std::chrono_literals;
using account_testing::AccountTest;

constexpr const char* kSignInScreensPhone = "13800000002";
// The reset test changes this one's password.
constexpr const char* kSignInScreensResetPhone = "13800000003";

class SignInScreensTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        host = ui::OffscreenHost::create();
        window = ui::Window::create({0, 0, 375, 667});
        host->setWindow(window);
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        window->endEditing(true);
        settle();
        window->setRootViewController(nullptr);
        window->setHidden(true);
        nav.reset();
        settle();
        AccountTest::TearDown();
    }
    // Frames on the clock, each laid out and drawn as the display link would.
    void settle(int frames = 40) {
        for (int i = 0; i < frames; ++i) {
            ui::testing::Finger::wait(*clock_, 1);
            host->renderFrame();
        }
    }
    void show(const std::shared_ptr<ui::ViewController>& root) {
        nav = ui::NavigationController::create(root);
        window->setRootViewController(nav);
        settle();
    }
    void push(const std::shared_ptr<ui::ViewController>& screen) {
        nav->pushViewController(screen, false);
        settle();
    }
    void tapAt(gfx::Point at) {
        host->handlePointerEvent({ui::PointerEvent::Kind::Down, at, base::Clock::now(), ui::PointerEvent::kMouse});
        (*clock_)->advance(ui::testing::Finger::kFrame);
        host->handlePointerEvent({ui::PointerEvent::Kind::Up, at, base::Clock::now(), ui::PointerEvent::kMouse});
        (*clock_)->advance(ui::testing::Finger::kFrame);
    }
    void tap(const std::shared_ptr<ui::View>& view) {
        ASSERT_TRUE(view);
        const gfx::Point at = view->convertRectToView(view->bounds(), nullptr).center();
        // As a user would, wait while a message or spinner covers the spot.
        for (int frame = 0; frame < 180; ++frame) {
            if (!std::dynamic_pointer_cast<ui::ProgressHUD>(window->hitTest(at, nullptr))) break;
            settle(1);
        }
        tapAt(at);
        settle(5);
    }
    // A tap into the field, then the text as the keyboard types it.
    void type(const std::shared_ptr<ui::TextField>& field, const std::string& text) {
        ASSERT_TRUE(field);
        tap(field);
        ASSERT_TRUE(field->isFirstResponder());
        field->insertText(text);
        settle(2);
    }
    // Waits (in real time, for the stand-in) until the predicate holds.
    bool until(const std::function<bool()>& done) { return testing_support::runUntil(done, 20s); }
    // The text of the HUD on top: its label, or the text of its custom view.
    static std::string hudText(const ui::View& view) {
        auto huds = ui::ProgressHUD::allHUDsForView(view);
        if (huds.empty()) return {};
        const auto& hud = huds.back();
        if (!hud->labelText().empty()) return hud->labelText();
        // A base screen's timed text is a label inside the custom view.
        for (auto shown = hud->customView(); shown;) {
            if (!shown->displayedText().empty()) return shown->displayedText();
            shown = shown->subviews().empty() ? nullptr : shown->subviews().front();
        }
        return {};
    }
    // The captcha of the picture the view loaded last (its cookie is ours).
    std::string captchaOnScreen(const std::shared_ptr<QVImageIdentifyView>& view, int downloads = 1) {
        int seen = 0;
        view->setBlock([&seen] { ++seen; });
        if (view->refreshButton()->enabled()) view->refreshImage();
        EXPECT_TRUE(until([&] { return seen >= downloads; }));
        auto code = stringForKey(hook("__test/captcha", kQVRequestTypeGet | kQVRequestTypeSendCookie), "code");
        return code ? code->utf8() : std::string();
    }

    std::shared_ptr<ui::OffscreenHost> host;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::NavigationController> nav;
};

// ---- Login entry and own account

TEST_F(SignInScreensTest, TheEntryRowCentresWhatIsShownAndNeverOffersWeibo) {
    struct Case {
        const char* installed;
        std::vector<double> xs;  // WeChat (when shown), QQ, own account
    };
    for (const Case& c : {Case{"1", {97.5, 167.5, 237.5}}, Case{"0", {132.5, 202.5}}}) {
        SCOPED_TRACE(c.installed);
        base::DeviceSettings::shared().setSetting(outside::kWeChatInstalledSetting, c.installed);
        auto entry = std::make_shared<QVLoginViewController>();
        show(entry);
        entry->view()->setNeedsLayout();
        entry->view()->layoutIfNeeded();
        std::vector<double> xs;
        for (const auto& button : {entry->wechatButton(), entry->tencentButton(), entry->quenVarButton()})
            if (!button->hidden()) xs.push_back(button->frame().origin.x);
        EXPECT_EQ(xs, c.xs);
        EXPECT_TRUE(entry->sinaWeiboButton()->hidden());
        EXPECT_EQ(entry->toolView()->frame(), (gfx::Rect{0, 667 - 140, 375, 40}));
        EXPECT_EQ(entry->agreementLabel()->frame(), (gfx::Rect{62.5, 667 - 140 + 40 + 25, 250, 15}));
    }
}

TEST_F(SignInScreensTest, AWrongPasswordEmptiesOnlyThePasswordAndTheRightOneFinishesThroughTheEntryScreen) {
    struct EntryDelegate : QVLoginViewControllerDelegate {
        int signIns = 0;
        int signUps = 0;
        void loginViewControllerDidFinishingSignIn(QVLoginViewController&) override { ++signIns; }
        void loginViewControllerDidFinishingSignUp(QVLoginViewController&) override { ++signUps; }
    };
    auto delegate = std::make_shared<EntryDelegate>();
    auto entry = std::make_shared<QVLoginViewController>();
    entry->setDelegate(delegate);
    show(entry);
    tap(entry->quenVarButton());
    settle();
    auto own = std::dynamic_pointer_cast<QVQuenVarLoginViewController>(nav->topViewController());
    ASSERT_TRUE(own);
    EXPECT_EQ(own->accountTextField()->text(), "") << "no history yet";
    EXPECT_FALSE(own->loginButton()->enabled());

    type(own->accountTextField(), kSignInScreensPhone);
    EXPECT_FALSE(own->loginButton()->enabled()) << "both fields are needed";
    type(own->passTextField(), "not-the-password");
    ASSERT_TRUE(own->loginButton()->enabled());
    tap(own->loginButton());
    ASSERT_TRUE(until([&] { return !hudText(*own->view()).empty() && own->passTextField()->text().empty(); }))
        << "hud '" << hudText(*own->view()) << "' password '" << own->passTextField()->text() << "'";
    EXPECT_EQ(own->accountTextField()->text(), kSignInScreensPhone);
    EXPECT_FALSE(own->loginButton()->enabled());

    type(own->passTextField(), "night-pass-02");
    tap(own->loginButton());
    ASSERT_TRUE(until([&] {
        settle(1);
        return delegate->signIns > 0;
    }));
    EXPECT_EQ(delegate->signIns, 1);
    EXPECT_EQ(delegate->signUps, 0);

    // The next own-account screen offers the account just used.
    auto again = std::make_shared<QVQuenVarLoginViewController>();
    push(again);
    EXPECT_EQ(again->accountTextField()->text(), kSignInScreensPhone);
}

TEST_F(SignInScreensTest, WhenTheServerAsksForACaptchaTheVerificationStepEndsLikeADirectSignIn) {
    struct CaptchaEntryDelegate : QVLoginViewControllerDelegate {
        int signIns = 0;
        void loginViewControllerDidFinishingSignIn(QVLoginViewController&) override { ++signIns; }
    };
    auto delegate = std::make_shared<CaptchaEntryDelegate>();
    auto entry = std::make_shared<QVLoginViewController>();
    entry->setDelegate(delegate);
    show(entry);
    auto own = std::make_shared<QVQuenVarLoginViewController>();
    own->setDelegate(entry);
    push(own);
    type(own->accountTextField(), kSignInScreensPhone);
    std::shared_ptr<QVSignInVerificationViewController> verification;
    for (int attempt = 0; attempt < 6 && !verification; ++attempt) {
        type(own->passTextField(), "not-the-password");
        tap(own->loginButton());
        ASSERT_TRUE(until([&] {
            settle(1);
            verification = std::dynamic_pointer_cast<QVSignInVerificationViewController>(nav->topViewController());
            return verification || own->passTextField()->text().empty();
        }));
    }
    ASSERT_TRUE(verification) << "the server asks for a captcha after a few wrong passwords";
    EXPECT_EQ(own->accountTextField()->text(), kSignInScreensPhone) << "the fields keep their text";
    EXPECT_EQ(stringForKey(verification->parameters(), "password")->utf8(), "not-the-password");

    // The step shows its own picture; nothing is signed in yet.
    ASSERT_TRUE(until([&] {
        settle(1);
        return verification->captchaView() && verification->captchaView()->image() != nullptr;
    }));
    EXPECT_EQ(delegate->signIns, 0);

    // Back, the right password, and the captcha step again: its success ends through the entry screen.
    nav->popViewController(false);
    settle();
    own->passTextField()->setText("");
    type(own->passTextField(), "night-pass-02");
    tap(own->loginButton());
    ASSERT_TRUE(until([&] {
        settle(1);
        verification = std::dynamic_pointer_cast<QVSignInVerificationViewController>(nav->topViewController());
        return verification != nullptr;
    }));
    ASSERT_TRUE(until([&] {
        settle(1);
        return verification->captchaView() && verification->captchaView()->image() != nullptr;
    }));
    auto code = stringForKey(hook("__test/captcha", kQVRequestTypeGet | kQVRequestTypeSendCookie), "code");
    ASSERT_TRUE(code);
    verification->captchaTextField()->setText(code->utf8());
    verification->_clickedDoneButton(nullptr);
    ASSERT_TRUE(until([&] {
        settle(1);
        return delegate->signIns > 0;
    }));
    EXPECT_EQ(delegate->signIns, 1);
}

TEST_F(SignInScreensTest, TheCaptchaStepLiesBelowTheBarWhereItsChangeButtonTakesATap) {
    show(std::make_shared<QVQuenVarLoginViewController>());
    auto verification = QVSignInVerificationViewController::initWithSignInParameters(
        ownAccount(kSignInScreensPhone, "night-pass-02"));
    push(verification);
    ASSERT_TRUE(until([&] {
        settle(1);
        return verification->captchaView()->image() != nullptr;
    }));
    auto bar = nav->navigationBar();
    const double barBottom = bar->convertRectToView(bar->bounds(), nullptr).maxY();
    const std::pair<const char*, std::shared_ptr<ui::View>> parts[] = {
        {"prompt", verification->promptLabel()},
        {"picture", verification->captchaView()},
        {"change", verification->changeButton()},
        {"field", verification->captchaTextField()},
    };
    for (const auto& [name, part] : parts) {
        ASSERT_TRUE(part) << name;
        EXPECT_GE(part->convertRectToView(part->bounds(), nullptr).minY(), barBottom) << name;
    }
    // A tap in the middle of "换一换" reaches it and brings a new picture.
    auto first = verification->captchaView()->image();
    tap(verification->changeButton());
    ASSERT_TRUE(until([&] {
        settle(1);
        return verification->captchaView()->image() != first;
    }));
}

// ---- Find password

TEST_F(SignInScreensTest, TheResetCountdownTicksOnTheClockAndTheNewPasswordSignsIn) {
    auto own = std::make_shared<QVQuenVarLoginViewController>();
    show(own);
    auto screen = std::make_shared<QVFindPassViewController>();
    push(screen);
    EXPECT_FALSE(screen->sendIdentifyButton()->enabled());
    const std::string captcha = captchaOnScreen(screen->imageIdentifyView());
    ASSERT_EQ(captcha.size(), 4u);
    type(screen->phoneTextField(), kSignInScreensResetPhone);
    EXPECT_FALSE(screen->sendIdentifyButton()->enabled()) << "the captcha is still missing";
    type(screen->imageIdentifyField(), captcha);
    ASSERT_TRUE(screen->sendIdentifyButton()->enabled());

    tap(screen->sendIdentifyButton());
    ASSERT_TRUE(until([&] { return screen->timer() != nullptr; }));
    const auto title = [&] { return screen->sendIdentifyButton()->currentTitle(); };
    EXPECT_EQ(title(), "等一下哦 (60)");
    EXPECT_FALSE(screen->sendIdentifyButton()->enabled());
    std::vector<std::string> seen;
    for (int tick = 1; tick <= 60; ++tick) {
        (*clock_)->advance(1s);
        seen.push_back(title());
        // The page scrolls meanwhile; the ticks go on.
        if (tick == 10) screen->scrollView()->setContentOffset({0, 40});
    }
    EXPECT_EQ(seen[0], "等一下哦 (59)");
    EXPECT_EQ(seen[58], "等一下哦 (1)");
    EXPECT_EQ(seen[59], "获取短信验证码");
    EXPECT_EQ(screen->timer(), nullptr);
    EXPECT_TRUE(screen->sendIdentifyButton()->enabled());

    // The form's checks, in order, before anything is sent.
    const std::string code = smsCodeFor(kSignInScreensResetPhone);
    ASSERT_FALSE(code.empty());
    type(screen->phoneIdentifyField(), code);
    for (const char* password : {"12345", "12345678901234567"}) {
        screen->passwordField()->setText(password);
        screen->submitButtonClicked();
        EXPECT_EQ(hudText(*screen->view()), "请输入6-16位字符作为密码") << password;
        settle(120);
    }
    screen->passwordField()->setText("");
    type(screen->passwordField(), "fresh-pass-6");
    ASSERT_TRUE(screen->submitButton()->enabled());
    tap(screen->submitButton());
    ASSERT_TRUE(until([&] { return hudText(*screen->view()) == "修改密码成功"; }));
    EXPECT_EQ(nav->topViewController(), screen) << "it stays a second";
    (*clock_)->advance(1s);
    settle();
    EXPECT_EQ(nav->topViewController(), own);

    account_testing::LoginOutcome outcome;
    QVLoginManagerV3::defaultManager().logInWithPlatform(0, ownAccount(kSignInScreensResetPhone, "fresh-pass-6"), {},
                                                         outcome.handler());
    ASSERT_TRUE(waitFor(outcome));
    EXPECT_FALSE(outcome.error.has_value());
}

TEST_F(SignInScreensTest, AWrongCaptchaLoadsANewPictureAndEmptiesCaptchaAndCode) {
    auto screen = std::make_shared<QVFindPassViewController>();
    show(screen);
    captchaOnScreen(screen->imageIdentifyView());
    int downloads = 0;
    screen->imageIdentifyView()->setBlock([&downloads, weak = std::weak_ptr(screen)] {
        ++downloads;
        if (auto s = weak.lock()) {
            s->imageIdentifyField()->setText("");
            s->phoneIdentifyField()->setText("");
            s->textFieldDidChange();
        }
    });
    type(screen->phoneTextField(), kSignInScreensPhone);
    type(screen->imageIdentifyField(), "zzzz");
    type(screen->phoneIdentifyField(), "1234");
    tap(screen->sendIdentifyButton());
    ASSERT_TRUE(until([&] { return downloads > 0; }));
    EXPECT_EQ(screen->imageIdentifyField()->text(), "");
    EXPECT_EQ(screen->phoneIdentifyField()->text(), "");
    EXPECT_FALSE(screen->sendIdentifyButton()->enabled());
    EXPECT_EQ(screen->timer(), nullptr);
}

TEST_F(SignInScreensTest, LeavingDuringTheCountdownStopsTheTimer) {
    auto own = std::make_shared<QVQuenVarLoginViewController>();
    show(own);
    std::weak_ptr<QVFindPassViewController> weakScreen;
    std::weak_ptr<base::Timer> weakTimer;
    {
        auto screen = std::make_shared<QVFindPassViewController>();
        weakScreen = screen;
        push(screen);
        const std::string captcha = captchaOnScreen(screen->imageIdentifyView());
        type(screen->phoneTextField(), kSignInScreensPhone);
        type(screen->imageIdentifyField(), captcha);
        tap(screen->sendIdentifyButton());
        ASSERT_TRUE(until([&] { return screen->timer() != nullptr; }));
        weakTimer = screen->timer();
        window->endEditing(true);
        nav->popViewController(false);
    }
    settle();
    EXPECT_TRUE(weakScreen.expired());
    auto timer = weakTimer.lock();
    EXPECT_TRUE(!timer || !timer->isValid());
    (*clock_)->advance(2s);
}

// ---- Sign-up and the profile step

TEST_F(SignInScreensTest, SignUpNeedsTheTermsBoxThenLandsOnTheProfileStepWhichSendsTheTrimmedNickname) {
    auto signUp = std::make_shared<QVSignUpViewController>();
    show(signUp);
    EXPECT_EQ(signUp->title(), "注册");
    auto form = signUp->form();
    ASSERT_TRUE(form);
    const std::string phone = "13700000777";
    const std::string captcha = captchaOnScreen(form->imageIdentifyView());
    type(form->phoneTextField(), phone);
    type(form->imageIdentifyField(), captcha);
    tap(form->sendIdentifyButton());
    ASSERT_TRUE(until([&] { return form->timer() != nullptr; }));
    EXPECT_EQ(form->sendIdentifyButton()->currentTitle(), "等一下哦 (60)");
    type(form->phoneIdentifyField(), smsCodeFor(phone));
    type(form->passwordField(), "new-user-pass");
    EXPECT_FALSE(form->submitButton()->enabled()) << "the terms are not accepted yet";
    tap(form->checkBoxButton());
    ASSERT_TRUE(form->submitButton()->enabled());
    tap(form->submitButton());
    ASSERT_TRUE(until([&] {
        settle(1);
        return std::dynamic_pointer_cast<QVPerfectInfoViewController>(nav->topViewController()) != nullptr;
    }));
    auto profile = std::dynamic_pointer_cast<QVPerfectInfoViewController>(nav->topViewController());
    settle();

    int completions = 0;
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        std::string(QVAddInformationCompletionNotification), nullptr, [&](const base::Notification&) { ++completions; });
    struct NicknameCase {
        const char* typed;
        const char* hud;
    };
    for (const auto& c : {NicknameCase{"   ", "昵称不能为空"}, NicknameCase{"鹿\xF0\x9F\x98\x80", "昵称不能包含表情符号"}}) {
        profile->nickname()->setText("");
        type(profile->nickname(), c.typed);
        EXPECT_TRUE(profile->submitButton()->enabled()) << "blanks count";
        tap(profile->submitButton());
        EXPECT_EQ(hudText(*profile->view()), c.hud);
        settle(120);
    }
    EXPECT_EQ(completions, 0);

    tap(profile->maleButton());
    tap(profile->femaleButton());
    EXPECT_TRUE(profile->femaleButton()->selected());
    EXPECT_FALSE(profile->maleButton()->selected());
    profile->nickname()->setText("");
    type(profile->nickname(), "  小鹿  ");
    tap(profile->submitButton());
    ASSERT_TRUE(until([&] { return completions > 0; }));
    settle(120);
    auto info = hook("__test/user-by-phone?phone=" + phone);
    ASSERT_TRUE(info);
    auto nickName = stringForKey(info, "nickName");
    ASSERT_TRUE(nickName);
    EXPECT_EQ(nickName->utf8(), "小鹿");
    auto gender = numberForKey(info, "gender");
    ASSERT_TRUE(gender);
    EXPECT_EQ(gender->longLongValue(), 1);
}

TEST_F(SignInScreensTest, BackFromTheProfileStepEndsTheSignUpWithNothingSent) {
    auto profile = std::make_shared<QVPerfectInfoViewController>();
    show(profile);
    int completions = 0;
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        std::string(QVAddInformationCompletionNotification), nullptr, [&](const base::Notification&) { ++completions; });
    auto item = profile->navigationItem()->leftBarButtonItems().front();
    ASSERT_TRUE(item->sendAction());
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(ui::ProgressHUD::allHUDsForView(*profile->view()).size() > 0) << "no request runs";
}

// ---- The avatar picker of the profile step

// A library of two pictures; the picker of the profile step presented over it.
class SignInAvatarPickerTest : public SignInScreensTest {
protected:
    void SetUp() override {
        SignInScreensTest::SetUp();
        library_.emplace("qv-signin-photos");
        for (const auto& [name, width, height] : {std::tuple{"tall.jpg", 599, 2000}, std::tuple{"wide.jpg", 2000, 1500}}) {
            gfx::Bitmap picture(width, height);
            picture.fill(gfx::Color(0.2, 0.5, 0.8));
            auto jpeg = gfx::encodeJpeg(picture, 0.6);
            ASSERT_TRUE(jpeg);
            std::filesystem::create_directories(library_->path() / "Camera Roll");
            std::ofstream(library_->path() / "Camera Roll" / name, std::ios::binary)
                .write(reinterpret_cast<const char*>(jpeg->data()), static_cast<std::streamsize>(jpeg->size()));
        }
        media::PhotoLibrary::setDefaultRoot(library_->path());
        QVPhotoGroupDataSource::resetSharedLibraryForTesting();
        QVPhotoListView::setMessagePresenter(
            [this](const gfx::Color&, const std::string& text, std::int64_t) { messages_.push_back(text); });
    }
    void TearDown() override {
        QVPhotoListView::setMessagePresenter({});
        QVPhotoGroupDataSource::resetSharedLibraryForTesting();
        SignInScreensTest::TearDown();
    }
    // Taps the avatar and waits for the picker's album.
    std::shared_ptr<QVImagePickerViewController> openPicker(const std::shared_ptr<QVPerfectInfoViewController>& profile) {
        tap(profile->avatarView());
        std::shared_ptr<QVImagePickerViewController> picker;
        EXPECT_TRUE(until([&] {
            settle(1);
            auto presented = std::dynamic_pointer_cast<ui::NavigationController>(nav->presentedViewController());
            picker = presented ? std::dynamic_pointer_cast<QVImagePickerViewController>(presented->topViewController())
                               : nullptr;
            return picker && picker->pickerView()->listView()->assetsGroup() != nullptr;
        }));
        settle();
        return picker;
    }
    static int pictureItem(QVImagePickerViewController& picker, const std::string& name) {
        auto& assets = picker.pickerView()->listView()->assets();
        for (std::size_t i = 0; i < assets.size(); ++i) {
            auto record = std::dynamic_pointer_cast<QVALAsset>(assets[i]);
            if (record && record->asset() && record->asset()->fileName() == name) return static_cast<int>(i);
        }
        return -1;
    }
    std::optional<base::testing::TempFolder> library_;
    std::vector<std::string> messages_;
};

TEST_F(SignInAvatarPickerTest, ASmallPictureIsRefusedAndACroppedOneIsUploadedBeforeTheProfileChanges) {
    session_->signInAs("10002");
    auto profile = std::make_shared<QVPerfectInfoViewController>();
    show(profile);
    auto picker = openPicker(profile);
    ASSERT_TRUE(picker);
    std::vector<std::string> order;
    picker->setSaveBlock([&, profile](const std::shared_ptr<gfx::Image>& image) {
        order.push_back("save");
        ASSERT_TRUE(image);
        EXPECT_EQ(image->size(), (gfx::Size{600, 600}));
        profile->avatarSaved(image);
    });
    auto profileToken = base::NotificationCenter::defaultCenter().addObserver(
        std::string(QVProfileDidChangeNotification), nullptr,
        [&](const base::Notification&) { order.push_back("profile"); });

    picker->pickerView()->listView()->selectItem(pictureItem(*picker, "tall.jpg"));
    EXPECT_EQ(messages_, (std::vector<std::string>{"您上传的图片尺寸不足600*600，请重试"}));
    picker->pickerView()->listView()->selectItem(pictureItem(*picker, "wide.jpg"));
    settle();
    auto crop = std::dynamic_pointer_cast<QVImageCropViewController>(picker->navigationController()->topViewController());
    ASSERT_TRUE(crop);
    EXPECT_EQ(crop->title(), "选择裁剪范围");
    EXPECT_EQ(crop->originalImage()->bitmap().size(), (gfx::Size{1204, 903})) << "the bounded decode";
    EXPECT_EQ(crop->navigationItem()->rightBarButtonItems().back()->title().value_or(""), "保存");
    crop->cropImage();
    ASSERT_TRUE(until([&] {
        settle(1);
        return hudText(*crop->view()) == "上传成功";
    }));
    EXPECT_EQ(order, (std::vector<std::string>{"save", "profile"}));
    auto avatar = QVProfile::currentProfile()->avatarURL;
    ASSERT_TRUE(avatar);
    EXPECT_FALSE(avatar->absoluteString().empty());
    EXPECT_TRUE(nav->presentedViewController()) << "still up right after the message";
    const auto shownAt = base::Clock::now();
    // Frames, not real time: the dismissal is a timer on the virtual clock,
    // and a loaded machine renders few frames a second.
    for (int frame = 0; frame < 3 * 60 && nav->presentedViewController(); ++frame) settle(1);
    ASSERT_FALSE(nav->presentedViewController());
    const double waited = std::chrono::duration<double>(base::Clock::now() - shownAt).count();
    EXPECT_GE(waited, 0.95) << "dismissed a second after the message";
    EXPECT_LT(waited, 1.6);
    EXPECT_TRUE(profile->avatarView()->image());
}

TEST_F(SignInAvatarPickerTest, AnUploadErrorKeepsTheCropScreenAndClosingCallsNothing) {
    auto profile = std::make_shared<QVPerfectInfoViewController>();
    show(profile);
    auto picker = openPicker(profile);
    ASSERT_TRUE(picker);
    int saves = 0;
    picker->setSaveBlock([&](const std::shared_ptr<gfx::Image>&) { ++saves; });
    picker->pickerView()->listView()->selectItem(pictureItem(*picker, "wide.jpg"));
    settle();
    auto crop = std::dynamic_pointer_cast<QVImageCropViewController>(picker->navigationController()->topViewController());
    ASSERT_TRUE(crop);
    // Signed out: the server refuses the upload.
    crop->cropImage();
    ASSERT_TRUE(until([&] {
        settle(1);
        const std::string text = hudText(*crop->view());
        return !text.empty() && text != "上传成功";
    }));
    settle(90);
    EXPECT_EQ(picker->navigationController()->topViewController(), crop) << "the crop screen stays";
    EXPECT_EQ(saves, 0);
    EXPECT_FALSE(QVProfile::currentProfile() && QVProfile::currentProfile()->avatarURL);

    picker->navigationController()->popViewController(false);
    settle();
    picker->pickerView()->bar()->closeButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    settle(60);
    EXPECT_FALSE(nav->presentedViewController());
    EXPECT_EQ(saves, 0);
}

// ---- Bind phone

TEST_F(SignInScreensTest, BindCountsDownFromTheServersWaitAndBindsTheNumberSent) {
    session_->signInAs("10002");
    auto screen = std::make_shared<QVBindTelViewController>();
    show(screen);
    std::optional<std::string> committed;
    screen->setCommitBlock([&](const std::optional<std::string>& number) { committed = number; });
    const std::string asked = "13600000881";
    const std::string bound = "13600000882";
    type(screen->phoneTextField(), asked);
    tap(screen->sendIdentifyButton());
    ASSERT_TRUE(until([&] { return screen->timer() != nullptr; }));
    EXPECT_EQ(screen->sendIdentifyButton()->currentTitle(), "等一下哦 (60)");
    for (int tick = 1; tick < 60; ++tick) (*clock_)->advance(1s);
    EXPECT_EQ(screen->sendIdentifyButton()->currentTitle(), "等一下哦 (1)");
    (*clock_)->advance(1s);
    EXPECT_EQ(screen->sendIdentifyButton()->currentTitle(), "发送验证码");
    EXPECT_TRUE(screen->sendIdentifyButton()->enabled());

    // A code for the second number, then the field edited to it: that number is bound.
    screen->phoneTextField()->setText(bound);
    tap(screen->sendIdentifyButton());
    ASSERT_TRUE(until([&] { return screen->timer() != nullptr; }));
    type(screen->identifyField(), smsCodeFor(bound));
    tap(screen->submitButton());
    ASSERT_TRUE(until([&] { return committed.has_value(); }));
    EXPECT_EQ(*committed, bound);
    auto profile = QVProfile::currentProfile();
    ASSERT_TRUE(profile && profile->phoneNumber);
    EXPECT_EQ(profile->phoneNumber->utf8(), bound);
}

// ---- The host of the sign-in road

// The user leaves the own-account screen while its sign-in is on the way:
// before the login reply, or after it but before the profile reply. An
// answer that comes while the screen waits signs in and shows it; one that
// comes after the user went back stores nothing, so the sign-in screen that
// stays and the next launch agree.
TEST_F(SignInScreensTest, ASignInAnswerAfterTheUserWentBackIsNotStored) {
    enum class Back { Never, BeforeTheLoginReply, BeforeTheProfileReply };
    for (Back back : {Back::Never, Back::BeforeTheLoginReply, Back::BeforeTheProfileReply}) {
        SCOPED_TRACE(static_cast<int>(back));
        QVAccessToken::setCurrentAccessToken(nullptr, true);
        auto rootHost = SignInRootHost::install(window);
        settle();
        auto entry = std::dynamic_pointer_cast<QVLoginViewController>(rootHost->root()->topViewController());
        ASSERT_TRUE(entry);
        tap(entry->quenVarButton());
        settle();
        auto own = std::dynamic_pointer_cast<QVQuenVarLoginViewController>(rootHost->root()->topViewController());
        ASSERT_TRUE(own);
        own->accountTextField()->setText("");  // an earlier case's account is offered
        // An account no other test asks a captcha for.
        type(own->accountTextField(), "13800000001");
        type(own->passTextField(), "deer-pass-01");
        ASSERT_TRUE(own->loginButton()->enabled());

        ui::testing::CapturedLog log;
        // The login button's action without the frames after a tap: no reply is taken before the user goes back.
        own->_clickedLoginButton();
        if (back == Back::BeforeTheProfileReply) {
            // The login reply installs the interim token (no user yet) and asks for the profile.
            ASSERT_TRUE(until([&] {
                auto token = QVAccessToken::currentAccessToken();
                return token && !token->belongsToUser() && token->platform() &&
                       token->platform()->utf8() == kQVAccessTokenPlatformQuenVarSignIn;
            }));
        }
        if (back != Back::Never) {
            own->_back();
            own.reset();
            ASSERT_TRUE(until([&] {
                settle(1);
                return log.contains("sign-in answer dropped");
            })) << log.text();
        } else {
            own.reset();
            ASSERT_TRUE(until([&] {
                settle(1);
                auto top = rootHost->root()->topViewController();
                return !std::dynamic_pointer_cast<QVLoginViewController>(top) &&
                       !std::dynamic_pointer_cast<QVQuenVarLoginViewController>(top);
            }));
        }
        settle();

        // What is shown, what the app holds and what the next launch reads agree.
        const bool expectSignedIn = back == Back::Never;
        const bool showsLogin =
            std::dynamic_pointer_cast<QVLoginViewController>(rootHost->root()->topViewController()) != nullptr;
        EXPECT_EQ(showsLogin, !expectSignedIn);
        auto current = QVAccessToken::currentAccessToken();
        EXPECT_EQ(current && current->belongsToUser(), expectSignedIn);
        auto stored = QVSettings::accessTokenCache()->fetchAccessToken();
        EXPECT_EQ(stored && stored->belongsToUser(), expectSignedIn);
        window->setRootViewController(nullptr);
        settle();
    }
}

TEST_F(SignInScreensTest, TheHostShowsTheLoginSignedOutTheNicknameAfterASignInAndTheLoginAgainAfterSignOut) {
    auto host = SignInRootHost::install(window);
    settle();
    auto login = std::dynamic_pointer_cast<QVLoginViewController>(host->root()->topViewController());
    ASSERT_TRUE(login);
    EXPECT_EQ(login->delegate().get(), host.get());

    account_testing::LoginOutcome outcome;
    QVLoginManagerV3::defaultManager().logInWithPlatform(0, ownAccount("13800000001", "deer-pass-01"), {},
                                                         outcome.handler());
    ASSERT_TRUE(waitFor(outcome));
    ASSERT_FALSE(outcome.error.has_value());
    login->QVQuenVarLoginViewControllerDidFinishingSignIn(*std::make_shared<QVQuenVarLoginViewController>());
    ASSERT_TRUE(until([&] {
        settle(1);
        return !std::dynamic_pointer_cast<QVLoginViewController>(host->root()->topViewController());
    }));
    EXPECT_EQ(window->rootViewController(), host->root());
    EXPECT_FALSE(SignInRootHost::currentNickname().empty());
    EXPECT_EQ(host->root()->topViewController()->title(), SignInRootHost::currentNickname());

    QVLoginManagerV3::defaultManager().logOut();
    settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<QVLoginViewController>(host->root()->topViewController()));
}

}  // namespace

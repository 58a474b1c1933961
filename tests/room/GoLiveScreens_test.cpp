// The anchor's side of the single-anchor room against the stand-in: the
// go-live preview asking for the stream (refused, failed, given, shared),
// the broadcast ending as asked, by its owner going, or unasked when the
// uploader drops it, and the live-over page's show-end statistics.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/Broadcast/QVLiveStream.h"
#include "app/Broadcast/QVLiveStreamingSession.h"
#include "app/FansGroup/PhotoPicker/QVImagePickerViewController.h"
#include "app/LoginGuide/UMShareManager.h"
#include "app/NetWork/HomeRequestManager.h"
#include "app/QVCore/AppConfig.h"
#include "app/QVCore/QVAccessToken.h"
#include "app/Room/Screens/GoLive/QVLiveOverDisplayView.h"
#include "app/Room/Screens/GoLive/RMLiveBroadcast.h"
#include "app/Room/Screens/GoLive/RMLivePreviewViewController.h"
#include "app/Room/Screens/Overlay/RMItemsViewController.h"
#include "app/Room/Screens/RMMobileViewController.h"
#include "platform/base/Clock.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "platform/media/capture/CaptureFilters.h"
#include "platform/ui/FrameView.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/AppFolders.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/LinkSocket.h"
#include "platform/base/String.h"
#include "platform/outside/Simulator.h"
#include "platform/ui/AlertCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "tests/links/LinksPushSupport.h"
#include "tests/room/RoomActionsTesting.h"

namespace {

using namespace std::chrono_literals;
using room_actions_testing::showsText;
using testing_support::runUntil;

std::string goLiveText(const base::ObjectPtr& dictionary, const char* key) {
    auto value = stringForKey(base::as<base::Dictionary>(dictionary), key);
    return value ? value->utf8() : std::string("<none>");
}

// Share of skin-coloured pixels in the middle of the window (where the synthetic anchor's oval is).
double goLiveSkinShare(ui::Window& window) {
    window.layoutTree();
    auto image = window.snapshot();
    if (!image) return 0;
    const auto& shot = image->bitmap();
    int skin = 0, total = 0;
    for (int y = shot.height() * 35 / 100; y < shot.height() * 55 / 100; y += 4)
        for (int x = shot.width() * 40 / 100; x < shot.width() * 60 / 100; x += 4) {
            const auto c = shot.pixel(x, y);
            skin += media::isSkinColor({static_cast<float>(c.red), static_cast<float>(c.green), static_cast<float>(c.blue)});
            ++total;
        }
    return total ? static_cast<double>(skin) / total : 0;
}

// What lies over the middle of the window, front last: says why the camera does not show.
std::string goLiveMiddleViews(const std::shared_ptr<ui::View>& view, const ui::Window& window) {
    if (!view || view->hidden() || view->alpha() <= 0.01) return {};
    const auto middle = gfx::Rect{window.bounds().width() * 0.4, window.bounds().height() * 0.35,
                                  window.bounds().width() * 0.2, window.bounds().height() * 0.2};
    std::string out;
    if (!view->convertRectToView(view->bounds(), nullptr).intersection(middle).isEmpty()) {
        const ui::View& shown = *view;
        out = fmt::format("{}\"{}\" ", typeid(shown).name(), shown.displayedText());
    }
    for (const auto& sub : view->subviews()) out += goLiveMiddleViews(sub, window);
    return out;
}

std::vector<base::ObjectPtr> goLiveList(const base::ObjectPtr& data, const char* key) {
    std::vector<base::ObjectPtr> out;
    auto dictionary = base::as<base::Dictionary>(data);
    auto list = dictionary ? dictionary->objectForKeyAs<base::Array>(key) : nullptr;
    if (list) out.assign(list->begin(), list->end());
    return out;
}

class GoLiveScreensTest : public room_actions_testing::StandInRoomTest {
protected:
    void SetUp() override {
        StandInRoomTest::SetUp();
        if (HasFatalFailure()) return;
        auto stats = session_->hook("__test/stats");
        ASSERT_NE(goLiveText(stats, "url"), "<none>");
        AppConfig::setStatisticsHostOverride(goLiveText(stats, "url"));
        session_->hook("__test/stats/clear", kQVRequestTypePost);
        session_->hook("__test/upload/control?clear=1", kQVRequestTypePost);
        window_ = ui::Window::create({0, 0, 375, 667});
        window_->makeKeyAndVisible();
        host_ = std::make_shared<ui::ViewController>();
        window_->setRootViewController(host_);
    }
    void TearDown() override {
        if (!window_) return StandInRoomTest::TearDown();  // the stand-in never came up
        links_testing::linksPostJson(standIn_->baseUrl(), "__test/shell/switches", "{}");
        session_->hook("__test/upload/control?clear=1", kQVRequestTypePost);
        AppConfig::setStatisticsHostOverride("");
        ui::AlertCenter::shared().reset();
        window_->setRootViewController(nullptr);
        window_->setHidden(true);
        QVAccessToken::resetCurrentForTesting();
        StandInRoomTest::TearDown();
    }

    // The preview over the host, as the room lays it, with its broadcast.
    std::shared_ptr<RMLivePreviewViewController> showPreview() {
        broadcast_ = RMLiveBroadcast::create(host_->view()->bounds());
        auto preview = RMLivePreviewViewController::create(broadcast_, false, 8);
        preview->setCompletion([this](const std::shared_ptr<QVLiveStream>& stream, const std::optional<base::Error>& error) {
            ++completions_;
            stream_ = stream;
            error_ = error;
        });
        host_->addChildViewController(preview);
        host_->view()->addSubview(preview->view());
        return preview;
    }

    std::vector<base::ObjectPtr> errorRecords() {
        std::vector<base::ObjectPtr> out;
        for (const auto& record : goLiveList(session_->hook("__test/stats"), "records"))
            if (goLiveText(record, "path") == "/v1/log/error") out.push_back(record);
        return out;
    }

    base::ObjectPtr uploadRecord(const std::string& room, const char* key) {
        auto state = base::as<base::Dictionary>(session_->hook("__test/upload/state"));
        auto rooms = state ? state->objectForKeyAs<base::Dictionary>("rooms") : nullptr;
        auto record = rooms ? rooms->objectForKeyAs<base::Dictionary>(room) : nullptr;
        return record ? record->objectForKey(key) : nullptr;
    }

    std::size_t stopLives(const std::string& room) {
        auto stops = base::as<base::Array>(uploadRecord(room, "stopLive"));
        return stops ? stops->count() : 0;
    }

    // A preview stream for the signed-in anchor, taken without the screen.
    std::shared_ptr<QVLiveStream> streamForAnchor() {
        std::shared_ptr<QVLiveStream> stream;
        bool failed = false;
        HomeRequestManager::sendLivePreView("1", "0", "800", [&](const auto& s) { stream = s; },
                                            [&](const auto&) { failed = true; });
        EXPECT_TRUE(runUntil([&] { return stream || failed; }));
        return stream;
    }

    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::ViewController> host_;
    std::shared_ptr<RMLiveBroadcast> broadcast_;
    int completions_ = 0;
    std::shared_ptr<QVLiveStream> stream_;
    std::optional<base::Error> error_;
};

TEST_F(GoLiveScreensTest, ARefusedPreviewShowsItsMessageRecords201AndStays) {
    struct Case {
        const char* user;
        const char* switches;
        const char* text;
    };
    // A refusal that names its reason, and a failure that carries its message.
    const Case cases[] = {{"10103", "{}", "实名认证审核中"},
                          {"10003", R"({"goLive":"PL_NO_PERMIT"})", "没有直播权限"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        session_->hook("__test/stats/clear", kQVRequestTypePost);
        links_testing::linksPostJson(standIn_->baseUrl(), "__test/shell/switches", c.switches);
        session_->signInAs(c.user);
        completions_ = 0;
        auto preview = showPreview();
        preview->startButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        EXPECT_TRUE(preview->isRequesting());
        preview->startButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);  // one request at a time
        ASSERT_TRUE(runUntil([&] { return completions_ > 0; }));
        EXPECT_EQ(completions_, 1);
        EXPECT_FALSE(stream_);
        ASSERT_TRUE(error_);
        EXPECT_EQ(preview->lastFailureText(), c.text);
        window_->layoutTree();
        EXPECT_TRUE(showsText(preview->view(), c.text));
        EXPECT_EQ(preview->parentViewController(), host_) << "the anchor may try again";
        EXPECT_TRUE(broadcast_->isCapturing());

        ASSERT_TRUE(runUntil([&] { return !errorRecords().empty(); }));
        auto records = errorRecords();
        ASSERT_EQ(records.size(), 1u);
        auto params = base::as<base::Dictionary>(base::as<base::Dictionary>(records[0])->objectForKey("params"));
        EXPECT_EQ(goLiveText(params, "error_code"), "201");
        EXPECT_EQ(goLiveText(params, "error_desc"), "预览失败");
        EXPECT_EQ(goLiveText(params, "stream_id"), "<none>");
        EXPECT_EQ(goLiveText(params, "user_id"), c.user);

        preview->removeFromParentViewController();
        preview->view()->removeFromSuperview();
        broadcast_->endLive();
    }
}

TEST_F(GoLiveScreensTest, APreviewGivesTheStreamTakesItselfAwayAndItsShareIsNeverReported) {
    session_->signInAs("10003");
    // Signed in through Weibo: the show is shared there, posted at once.
    auto signedIn = QVAccessToken::currentAccessToken();
    ASSERT_TRUE(signedIn);
    QVAccessToken::setCurrentAccessToken(QVAccessToken::make("10003", kQVAccessTokenPlatformSinaWeibo,
                                                             signedIn->tokenString()->utf8(),
                                                             signedIn->secretKey()->utf8()),
                                         false);
    auto listening = base::LinkSocket::listen(base::AppFolders::dataRoot());
    ASSERT_TRUE(listening) << listening.error().description();
    auto linkSocket = std::move(*listening);
    outside::Simulator::configure(standIn_->baseUrl() + "sim/", linkSocket->path().string());
    session_->hook("__test/sim/reset", kQVRequestTypePost);
    auto manager = UMShareManager::shareManager();
    manager->resetForTesting();

    auto preview = showPreview();
    EXPECT_EQ(preview->selectedShareTarget(), "sina");
    preview->startButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(runUntil([&] { return completions_ > 0; }));
    ASSERT_TRUE(stream_) << (error_ ? error_->description() : "");
    EXPECT_FALSE(error_);
    EXPECT_EQ(stream_->roomId ? stream_->roomId->utf8() : "", "20003");
    // The stand-in hands the definition it was asked for back in the stream.
    EXPECT_EQ(stream_->csPar ? stream_->csPar->utf8() : "", "hd=0&rt=800");
    EXPECT_FALSE(preview->parentViewController());
    EXPECT_FALSE(preview->view()->superview());
    EXPECT_TRUE(errorRecords().empty());

    // The share was posted, came back done, and was dropped, not reported.
    ASSERT_TRUE(runUntil([&] { return manager->requestStr() == "PeopleLiveShare"; }));
    EXPECT_TRUE(manager->startShare());
    EXPECT_FALSE(manager->param());
    EXPECT_EQ(manager->reportAttempts(), 0);
    bool posted = false;
    for (const auto& entry : goLiveList(session_->hook("__test/sim/log"), "log"))
        posted = posted || (goLiveText(entry, "kind") == "share" && goLiveText(entry, "text").find("/room/20003") != std::string::npos);
    EXPECT_TRUE(posted);
    manager->resetForTesting();
    broadcast_->endLive();
    session_->hook("__test/sim/reset", kQVRequestTypePost);
}

// The room as the app opens it to go live: the anchor sees the camera in
// the preview and, once live, in the room under its overlay; when the
// uploader drops the broadcast the live-over page says so and counts the
// show as long as it ran.
TEST_F(GoLiveScreensTest, TheAnchorSeesHimselfWhileLiveAndACutBroadcastSaysSo) {
    session_->signInAs("10003");
    auto room = std::dynamic_pointer_cast<RMMobileViewController>(RMRoomViewController::controllerWithRoomID(
        std::nullopt, 8, base::Dictionary::make({{kRMRoomLiveStreamKey, base::MutableDictionary::make()}})));
    ASSERT_TRUE(room);
    auto nav = ui::NavigationController::create(room);
    nav->setNavigationBarHidden(true, false);
    window_->setRootViewController(nav);
    window_->layoutTree();
    auto preview = room->preview();
    ASSERT_TRUE(preview);
    auto broadcast = room->broadcast();
    ASSERT_TRUE(broadcast);
    ASSERT_TRUE(runUntil([&] { return goLiveSkinShare(*window_) > 0.3; }, 60s)) << "the preview shows the camera";

    const auto startsBefore = [&] {
        auto starts = base::as<base::Array>(uploadRecord("20003", "startLive"));
        return starts ? starts->count() : 0;
    }();
    const auto tapped = base::Clock::now();
    preview->startButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(runUntil([&] { return !room->preview(); }, 60s));
    EXPECT_FALSE(preview->view()->superview());
    const auto& camera = broadcast->cameraView();
    ASSERT_EQ(camera->superview(), room->view()) << "the room shows the camera";
    EXPECT_EQ(camera->frame(), room->view()->bounds());
    const auto& layers = room->view()->subviews();
    const auto cameraAt = std::find(layers.begin(), layers.end(), camera) - layers.begin();
    const auto overlayAt = std::find(layers.begin(), layers.end(), room->itemsViewController()->view()) - layers.begin();
    EXPECT_LT(cameraAt, overlayAt) << "under the overlay";
    auto picture = broadcast->session()->captureSource()->filterPreviewView();
    const long shown = picture->framesShown();
    ASSERT_TRUE(runUntil([&] { return picture->framesShown() > shown + 5; }, 60s));
    // A passing HUD (the chat connection moving to the new room) may cover
    // the middle for a moment on a slow machine: the camera shows once it goes.
    EXPECT_TRUE(runUntil([&] { return goLiveSkinShare(*window_) > 0.3; }, 60s)) << "the anchor sees himself while live" << ": " << goLiveMiddleViews(window_, *window_);

    // Live on the platform, then the uploader drops the connection.
    ASSERT_TRUE(runUntil([&] {
        auto starts = base::as<base::Array>(uploadRecord("20003", "startLive"));
        return starts && starts->count() > startsBefore;
    }, 60s)) << "start_live";
    EXPECT_TRUE(runUntil([&] { return goLiveSkinShare(*window_) > 0.3; }, 60s)) << "still, once the platform knows" << ": " << goLiveMiddleViews(window_, *window_);
    session_->hook("__test/upload/act?action=close", kQVRequestTypePost);
    ASSERT_TRUE(runUntil([&] { return room->liveOverView() && room->liveOverView()->hasStatistics(); }, 60s));
    const auto ran = std::chrono::duration_cast<std::chrono::seconds>(base::Clock::now() - tapped).count();
    window_->layoutTree();
    // The page covers the room: it says itself that the broadcast was cut.
    EXPECT_TRUE(showsText(room->liveOverView(), "直播已断开"));
    EXPECT_EQ(room->view()->subviews().back(), room->liveOverView());
    const std::string duration = room->liveOverView()->valueLabels()[0]->text();
    ASSERT_EQ(duration.size(), 8u) << duration;
    const long seconds = std::stol(duration.substr(0, 2)) * 3600 + std::stol(duration.substr(3, 2)) * 60 +
                         std::stol(duration.substr(6, 2));
    EXPECT_LE(seconds, ran + 1) << duration << " for a show of " << ran << " s";
    EXPECT_FALSE(broadcast->isCapturing());
    RMRoomViewController::destoryAllRoomWithout(nullptr);
    window_->setRootViewController(host_);
}

TEST_F(GoLiveScreensTest, TheBroadcastEndsAsAskedOrWhenItsOwnerGoesAndTellsNothing) {
    session_->signInAs("10003");
    for (bool asked : {true, false}) {
        SCOPED_TRACE(asked ? "asked" : "owner gone");
        auto stream = streamForAnchor();
        ASSERT_TRUE(stream);
        const std::string room = stream->roomId->utf8();
        const std::size_t stopsBefore = stopLives(room);
        auto startsRecord = base::as<base::Array>(uploadRecord(room, "startLive"));
        const std::size_t startsBefore = startsRecord ? startsRecord->count() : 0;
        auto broadcast = RMLiveBroadcast::create({0, 0, 375, 667});
        int unasked = 0;
        broadcast->setUnaskedEndHandler([&](const std::string&) { ++unasked; });
        broadcast->startCapture();
        broadcast->startUpload(stream);
        EXPECT_TRUE(broadcast->isLive());
        auto session = broadcast->session();
        // The platform hears of the show a while after the uploader took it.
        ASSERT_TRUE(runUntil([&] {
            auto starts = base::as<base::Array>(uploadRecord(room, "startLive"));
            return starts && starts->count() > startsBefore;
        }, 60s)) << "start_live";
        std::weak_ptr<QVLiveStreamingSession> weakSession = session;
        session.reset();
        if (asked) {
            broadcast->endLive();
            EXPECT_FALSE(broadcast->isLive());
            EXPECT_FALSE(broadcast->isCapturing());
        } else {
            broadcast.reset();
        }
        ASSERT_TRUE(runUntil([&] { return stopLives(room) > stopsBefore; }, 60s)) << "stop_live";
        EXPECT_EQ(unasked, 0);
        if (!asked) {
            EXPECT_FALSE(weakSession.lock()) << "nothing keeps the session once its owner went";
        }
    }
}

TEST_F(GoLiveScreensTest, AnUnaskedEndIsToldOnceAndStopsTheCamera) {
    session_->signInAs("10003");
    auto stream = streamForAnchor();
    ASSERT_TRUE(stream);
    auto broadcast = RMLiveBroadcast::create({0, 0, 375, 667});
    std::vector<std::string> told;
    broadcast->setUnaskedEndHandler([&](const std::string& text) { told.push_back(text); });
    broadcast->startCapture();
    broadcast->startUpload(stream);
    ASSERT_TRUE(runUntil([&] { return broadcast->session()->publisher()->isReadly(); }, 60s));
    // The uploader closes the connection on its own.
    session_->hook("__test/upload/act?action=close", kQVRequestTypePost);
    ASSERT_TRUE(runUntil([&] { return !told.empty(); }, 60s));
    EXPECT_EQ(told, (std::vector<std::string>{"直播已断开"}));
    EXPECT_TRUE(broadcast->isEnded());
    EXPECT_FALSE(broadcast->isLive());
    EXPECT_FALSE(broadcast->isCapturing());
    EXPECT_FALSE(broadcast->session()->hasEncoders());
    broadcast->endLive();  // the room's own end afterwards changes nothing
    EXPECT_EQ(told.size(), 1u);
}

TEST_F(GoLiveScreensTest, EndingAsksFirstAndOnlyYesEnds) {
    session_->signInAs("10003");
    auto broadcast = RMLiveBroadcast::create({0, 0, 375, 667});
    broadcast->startCapture();
    int ended = 0;
    auto& alerts = ui::AlertCenter::shared();
    for (int answer : {0, 1}) {  // "取消", then "确定"
        broadcast->askToEndLive(host_, [&] { ++ended; });
        ASSERT_TRUE(runUntil([&] { return alerts.current() && alerts.current()->presented; }));
        const auto& content = alerts.current()->content;
        EXPECT_EQ(content.title, "确定要结束直播吗?");
        ASSERT_EQ(content.buttons.size(), 2u);
        EXPECT_EQ(content.buttons[0].title, "取消");
        EXPECT_EQ(content.buttons[1].title, "确定");
        content.tapped(answer);
        // The answer's action runs as the alert leaves.
        ASSERT_TRUE(runUntil([&] { return !alerts.current(); }));
        EXPECT_EQ(ended, answer);
        EXPECT_EQ(broadcast->isCapturing(), answer == 0);
    }
}

TEST_F(GoLiveScreensTest, TheLiveOverPageShowsTheShowEndStatistics) {
    // Each anchor's show runs 13 s on the stand-in's clock; nobody watches,
    // sends or follows.
    struct Case {
        const char* anchor;
        bool author;
        std::uint64_t type;
        const char* room;
    };
    const Case cases[] = {{"10003", false, 8, "20003"}, {"10001", true, 0, "20001"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room);
        session_->signInAs(c.anchor, c.author);
        int done = 0, failed = 0;
        HomeRequestManager::sendStartLive("show", c.room, [&] { ++done; }, [&](const base::Error&) { ++failed; });
        ASSERT_TRUE(runUntil([&] { return done + failed == 1; }));
        ASSERT_EQ(done, 1) << "start_live";
        ASSERT_TRUE(session_->hook("__test/show/advance?seconds=13", kQVRequestTypePost));
        HomeRequestManager::sendStoptLive(c.room, [&] { ++done; }, [&](const base::Error&) { ++failed; });
        ASSERT_TRUE(runUntil([&] { return done + failed == 2; }));
        ASSERT_EQ(done, 2) << "stop_live";
        auto page = QVLiveOverDisplayView::create({0, 0, 375, 667});
        page->loadStatistics(c.room, c.type);
        ASSERT_TRUE(runUntil([&] { return page->hasStatistics(); }));
        std::vector<std::string> values;
        for (const auto& label : page->valueLabels()) values.push_back(label->text());
        ASSERT_EQ(values.size(), 4u);
        // The seconds the requests themselves took may add one or two.
        EXPECT_TRUE(values[0] == "00:00:13" || values[0] == "00:00:14" || values[0] == "00:00:15") << values[0];
        EXPECT_EQ(values[1], "0");
        EXPECT_EQ(values[2], "0");
        EXPECT_EQ(values[3], "0");
    }
}

} // namespace

namespace {

TEST_F(GoLiveScreensTest, WhenThePlatformWantsANewPictureThePreviewAsksForItOnce) {
    session_->signInAs("10003");
    for (bool editPhoto : {false, true}) {
        SCOPED_TRACE(editPhoto);
        window_->setRootViewController(nullptr);
        auto host = std::make_shared<ui::ViewController>();
        auto broadcast = RMLiveBroadcast::create({0, 0, 375, 667});
        auto preview = RMLivePreviewViewController::create(broadcast, editPhoto, 8);
        // As the room lays it: a child over its view before it shows.
        host->addChildViewController(preview);
        host->view()->addSubview(preview->view());
        window_->setRootViewController(host);
        if (!editPhoto) {
            EXPECT_TRUE(preview->isViewAppear());
            EXPECT_FALSE(host->presentedViewController());
        } else {
            ASSERT_TRUE(runUntil([&] { return host->presentedViewController() && !host->isBeingPresented(); }));
            auto nav = std::dynamic_pointer_cast<ui::NavigationController>(host->presentedViewController());
            ASSERT_TRUE(nav);
            EXPECT_TRUE(std::dynamic_pointer_cast<QVImagePickerViewController>(nav->topViewController()));
            // Back from the picker, the preview shows again and asks no more.
            host->dismissViewController(false);
            ASSERT_TRUE(runUntil([&] { return preview->isViewAppear(); }));
            EXPECT_FALSE(host->presentedViewController()) << "asked once";
        }
        broadcast->endLive();
    }
}

} // namespace

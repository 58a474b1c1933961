#include "tests/room/RoomActionsTesting.h"

#include <gtest/gtest.h>

#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/NetWork/ErrorQVAppError.h"
#include "app/NetWork/Socket/SocketIO/SocketIOCenter.h"
#include "app/NetWork/Socket/SocketIO/SocketIONotifications.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Room/Message/RMMessageManager.h"
#include "app/Room/Models/RoomObject.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/ui/AlertCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Finger.h"

namespace room_actions_testing {

using namespace std::chrono_literals;

base::ObjectPtr control(const testing_support::StandInSession& session, const std::string& pathAndQuery) {
    return session.hook("__test/room/" + pathAndQuery, kQVRequestTypePost);
}

base::ObjectPtr state(const testing_support::StandInSession& session, const std::string& uid, const std::string& rid) {
    return session.hook("__test/room/state?uid=" + uid + (rid.empty() ? "" : "&rid=" + rid));
}

std::int64_t standInCoins(const testing_support::StandInSession& session, const std::string& uid) {
    return longLongForKey(ModelValueDictionary(state(session, uid)), "coins", -1);
}

std::int64_t localCoins() {
    auto user = QVApp::sharedApp().currentUser();
    return user ? user->coins() : -1;
}

std::shared_ptr<RoomObject> enterRoom(const std::string& roomId, std::int64_t type) {
    std::shared_ptr<RoomObject> room;
    bool done = false;
    auto received = [&](const std::shared_ptr<RoomObject>& r) { room = r, done = true; };
    auto failed = [&](const base::Error&) { done = true; };
    if (type == 8) LiveHouseRequestManager::getMobileProfile(roomId, received, failed);
    else LiveHouseRequestManager::getShowProfile(roomId, received, failed);
    EXPECT_TRUE(testing_support::runUntil([&] { return done; }));
    if (!room) return nullptr;
    // The connection stays when the same room is set again: leave it first,
    // so that every call enters afresh.
    if (RMMessageManager::sharedManager().room()) leaveRoom();
    int entered = 0;
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        std::string(kSocketIOEnterRoomNotification), nullptr, [&](const base::Notification&) { ++entered; });
    RMMessageManager::sharedManager().setRoom(room);
    EXPECT_TRUE(testing_support::runUntil([&] { return entered > 0; }, 15s)) << roomId;
    return room;
}

void leaveRoom() {
    RMMessageManager::sharedManager().setRoom(nullptr);
    testing_support::runUntil([] { return false; }, 30ms);
}

std::string Outcome::message() const { return error ? titleForError(*error) : std::string(); }

std::unique_ptr<testing_support::StandIn> StandInRoomTest::standIn_;

void StandInRoomTest::SetUpTestSuite() { standIn_ = std::make_unique<testing_support::StandIn>(); }

void StandInRoomTest::TearDownTestSuite() { standIn_.reset(); }

void StandInRoomTest::SetUp() {
    ASSERT_TRUE(standIn_->ready());
    session_.emplace(*standIn_);
    UserGlobalSetting::resetForTesting();
}

void StandInRoomTest::TearDown() { session_.reset(); }

namespace {

void collectVisibleViews(const std::shared_ptr<ui::View>& view, std::vector<std::shared_ptr<ui::View>>& out) {
    if (!view || view->hidden()) return;
    out.push_back(view);
    for (const auto& sub : view->subviews()) collectVisibleViews(sub, out);
}

std::vector<std::shared_ptr<ui::View>> visibleViews(const std::shared_ptr<ui::View>& root) {
    std::vector<std::shared_ptr<ui::View>> views;
    collectVisibleViews(root, views);
    return views;
}

}  // namespace

void runFrames(base::ScopedVirtualClock& clock, std::chrono::milliseconds time) {
    for (auto t = 0ms; t < time; t += 16ms) clock.advance(16ms);
}

std::vector<std::string> alertButtonTitles() {
    std::vector<std::string> titles;
    for (const auto& v : visibleViews(ui::AlertCenter::shared().window())) {
        if (std::dynamic_pointer_cast<ui::Button>(v)) titles.push_back(v->displayedText());
    }
    return titles;
}

bool showsText(const std::shared_ptr<ui::View>& root, const std::string& text) {
    for (const auto& v : visibleViews(root)) {
        if (v->displayedText() == text) return true;
    }
    return false;
}

void tapAlertButton(base::ScopedVirtualClock& clock, const std::string& text) {
    auto alertWindow = ui::AlertCenter::shared().window();
    ASSERT_TRUE(alertWindow);
    std::shared_ptr<ui::View> found;
    for (const auto& v : visibleViews(alertWindow)) {
        if (v->displayedText() == text && std::dynamic_pointer_cast<ui::Button>(v)) found = v;
    }
    ASSERT_TRUE(found) << text;
    gfx::Rect r = found->convertRectToView(found->bounds(), nullptr);
    ui::testing::Finger finger(*alertWindow, clock);
    finger.down({r.midX(), r.midY()});
    finger.up();
    runFrames(clock, 400ms);
}

} // namespace room_actions_testing

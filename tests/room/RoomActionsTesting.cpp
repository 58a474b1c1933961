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
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/NotificationCenter.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/StandInSession.h"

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

} // namespace room_actions_testing

#include "app/Room/Views/testing/RoomChatTesting.h"

#include "app/FansGroup/QVCommunityMedalConfigObject.h"
#include "app/Room/Message/RMMessageBaseObject.h"
#include "app/NetWork/Socket/SocketIO/SocketIOCenter.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVProfile.h"
#include "app/Room/Gift/GiftCacheManager.h"
#include "app/Room/Message/RMMessage.h"
#include "app/Room/Message/RMMessageManager.h"
#include "app/Room/Message/RMMessageNames.h"
#include "app/Room/Models/RoomObject.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/Number.h"
#include "platform/base/RunLoop.h"
#include "platform/base/String.h"
#include "platform/ui/EditMenu.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Finger.h"

namespace room_chat_testing {

namespace {

base::ObjectPtr chatTestingJson(const std::string& text) {
    auto parsed = base::Json::parse(text);
    EXPECT_TRUE(parsed) << text;
    return parsed ? *parsed : nullptr;
}

} // namespace

std::shared_ptr<RoomObject> room(const std::string& roomId, std::uint64_t type, const std::string& anchorId,
                                 std::uint64_t rights, const std::string& rollMsg) {
    const std::string json = R"({"room":{"id":)" + roomId + R"(,"type":)" + std::to_string(type) +
                             R"(,"rollMsg":)" + rollMsg + R"(},"anchor":{"id":)" + anchorId +
                             R"(},"user":{"id":10101,"rights":)" + std::to_string(rights) + "}}";
    return RoomObject::initWithDic(chatTestingJson(json));
}

std::shared_ptr<RMMessage> message(std::string_view name, const std::shared_ptr<RoomObject>& room,
                                   const std::string& body, const std::string& data) {
    auto parsedBody = chatTestingJson(body);
    auto object = RMMessageBaseObject::messageWithBody(parsedBody);
    if (!object) object = std::make_shared<RMMessageBaseObject>();
    auto made = RMMessage::messageWithName(name, room, object);
    auto whole = base::as<base::Dictionary>(chatTestingJson(data));
    auto mutableData = base::MutableDictionary::make();
    if (whole) mutableData->addEntriesFromDictionary(*whole);
    if (parsedBody && !mutableData->objectForKey("body")) mutableData->setObjectForKey(parsedBody, "body");
    made->data = mutableData;
    return made;
}

void post(const std::shared_ptr<RMMessage>& message) {
    RMMessageManager::sendMessage(message);
    base::RunLoop::main().runPending();
}

void postUserCount(const std::shared_ptr<RoomObject>& room, long long count) {
    post(RMMessage::messageWithName(kRMMessageUserCountChanged, room, base::Number::make(count)));
}

void storeMedals(const std::vector<std::tuple<std::string, std::string, long long>>& medals) {
    auto table = base::MutableDictionary::make();
    for (const auto& [id, url, raw] : medals) {
        auto entry = std::make_shared<QVCommunityMedalConfigObject>();
        entry->medalId = base::String::make(id);
        entry->url = base::String::make(url);
        entry->metaType = raw;
        entry->type = QVCommunityMedalConfigObject::kindForRawType(raw);
        table->setObjectForKey(entry, id);
    }
    UserGlobalSetting::setMedalConfig(table);
}

void signInAs(const std::string& userId) {
    auto profile = QVProfile::initWithUserID(base::String::make(userId));
    profile->isLogged = true;
    QVProfile::setCurrentProfile(profile);
    QVApp::sharedApp().setCurrentUser(std::make_shared<AppUser>());
}

void storeGiftCatalogue() {
    std::string gifts;
    for (int i = 1; i <= 20; ++i) {
        if (!gifts.empty()) gifts += ",";
        gifts += "\"" + std::to_string(i) + R"(": {"id": )" + std::to_string(i) + R"(, "name": "礼物)" +
                 std::to_string(i) + R"(", "price": 10, "bIcon": "http://127.0.0.1:9/gift.png"})";
    }
    ASSERT_TRUE(GiftCacheManager::shareInstance().storeGiftConfigure(
        chatTestingJson(R"({"sign": "chat", "gifts": {)" + gifts + "}}")));
}

void pointBusAt(const std::shared_ptr<RoomObject>& room) {
    SocketIOCenter::getInstance().setGateLookup(
        [](const std::string&, const std::string&, std::function<void(std::optional<std::string>)>,
           std::function<void(const base::Error&)>) { return std::shared_ptr<BaseRequest>(); });
    RMMessageManager::sharedManager().setRoom(room);
    base::RunLoop::main().runPending();
}

void RoomChatTest::SetUp() {
    CoreTestEnvironment::SetUp();
    host = ui::OffscreenHost::create();
    window = ui::Window::create({0, 0, 375, 667});
    host->setWindow(window);
    window->makeKeyAndVisible();
}

void RoomChatTest::TearDown() {
    ui::EditMenu::shared().setMenuVisible(false, false);
    if (RMMessageManager::sharedManager().room()) RMMessageManager::sharedManager().setRoom(nullptr);
    window->setHidden(true);
    run(std::chrono::milliseconds(50));
    CoreTestEnvironment::TearDown();
}

void RoomChatTest::run(std::chrono::milliseconds time) {
    const int frames = static_cast<int>(time.count() * 60 / 1000);
    ui::testing::Finger::wait(clock, std::max(frames, 1));
}

} // namespace room_chat_testing

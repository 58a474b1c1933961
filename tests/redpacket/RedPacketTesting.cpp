#include "tests/redpacket/RedPacketTesting.h"

#include <future>

#include "app/LoginGuide/UMShareManager.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/String.h"
#include "platform/net/HttpExchange.h"
#include "platform/net/IoThread.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Finger.h"
#include "tests/support/MainLoopWait.h"

namespace redpacket_testing {

namespace {

// Blocking, off the main loop, so it works on a virtual clock.
std::string exchange(const testing_support::StandIn& standIn, const std::string& method, const std::string& path,
                     const std::string& body) {
    static auto io = net::IoThread::create("redpacket-test-http");
    net::HttpExchangeRequest request;
    request.method = method;
    request.host = "127.0.0.1";
    request.port = static_cast<std::uint16_t>(standIn.port());
    request.target = "/" + path;
    request.body = body;
    request.headers.emplace_back("Content-Type", "application/json");
    request.timeout = std::chrono::seconds(20);
    std::promise<std::string> reply;
    auto future = reply.get_future();
    auto running = net::HttpExchange::start(io, std::move(request), [&reply](net::HttpExchangeResponse response) {
        reply.set_value(response.error ? std::string() : response.body);
    });
    return future.get();
}

base::ObjectPtr dataOf(const std::string& reply) {
    auto parsed = base::Json::parse(reply);
    if (!parsed) return nullptr;
    auto envelope = base::as<base::Dictionary>(*parsed);
    auto response = envelope ? envelope->objectForKeyAs<base::Dictionary>("response") : nullptr;
    return response ? response->objectForKey("data") : nullptr;
}

void collectVisible(const std::shared_ptr<ui::View>& view, std::vector<std::shared_ptr<ui::View>>& out) {
    if (!view || view->hidden() || view->alpha() < 0.01) return;
    out.push_back(view);
    for (const auto& sub : view->subviews()) collectVisible(sub, out);
}

} // namespace

base::ObjectPtr post(const testing_support::StandIn& standIn, const std::string& path, const std::string& json) {
    return dataOf(exchange(standIn, "POST", path, json));
}

base::ObjectPtr get(const testing_support::StandIn& standIn, const std::string& path) {
    return dataOf(exchange(standIn, "GET", path, ""));
}

std::vector<Sent> sentEvents(const testing_support::StandIn& standIn, const std::string& event) {
    std::vector<Sent> sent;
    auto state = get(standIn, "__test/chat/state");
    auto log = qv_objectForKey<base::Array>(ModelValueDictionary(state), "log");
    if (!log) return sent;
    for (const auto& entry : *log) {
        const ModelValueDictionary record(entry);
        auto name = stringForKey(record, "event");
        if (!name || (!event.empty() && name->utf8() != event)) continue;
        auto from = stringForKey(record, "from");
        sent.push_back({name->utf8(), qv_objectForKey<base::Dictionary>(record, "data"), from ? from->utf8() : ""});
    }
    return sent;
}

void RedPacketTest::SetUp() {
    StandInRoomTest::SetUp();
    if (HasFatalFailure()) return;
    post(*standIn_, "__test/redpack/reset", "{}");
    UMShareManager::shareManager()->resetForTesting();
}

void RedPacketTest::TearDown() {
    room_actions_testing::leaveRoom();
    UMShareManager::shareManager()->resetForTesting();
    StandInRoomTest::TearDown();
}

std::shared_ptr<RoomObject> RedPacketTest::enter(const std::string& roomId, std::int64_t type, const std::string& userId) {
    session_->signInAs(userId);
    roomId_ = roomId;
    return room_actions_testing::enterRoom(roomId, type);
}

base::ObjectPtr RedPacketTest::redpack(const std::string& what, const std::string& json) {
    return post(*standIn_, "__test/redpack/" + what, json);
}

void RedPacketTest::moveRedPackClock(std::int64_t ms) { redpack("clock", R"({"advanceMs":)" + std::to_string(ms) + "}"); }

bool RedPacketTest::until(const std::function<bool()>& check, std::chrono::milliseconds timeout) {
    return testing_support::runUntil(check, timeout);
}

OffscreenWindow::OffscreenWindow() {
    window_ = ui::Window::create({0, 0, 375, 667});
    window_->makeKeyAndVisible();
}

OffscreenWindow::~OffscreenWindow() { window_->setHidden(true); }

void OffscreenWindow::run(std::chrono::milliseconds time) {
    for (auto t = std::chrono::milliseconds(0); t < time; t += std::chrono::milliseconds(16))
        clock_.advance(std::chrono::milliseconds(16));
}

std::shared_ptr<ui::View> viewShowing(const std::shared_ptr<ui::View>& root, const std::string& text) {
    std::vector<std::shared_ptr<ui::View>> views;
    collectVisible(root, views);
    for (const auto& view : views) {
        if (view->displayedText() == text) return view;
    }
    return nullptr;
}

bool showsText(const std::shared_ptr<ui::View>& root, const std::string& text) { return viewShowing(root, text) != nullptr; }

} // namespace redpacket_testing

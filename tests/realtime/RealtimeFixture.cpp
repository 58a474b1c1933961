#include "tests/realtime/RealtimeFixture.h"

#include <future>
#include <regex>

#include "app/Room/Models/RoomObject.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"
#include "platform/net/HttpExchange.h"
#include "platform/net/IoThread.h"

namespace realtime_testing {

namespace {

std::string exchange(const testing_support::StandIn& standIn, const std::string& method, const std::string& path,
                     const std::string& body) {
    static auto io = net::IoThread::create("test-http");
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

} // namespace

std::string post(const testing_support::StandIn& standIn, const std::string& path, const std::string& json) {
    return exchange(standIn, "POST", path, json);
}

std::string control(const testing_support::StandIn& standIn, const std::string& path, const std::string& json) {
    return post(standIn, "__test/chat/" + path, json);
}

std::string get(const testing_support::StandIn& standIn, const std::string& path) {
    return exchange(standIn, "GET", path, "");
}

int chatPort(const testing_support::StandIn& standIn) {
    auto state = get(standIn, "__test/chat/state");
    std::smatch match;
    if (!std::regex_search(state, match, std::regex("\"port\":(\\d+)"))) return 0;
    return std::stoi(match[1]);
}

void allowToken(const testing_support::StandIn& standIn, const std::string& roomId, const std::string& token) {
    // Bound to a seeded viewer with coins, whom the chat server charges.
    control(standIn, "token", "{\"roomId\":\"" + roomId + "\",\"token\":\"" + token + "\",\"userId\":10101}");
}

std::shared_ptr<RoomObject> makeRoom(const std::string& roomId, const std::string& token, const std::string& userId,
                                     const std::string& gate) {
    auto profile = base::Dictionary::make({
        {"room", base::Dictionary::make({{"id", base::String::make(roomId)},
                                          {"token", base::String::make(token)},
                                          {"gate", base::String::make(gate)}})},
        {"user", base::Dictionary::make({{"id", base::String::make(userId)}})},
    });
    return RoomObject::initWithDic(profile);
}

} // namespace realtime_testing

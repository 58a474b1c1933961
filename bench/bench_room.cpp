// Room actions: 2,000 chat lines sent one after another through
// RMRequestManager to the stand-in's checking chat server, each once the
// previous one's reply is in; the median time from send to completion,
// beside the npm socket.io-client 0.9 in Node sending the same lines as
// requests over the same server. Both first send 200 unmeasured lines; three
// rounds a side, alternating; the figures are the medians of the rounds.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <future>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "app/NetWork/Socket/SocketIO/SocketIOCenter.h"
#include "app/NetWork/Socket/SocketIO/SocketIONotifications.h"
#include "app/Room/Managers/RMRequestManager.h"
#include "app/Room/Message/RMMessageManager.h"
#include "app/Room/Models/RoomObject.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Log.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/SourceDirectory.h"
#include "platform/base/String.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/net/HttpExchange.h"
#include "platform/net/IoThread.h"
#include "tests/support/StandIn.h"

namespace {

using namespace std::chrono_literals;

constexpr int kLines = 2000;
constexpr int kWarmUpLines = 200;
constexpr int kRounds = 3;
constexpr const char* kRoomId = "20001";
constexpr const char* kToken = "bench-room-token";
constexpr const char* kSender = "10231";

double medianOf(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    auto middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::string exchange(int port, const std::string& method, const std::string& path, const std::string& body) {
    static auto io = net::IoThread::create("bench-room-http");
    net::HttpExchangeRequest request;
    request.method = method;
    request.host = "127.0.0.1";
    request.port = static_cast<std::uint16_t>(port);
    request.target = "/" + path;
    request.body = body;
    request.timeout = 60s;
    auto reply = std::make_shared<std::promise<std::string>>();
    auto future = reply->get_future();
    auto running = net::HttpExchange::start(io, std::move(request), [reply](net::HttpExchangeResponse response) {
        reply->set_value(response.error ? std::string() : response.body);
    });
    return future.get();
}

// Median send-to-completion in microseconds; nothing when a line failed.
std::optional<double> runOurs(int chatPort) {
    auto& center = SocketIOCenter::getInstance();
    center.setGateLookup([chatPort](const std::string&, const std::string&, auto completion, auto) {
        completion("127.0.0.1:" + std::to_string(chatPort));
        return nullptr;
    });
    auto profile = base::Dictionary::make({
        {"room", base::Dictionary::make({{"id", base::String::make(kRoomId)}, {"token", base::String::make(kToken)},
                                          {"gate", base::String::make("http://gate.bench")}, {"type", base::String::make("0")}})},
        {"anchor", base::Dictionary::make({{"id", base::String::make("10001")}})},
        {"user", base::Dictionary::make({{"id", base::String::make(kSender)}})},
    });
    bool entered = false;
    auto enteredToken = base::NotificationCenter::defaultCenter().addObserver(
        std::string(kSocketIOEnterRoomNotification), nullptr, [&](const base::Notification&) { entered = true; });
    RMMessageManager::sharedManager().setRoom(RoomObject::initWithDic(profile));
    if (!base::RunLoop::main().runUntil([&] { return entered; }, 20s)) {
        std::fprintf(stderr, "our client did not enter the room\n");
        return std::nullopt;
    }
    std::vector<double> times;
    times.reserve(kLines);
    int sent = 0;
    bool failed = false;
    auto startedAt = std::chrono::steady_clock::now();
    std::function<void()> next = [&] {
        startedAt = std::chrono::steady_clock::now();
        std::string line = "line " + std::to_string(sent);
        RMRequestManager::sendChatMessage(
            line, false,
            [&] {
                auto took = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - startedAt).count();
                if (sent >= kWarmUpLines) times.push_back(took);
                if (++sent < kWarmUpLines + kLines) next();
            },
            [&](const base::Error& error) {
                std::fprintf(stderr, "a line failed: %s\n", error.description().c_str());
                failed = true;
            });
    };
    next();
    base::RunLoop::main().runUntil([&] { return failed || sent >= kWarmUpLines + kLines; }, 300s);
    RMMessageManager::sharedManager().setRoom(nullptr);
    base::RunLoop::main().runUntil([] { return false; }, 200ms);
    if (failed || static_cast<int>(times.size()) < kLines) return std::nullopt;
    return medianOf(times);
}

std::optional<double> runPeer(int chatPort) {
    std::string command = "node " + (base::sourceDirectory() / "standin" / "bench" / "realtime_peer.js").string() + " " +
                          std::to_string(chatPort) + " " + kRoomId + " " + kToken + " " + std::to_string(kLines) + " " +
                          std::to_string(kWarmUpLines) + " request";
    FILE* peer = ::popen(command.c_str(), "r");
    if (!peer) return std::nullopt;
    std::string all;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, peer)) all += buffer;
    ::pclose(peer);
    std::smatch match;
    if (!std::regex_search(all, match, std::regex("\"p50Us\":([0-9.]+)"))) {
        std::fprintf(stderr, "the peer reported: %.300s\n", all.c_str());
        return std::nullopt;
    }
    return std::stod(match[1]);
}

} // namespace

int main() {
    base::setupLogging({base::LogLevel::warn, true, false});
    base::testing::ScopedDataRoot root;
    testing_support::StandIn standIn({"--chat-allow-cookieless", "1"});
    if (!standIn.ok()) {
        std::fprintf(stderr, "%s\n", standIn.failure().c_str());
        return 1;
    }
    int port = standIn.port();
    exchange(port, "POST", "__test/chat/token",
             std::string("{\"roomId\":\"") + kRoomId + "\",\"token\":\"" + kToken + "\",\"userId\":" + kSender + "}");
    std::smatch match;
    auto state = exchange(port, "GET", "__test/chat/state", "");
    if (!std::regex_search(state, match, std::regex("\"port\":(\\d+)"))) {
        std::fprintf(stderr, "no chat server\n");
        return 1;
    }
    int chatPort = std::stoi(match[1]);

    std::vector<double> ours, peer;
    for (int round = 0; round < kRounds; ++round) {
        for (int turn = 0; turn < 2; ++turn) {
            bool oursNow = (round + turn) % 2 == 0;
            auto figure = oursNow ? runOurs(chatPort) : runPeer(chatPort);
            if (!figure) return 1;
            std::printf("%-28s median send-to-completion %8.1f us over %d lines\n",
                        oursNow ? "ours (RMRequestManager)" : "node socket.io-client 0.9", *figure, kLines);
            (oursNow ? ours : peer).push_back(*figure);
        }
    }
    std::printf("median of rounds: ours %.1f us, node %.1f us\n", medianOf(ours), medianOf(peer));
    std::printf("RATIO room_action_rtt_vs_node %.3f\n", medianOf(ours) / medianOf(peer));
    return 0;
}

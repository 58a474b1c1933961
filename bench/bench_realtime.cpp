// Room chat throughput and latency: the stand-in's socket.io 0.9 server pushes
// chat events as fast as it can to one room; each carries its send time (the
// monotonic clock, shared by both processes). Ours: the socket.io client, the
// message core and processors, the room message bus and a subscriber's block
// on the main thread. The peer: the npm socket.io-client 0.9 in Node,
// receiving the same stream. Both use the WebSocket transport, enter the room
// afresh for each round and get the same unmeasured warm-up burst first.
//
// A round is long enough to be stable: at least 100,000 events and about 5 s
// for the faster side (sized from a calibration burst, with room for a
// calibration that ran slow). Five rounds a side,
// alternating which goes first; the figures are the medians of the rounds.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <dirent.h>
#include <map>
#include <sys/resource.h>
#include <unistd.h>

#include "app/Room/Message/RMMessageBaseObject.h"
#include "app/NetWork/Socket/SocketIO/SocketIOCenter.h"
#include "app/NetWork/Socket/SocketIO/SocketIONotifications.h"
#include "app/Room/Message/ObjectRMMessage.h"
#include "app/Room/Message/RMMessage.h"
#include "app/Room/Message/RMMessageManager.h"
#include "app/Room/Message/RMMessageNames.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Tools/Category/DictionaryModelValue.h"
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

constexpr int kMinEvents = 100000;
constexpr int kMaxEvents = 1000000;  // what the stand-in pushes at most in one go
constexpr double kMinWindowSeconds = 5.0;
constexpr int kRounds = 5;
constexpr int kWarmUpEvents = 20000;  // each client gets this burst first, unmeasured
constexpr const char* kRoomId = "9001";
constexpr const char* kToken = "bench-token";

// CPU time (user + system) of this process or of its waited-for children.
double cpuSeconds(int who) {
    rusage usage{};
    ::getrusage(who, &usage);
    auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// CPU seconds of this process's threads, summed by thread name (for a
// one-side run: where our time goes).
std::map<std::string, double> cpuByThreadName() {
    std::map<std::string, double> byName;
    DIR* tasks = ::opendir("/proc/self/task");
    if (!tasks) return byName;
    const double tick = static_cast<double>(::sysconf(_SC_CLK_TCK));
    while (auto* entry = ::readdir(tasks)) {
        if (entry->d_name[0] == '.') continue;
        std::string path = std::string("/proc/self/task/") + entry->d_name + "/stat";
        FILE* file = std::fopen(path.c_str(), "r");
        if (!file) continue;
        char line[1024] = {};
        auto length = std::fread(line, 1, sizeof line - 1, file);
        std::fclose(file);
        std::string text(line, length);
        auto open = text.find('('), close = text.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        std::string name = text.substr(open + 1, close - open - 1);
        // After ") ": state, then fields 4..; utime and stime are fields 14 and 15.
        unsigned long long utime = 0, stime = 0;
        std::sscanf(text.c_str() + close + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime);
        byName[name] += (utime + stime) / tick;
    }
    ::closedir(tasks);
    return byName;
}

std::int64_t nowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Figures {
    int received = 0;
    double seconds = 0;  // first send to last delivery
    double p50Ms = 0;
    double p99Ms = 0;
    double cpuSeconds = 0;  // the client's CPU time over the measured stream
    double eventsPerSecond() const { return seconds > 0 ? received / seconds : 0; }
};

Figures figuresOf(std::vector<std::int64_t> latenciesUs, std::int64_t startUs, std::int64_t endUs) {
    Figures figures;
    figures.received = static_cast<int>(latenciesUs.size());
    figures.seconds = (endUs - startUs) / 1e6;
    if (latenciesUs.empty()) return figures;
    std::sort(latenciesUs.begin(), latenciesUs.end());
    auto at = [&](double q) { return latenciesUs[std::min(latenciesUs.size() - 1, static_cast<std::size_t>(q * latenciesUs.size()))] / 1000.0; };
    figures.p50Ms = at(0.50);
    figures.p99Ms = at(0.99);
    return figures;
}

class Control {
public:
    explicit Control(int port) : port_(port), io_(net::IoThread::create("bench-http")) {}

    std::future<std::string> post(const std::string& path, const std::string& json) {
        auto reply = std::make_shared<std::promise<std::string>>();
        auto future = reply->get_future();
        net::HttpExchangeRequest request;
        request.method = "POST";
        request.host = "127.0.0.1";
        request.port = static_cast<std::uint16_t>(port_);
        request.target = "/__test/chat/" + path;
        request.body = json;
        request.timeout = 120s;
        running_.push_back(net::HttpExchange::start(io_, std::move(request), [reply](net::HttpExchangeResponse response) {
            reply->set_value(response.error ? std::string() : response.body);
        }));
        return future;
    }
    std::string get(const std::string& path) {
        auto reply = std::make_shared<std::promise<std::string>>();
        auto future = reply->get_future();
        net::HttpExchangeRequest request;
        request.host = "127.0.0.1";
        request.port = static_cast<std::uint16_t>(port_);
        request.target = "/" + path;
        running_.push_back(net::HttpExchange::start(io_, std::move(request), [reply](net::HttpExchangeResponse response) {
            reply->set_value(response.error ? std::string() : response.body);
        }));
        return future.get();
    }

private:
    int port_;
    std::shared_ptr<net::IoThread> io_;
    std::vector<std::shared_ptr<net::HttpExchange>> running_;
};

// `size` > 0: each line's text that many characters long.
std::string pushBody(int count, int size = 0) {
    return std::string("{\"roomId\":\"") + kRoomId + "\",\"count\":" + std::to_string(count) +
           ",\"size\":" + std::to_string(size) + "}";
}

Figures runOurs(Control& control, int chatPort, int events, int size = 0) {
    auto& center = SocketIOCenter::getInstance();
    center.setGateLookup([chatPort](const std::string&, const std::string&, auto completion, auto) {
        completion("127.0.0.1:" + std::to_string(chatPort));
        return nullptr;
    });
    auto profile = base::Dictionary::make({
        {"room", base::Dictionary::make({{"id", base::String::make(kRoomId)}, {"token", base::String::make(kToken)},
                                          {"gate", base::String::make("http://gate.bench")}})},
        {"user", base::Dictionary::make({{"id", base::String::make("7")}})},
    });
    auto room = RoomObject::initWithDic(profile);

    bool entered = false;
    auto enteredToken = base::NotificationCenter::defaultCenter().addObserver(
        std::string(kSocketIOEnterRoomNotification), nullptr, [&](const base::Notification&) { entered = true; });
    RMMessageManager::sharedManager().setRoom(room);
    if (!base::RunLoop::main().runUntil([&] { return entered; }, 20s)) {
        std::fprintf(stderr, "our client did not enter the room\n");
        return {};
    }
    if (center.client()->transport() != "websocket") {
        std::fprintf(stderr, "our client is not on the WebSocket transport\n");
        return {};
    }

    // A first burst, not measured, so neither client meets a cold server.
    int warmUp = 0;
    auto warmUpToken = base::NotificationCenter::defaultCenter().addObserver(
        std::string(kRMMessageChat), nullptr, [&](const base::Notification&) { ++warmUp; });
    control.post("push", pushBody(kWarmUpEvents)).wait();
    base::RunLoop::main().runUntil([&] { return warmUp >= kWarmUpEvents; }, 60s);
    warmUpToken.remove();

    std::vector<std::int64_t> latencies;
    latencies.reserve(static_cast<std::size_t>(events));
    std::int64_t lastUs = 0;
    auto subscriber = std::make_shared<base::Object>();
    addMessageName(*subscriber, kRMMessageChat, [&](const std::shared_ptr<RMMessage>& message) {
        auto now = nowUs();
        auto payload = std::dynamic_pointer_cast<RMMessageBaseObject>(message->object);
        auto sent = payload ? longLongForKey(payload->dic, "ts") : 0;
        latencies.push_back(now - sent);
        lastUs = now;
    });
    auto startCpu = cpuSeconds(RUSAGE_SELF);
    auto startUs = nowUs();
    auto pushed = control.post("push", pushBody(events, size));
    base::RunLoop::main().runUntil([&] { return static_cast<int>(latencies.size()) >= events; }, 300s);
    auto cpu = cpuSeconds(RUSAGE_SELF) - startCpu;
    pushed.wait();
    removeAllMessages(*subscriber);
    RMMessageManager::sharedManager().setRoom(nullptr);
    base::RunLoop::main().runUntil([] { return false; }, 200ms);
    auto figures = figuresOf(std::move(latencies), startUs, lastUs);
    figures.cpuSeconds = cpu;
    return figures;
}

Figures runPeer(Control& control, int chatPort, int events) {
    std::string command = "node " + (base::sourceDirectory() / "standin" / "bench" / "realtime_peer.js").string() + " " +
                          std::to_string(chatPort) + " " + kRoomId + " " + kToken + " " + std::to_string(events) + " " +
                          std::to_string(kWarmUpEvents);
    // The peer's whole life, its start and warm-up included: an upper bound.
    auto startCpu = cpuSeconds(RUSAGE_CHILDREN);
    FILE* peer = ::popen(command.c_str(), "r");
    if (!peer) return {};
    std::string line;
    auto readLine = [&] {
        line.clear();
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, peer)) {
            line += buffer;
            if (!line.empty() && line.back() == '\n') return true;
        }
        return !line.empty();
    };
    if (!readLine() || line.rfind("READY", 0) != 0) {
        std::fprintf(stderr, "the peer did not enter: %s\n", line.c_str());
        ::pclose(peer);
        return {};
    }
    // The same unmeasured burst our client had.
    auto warmed = control.post("push", pushBody(kWarmUpEvents));
    if (!readLine() || line.rfind("WARM", 0) != 0) {
        std::fprintf(stderr, "the peer did not warm up: %s\n", line.c_str());
        ::pclose(peer);
        return {};
    }
    warmed.wait();
    auto startUs = nowUs();
    auto pushed = control.post("push", pushBody(events));
    pushed.wait();
    readLine();
    ::pclose(peer);
    auto cpu = cpuSeconds(RUSAGE_CHILDREN) - startCpu;
    auto number = [&](const char* key) -> std::optional<double> {
        std::smatch match;
        if (!std::regex_search(line, match, std::regex(std::string("\"") + key + "\":([0-9.]+)"))) return std::nullopt;
        return std::stod(match[1]);
    };
    auto received = number("received"), lastUs = number("lastAtUs"), p50 = number("p50Us"), p99 = number("p99Us");
    if (!received || !lastUs || !p50 || !p99) {
        std::fprintf(stderr, "the peer reported: %.200s\n", line.c_str());
        return {};
    }
    Figures figures;
    figures.received = static_cast<int>(*received);
    figures.seconds = (static_cast<std::int64_t>(*lastUs) - startUs) / 1e6;
    figures.p50Ms = *p50 / 1000.0;
    figures.p99Ms = *p99 / 1000.0;
    figures.cpuSeconds = cpu;
    return figures;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    auto middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// (largest - smallest) / median: how far the rounds of one side disagree.
double spread(const std::vector<double>& values) {
    auto [low, high] = std::minmax_element(values.begin(), values.end());
    double middle = median(values);
    return middle > 0 ? (*high - *low) / middle : 0;
}

void print(const char* who, const Figures& figures) {
    std::printf("%-28s %6d events in %7.3f s  %10.0f events/s  p50 %8.3f ms  p99 %8.3f ms  cpu %6.2f us/event\n", who,
                figures.received, figures.seconds, figures.eventsPerSecond(), figures.p50Ms, figures.p99Ms,
                figures.received ? figures.cpuSeconds / figures.received * 1e6 : 0.0);
}

// The frame the stand-in sends for one chat line with a text of `size`
// characters (0: the usual "line N"), to count bytes by.
std::size_t chatFrameBytes(int size) {
    std::string text = "line 12345";
    if (size > 0) {
        text.clear();
        for (int i = 0; i < size; ++i) text += "弹";
    }
    return std::string("5:::{\"name\":\"chatMessage\",\"args\":[{\"roomid\":9001,\"body\":{\"i\":\"10001\","
                       "\"n\":\"bench\",\"m\":\"" + text + "\",\"seq\":12345,\"ts\":1234567890123}}]}")
        .size();
}

// A long input: chat lines whose frames are 1,000 times the usual one's,
// through our client, core and bus, against as many bytes of usual lines;
// the process's CPU time per byte, median of rounds.
double longLineGrowth(Control& control, int chatPort) {
    constexpr int kUsualEvents = 20000;
    const std::size_t usualBytes = chatFrameBytes(0);
    const int size = static_cast<int>(usualBytes * 1000 / 3);  // Han characters are three bytes each
    const std::size_t largeBytes = chatFrameBytes(size);
    const int largeEvents = static_cast<int>(usualBytes * kUsualEvents / largeBytes) + 1;
    std::vector<double> ratios;
    for (int round = 0; round < kRounds; ++round) {
        auto usual = runOurs(control, chatPort, kUsualEvents);
        auto large = runOurs(control, chatPort, largeEvents, size);
        if (usual.received < kUsualEvents || large.received < largeEvents || usual.cpuSeconds <= 0) return -1;
        ratios.push_back((large.cpuSeconds / static_cast<double>(largeBytes * largeEvents)) /
                         (usual.cpuSeconds / static_cast<double>(usualBytes * kUsualEvents)));
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("long input: %d chat frames of %zu bytes against %d of %zu, per byte %.3f of the usual (%.3f-%.3f "
                "over %zu rounds)\n",
                largeEvents, largeBytes, kUsualEvents, usualBytes, ratios[ratios.size() / 2], ratios.front(),
                ratios.back(), ratios.size());
    return ratios[ratios.size() / 2];
}

} // namespace

// QV_BENCH_REALTIME_SIDE=ours|node runs only that side (for a profiler):
// QV_BENCH_REALTIME_ROUNDS rounds of QV_BENCH_REALTIME_EVENTS events.
int oneSide(Control& control, int chatPort, const std::string& side) {
    auto number = [](const char* name, int fallback) {
        const char* text = std::getenv(name);
        return text ? std::atoi(text) : fallback;
    };
    const int events = number("QV_BENCH_REALTIME_EVENTS", 200000);
    const int rounds = number("QV_BENCH_REALTIME_ROUNDS", 3);
    for (int round = 0; round < rounds; ++round) {
        if (side == "node") {
            print("node socket.io-client 0.9", runPeer(control, chatPort, events));
            continue;
        }
        auto before = cpuByThreadName();
        rusage startUsage{};
        ::getrusage(RUSAGE_SELF, &startUsage);
        auto figures = runOurs(control, chatPort, events);
        rusage endUsage{};
        ::getrusage(RUSAGE_SELF, &endUsage);
        print("ours (client+core+bus)", figures);
        if (figures.received == 0) return 1;
        std::printf("  by thread (us/event, whole round):");
        for (const auto& [name, seconds] : cpuByThreadName()) {
            double spent = seconds - (before.count(name) ? before[name] : 0.0);
            if (spent > 0) std::printf(" %s %.2f", name.c_str(), spent / figures.received * 1e6);
        }
        std::printf("\n  per 1000 events: %.1f page faults, %.1f waits, %.1f preemptions\n",
                    (endUsage.ru_minflt - startUsage.ru_minflt) * 1000.0 / figures.received,
                    (endUsage.ru_nvcsw - startUsage.ru_nvcsw) * 1000.0 / figures.received,
                    (endUsage.ru_nivcsw - startUsage.ru_nivcsw) * 1000.0 / figures.received);
    }
    return 0;
}

int main() {
    base::setupLogging({base::LogLevel::warn, true, false});
    base::testing::ScopedDataRoot root;
    testing_support::StandIn standIn({"--chat-allow-cookieless", "1"});
    if (!standIn.ok()) {
        std::fprintf(stderr, "%s\n", standIn.failure().c_str());
        return 1;
    }
    Control control(standIn.port());
    control.post("token", std::string("{\"roomId\":\"") + kRoomId + "\",\"token\":\"" + kToken + "\"}").wait();
    std::smatch match;
    auto state = control.get("__test/chat/state");
    if (!std::regex_search(state, match, std::regex("\"port\":(\\d+)"))) {
        std::fprintf(stderr, "no chat server\n");
        return 1;
    }
    int chatPort = std::stoi(match[1]);
    if (const char* side = std::getenv("QV_BENCH_REALTIME_SIDE")) return oneSide(control, chatPort, side);

    // Calibration: a round's size from the faster side's rate.
    auto ours = runOurs(control, chatPort, kMinEvents);
    print("calibration: ours", ours);
    auto peer = runPeer(control, chatPort, kMinEvents);
    print("calibration: node", peer);
    if (ours.received < kMinEvents || peer.received < kMinEvents) {
        std::fprintf(stderr, "incomplete calibration: ours %d, peer %d\n", ours.received, peer.received);
        return 1;
    }
    double fastest = std::max(ours.eventsPerSecond(), peer.eventsPerSecond());
    int events = static_cast<int>(std::clamp(fastest * kMinWindowSeconds * 1.6, double(kMinEvents), double(kMaxEvents)));
    events = (events + 9999) / 10000 * 10000;
    std::printf("%d rounds a side of %d chat events pushed as fast as the server can, latency from send to delivery\n",
                kRounds, events);

    std::vector<double> oursPerEvent, peerPerEvent, oursP99, oursP50, oursCpu, peerCpu;
    for (int round = 0; round < kRounds; ++round) {
        for (int turn = 0; turn < 2; ++turn) {
            bool oursNow = (round + turn) % 2 == 0;
            auto figures = oursNow ? runOurs(control, chatPort, events) : runPeer(control, chatPort, events);
            print(oursNow ? "ours (client+core+bus)" : "node socket.io-client 0.9", figures);
            if (figures.received < events) {
                std::fprintf(stderr, "incomplete round: %d of %d events\n", figures.received, events);
                return 1;
            }
            (oursNow ? oursPerEvent : peerPerEvent).push_back(figures.seconds / figures.received);
            (oursNow ? oursCpu : peerCpu).push_back(figures.cpuSeconds / figures.received);
            if (oursNow) {
                oursP99.push_back(figures.p99Ms);
                oursP50.push_back(figures.p50Ms);
            }
        }
    }
    std::printf("median per event: ours %.3f us (rounds spread %.1f%%), node %.3f us (spread %.1f%%)\n",
                median(oursPerEvent) * 1e6, spread(oursPerEvent) * 100, median(peerPerEvent) * 1e6,
                spread(peerPerEvent) * 100);
    std::printf("median cpu per event: ours %.3f us (client process), node %.3f us (peer process, start-up included)\n",
                median(oursCpu) * 1e6, median(peerCpu) * 1e6);
    std::printf("ours median p50 %.3f ms, median p99 %.3f ms\n", median(oursP50), median(oursP99));
    if (!oursP99.empty()) {
        std::vector<double> sortedP99 = oursP99;
        std::sort(sortedP99.begin(), sortedP99.end());
        std::printf("ours p99 of %zu rounds: %.3f-%.3f ms\n", sortedP99.size(), sortedP99.front(), sortedP99.back());
    }
    std::printf("RATIO socketio_per_event_vs_node %.3f\n", median(oursPerEvent) / median(peerPerEvent));
    std::printf("RATIO socketio_p99_vs_50ms %.3f\n", median(oursP99) / 50.0);
    std::printf("RATIO socketio_1000x_per_byte_vs_usual %.3f\n", longLineGrowth(control, chatPort));
    return 0;
}

// Room benchmarks.
//
// Gift lookups: 300 gifts stored by GiftCacheManager (one archive each) and
// 10,000 getGiftObjectForkey calls for random ids, each reading its file,
// beside the same gifts as one JSON file each, read per lookup with RapidJSON
// and mapped by hand.
//
// Room actions: 2,000 chat lines sent one after another through
// RMRequestManager to the stand-in's checking chat server, each once the
// previous one's reply is in; the median time from send to completion,
// beside the npm socket.io-client 0.9 in Node sending the same lines as
// requests over the same server. Both first send 200 unmeasured lines; three
// rounds a side, alternating; the figures are the medians of the rounds. Our
// side also reports its voluntary context switches per line, the thread
// hand-overs a reply costs, which the machine's load does not move.
//
// "--quick" runs every part with small counts: a check that it runs.

#include <rapidjson/document.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <future>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <regex>
#include <string>
#include <vector>

#include "app/NetWork/Socket/SocketIO/SocketIOCenter.h"
#include "app/NetWork/Socket/SocketIO/SocketIONotifications.h"
#include "app/Room/Gift/GiftCacheManager.h"
#include "app/Room/Gift/GiftObject.h"
#include "app/Room/Managers/RMRequestManager.h"
#include "app/Room/Message/RMMessageManager.h"
#include "app/Room/Models/RoomObject.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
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
namespace fs = std::filesystem;


constexpr int kRoomBenchGifts = 300;
// "--quick" (a check that the benchmark runs, not a measurement) shrinks every count.
int kRoomBenchLookups = 10000;
int kRoomBenchRounds = 9;

struct RoomBenchGift {
    std::string giftId, giftName, large, mid, little, groupID;
    std::int64_t price = 0, type = 0;
    bool lucky = false, weak = false;
};

std::string roomBenchGiftJson(int id) {
    std::ostringstream out;
    out << R"({"id":)" << id << R"(,"name":"礼物)" << id << R"(","price":)" << id * 10
        << R"(,"bIcon":"http://127.0.0.1/img/gift/)" << id << R"(.png","mIcon":"http://127.0.0.1/img/gift/)" << id
        << R"(.png","sIcon":"http://127.0.0.1/img/gift/)" << id << R"(.png","lucky":)" << (id % 7 == 0)
        << R"(,"weak":)" << (id % 11 == 0) << R"(,"type":)" << id % 3 << R"(,"multi":)" << id % 2 << "}";
    return out.str();
}

std::string roomBenchText(const rapidjson::Value& object, const char* key) {
    auto it = object.FindMember(key);
    if (it == object.MemberEnd()) return {};
    if (it->value.IsString()) return it->value.GetString();
    if (it->value.IsInt64()) return std::to_string(it->value.GetInt64());
    return {};
}
std::int64_t roomBenchInt(const rapidjson::Value& object, const char* key) {
    auto it = object.FindMember(key);
    if (it == object.MemberEnd()) return 0;
    if (it->value.IsInt64()) return it->value.GetInt64();
    if (it->value.IsString()) return std::atoll(it->value.GetString());
    return 0;
}

bool roomBenchPeerLookup(const fs::path& folder, const std::string& id, RoomBenchGift& gift) {
    std::ifstream in(folder / ("gift_" + id + ".json"), std::ios::binary);
    if (!in) return false;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    if (document.HasParseError() || !document.IsObject()) return false;
    gift.giftId = std::to_string(roomBenchInt(document, "id"));
    gift.giftName = roomBenchText(document, "name");
    gift.price = roomBenchInt(document, "price");
    gift.large = roomBenchText(document, "bIcon");
    gift.mid = roomBenchText(document, "mIcon");
    gift.little = roomBenchText(document, "sIcon");
    gift.lucky = roomBenchInt(document, "lucky") != 0;
    gift.weak = roomBenchInt(document, "weak") != 0;
    gift.type = roomBenchInt(document, "type");
    gift.groupID = std::to_string(roomBenchInt(document, "multi"));
    return true;
}

template <class F>
double roomBenchSeconds(F&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int kLines = 2000;
int kWarmUpLines = 200;
int kRounds = 3;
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
    rusage usageBefore{};
    ::getrusage(RUSAGE_SELF, &usageBefore);
    next();
    base::RunLoop::main().runUntil([&] { return failed || sent >= kWarmUpLines + kLines; }, 300s);
    // Thread hand-overs per line, a figure the machine's load does not move.
    rusage usageAfter{};
    ::getrusage(RUSAGE_SELF, &usageAfter);
    std::printf("ours: %.2f voluntary context switches per line\n",
                double(usageAfter.ru_nvcsw - usageBefore.ru_nvcsw) / double(kWarmUpLines + kLines));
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

// The gift lookup ratio (ours / peer); nothing when the catalogue could not be stored.
std::optional<double> roomBenchGiftLookupRatio(const fs::path& scratch) {
    const fs::path documents = scratch / "Documents";
    const fs::path peerFolder = scratch / "json";
    fs::create_directories(peerFolder);

    std::string catalogue = R"({"sign":"bench","gifts":{)";
    for (int id = 1; id <= kRoomBenchGifts; ++id) {
        const std::string gift = roomBenchGiftJson(id);
        catalogue += (id > 1 ? "," : "") + ("\"" + std::to_string(id) + "\":" + gift);
        std::ofstream(peerFolder / ("gift_" + std::to_string(id) + ".json"), std::ios::binary) << gift;
    }
    catalogue += "}}";
    GiftCacheManager store(documents);
    auto parsed = base::Json::parse(catalogue);
    if (!parsed || !store.storeGiftConfigure(*parsed)) {
        std::fprintf(stderr, "the catalogue could not be stored\n");
        return std::nullopt;
    }

    std::mt19937 random(20261214);
    std::uniform_int_distribution<int> pick(1, kRoomBenchGifts);
    std::vector<std::string> ids(kRoomBenchLookups);
    for (auto& id : ids) id = std::to_string(pick(random));

    // Rounds alternate which side goes first; the figures are the medians.
    std::vector<double> ours, peer;
    std::int64_t checksumOurs = 0, checksumPeer = 0;
    auto runOurs = [&] {
        ours.push_back(roomBenchSeconds([&] {
            for (const auto& id : ids) {
                auto gift = store.getGiftObjectForkey(id);
                checksumOurs += gift ? gift->giftPrice : -1;
            }
        }));
    };
    auto runPeer = [&] {
        peer.push_back(roomBenchSeconds([&] {
            RoomBenchGift gift;
            for (const auto& id : ids) checksumPeer += roomBenchPeerLookup(peerFolder, id, gift) ? gift.price : -1;
        }));
    };
    for (int round = 0; round < kRoomBenchRounds; ++round) {
        if (round % 2 == 0) {
            runOurs();
            runPeer();
        } else {
            runPeer();
            runOurs();
        }
    }
    if (checksumOurs != checksumPeer) {
        std::fprintf(stderr, "lookups disagree: %lld vs %lld\n", static_cast<long long>(checksumOurs),
                     static_cast<long long>(checksumPeer));
        return std::nullopt;
    }
    const double lookups = double(kRoomBenchLookups);
    auto spread = [](const std::vector<double>& values) {
        return (*std::max_element(values.begin(), values.end()) - *std::min_element(values.begin(), values.end())) /
               medianOf(values) * 100;
    };
    std::printf("gift lookup (medians of %d rounds): ours %.2f us (spread %.0f%%), RapidJSON per-file %.2f us "
                "(spread %.0f%%)\n",
                kRoomBenchRounds, medianOf(ours) / lookups * 1e6, spread(ours), medianOf(peer) / lookups * 1e6,
                spread(peer));
    return medianOf(ours) / medianOf(peer);
}

} // namespace

int main(int argc, char** argv) {
    base::setupLogging({base::LogLevel::warn, true, false});
    if (argc > 1 && std::string_view(argv[1]) == "--quick") {
        kRoomBenchLookups = 500, kRoomBenchRounds = 1;
        kLines = 40, kWarmUpLines = 10, kRounds = 1;
    }
    base::testing::ScopedDataRoot root;
    const auto giftRatio = roomBenchGiftLookupRatio(root.root());
    if (!giftRatio) return 1;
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
    std::printf("RATIO gift_lookup_vs_rapidjson %.3f\n", *giftRatio);
    std::printf("RATIO room_action_rtt_vs_node %.3f\n", medianOf(ours) / medianOf(peer));
    return 0;
}

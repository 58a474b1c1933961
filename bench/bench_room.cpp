// Room benchmarks. Gift lookups: 300 gifts stored by GiftCacheManager (one
// archive each) and 10,000 getGiftObjectForkey calls for random ids, each
// reading its file, beside the same gifts as one JSON file each, read per
// lookup with RapidJSON and mapped by hand.

#include <rapidjson/document.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/Room/Gift/GiftCacheManager.h"
#include "app/Room/Gift/GiftObject.h"
#include "platform/base/Json.h"
#include "platform/base/Log.h"
#include "platform/base/String.h"
#include "platform/base/testing/TempFolder.h"

namespace {

namespace fs = std::filesystem;
constexpr int kRoomBenchGifts = 300;
constexpr int kRoomBenchLookups = 10000;
constexpr int kRoomBenchRounds = 4;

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

} // namespace

int main() {
    base::LogOptions quiet;
    quiet.level = base::LogLevel::warn;
    quiet.systemLog = false;
    base::setupLogging(quiet);
    base::testing::ScopedDataRoot root;
    const fs::path documents = root.root() / "Documents";
    const fs::path peerFolder = root.root() / "json";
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
        return 1;
    }

    std::mt19937 random(20261214);
    std::uniform_int_distribution<int> pick(1, kRoomBenchGifts);
    std::vector<std::string> ids(kRoomBenchLookups);
    for (auto& id : ids) id = std::to_string(pick(random));

    double ours = 0, peer = 0;
    std::int64_t checksumOurs = 0, checksumPeer = 0;
    for (int round = 0; round < kRoomBenchRounds; ++round) {
        ours += roomBenchSeconds([&] {
            for (const auto& id : ids) {
                auto gift = store.getGiftObjectForkey(id);
                checksumOurs += gift ? gift->giftPrice : -1;
            }
        });
        peer += roomBenchSeconds([&] {
            RoomBenchGift gift;
            for (const auto& id : ids) checksumPeer += roomBenchPeerLookup(peerFolder, id, gift) ? gift.price : -1;
        });
    }
    if (checksumOurs != checksumPeer) {
        std::fprintf(stderr, "lookups disagree: %lld vs %lld\n", static_cast<long long>(checksumOurs),
                     static_cast<long long>(checksumPeer));
        return 1;
    }
    const double lookups = double(kRoomBenchLookups) * kRoomBenchRounds;
    std::printf("gift lookup: ours %.2f us, RapidJSON per-file %.2f us\n", ours / lookups * 1e6, peer / lookups * 1e6);
    std::printf("RATIO gift_lookup_vs_rapidjson %.3f\n", ours / peer);
    return 0;
}

// JSON to models: our mapper against hand-written mapping of the same models
// over nlohmann::json and over RapidJSON's DOM; then models back to JSON,
// copying, hashing and equality per object.
//
// The fixture is a reply of 1,000 room-list items (64-bit ids, nested
// anchors, medal lists, numbers sent as text, nulls, Chinese text and
// emoji). Every path must build the same models: the benchmark checks that
// before it measures.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "LongInput.h"
#include "app/Tools/Category/QVModel.h"
#include "app/Tools/Category/testing/RoomListFixture.h"
#include "platform/base/Json.h"
#include "platform/base/Values.h"

namespace {

using qv::testing::RoomListItem;
using qv::testing::RoomListMedal;
using qv::testing::RoomListUser;

constexpr std::size_t kItems = 1000;

const std::string& fixture() {
    static const std::string text = qv::testing::makeRoomListJson(kItems);
    return text;
}

std::int64_t integerFromText(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

// ---- hand-written mapping over nlohmann::json ---------------------------------

namespace peer_nlohmann {

using nlohmann::json;

std::shared_ptr<base::String> text(const json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return nullptr;
    return base::String::adopt(found->get_ref<const std::string&>());
}

std::int64_t integer(const json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end()) return 0;
    switch (found->type()) {
    case json::value_t::number_integer: return found->get<std::int64_t>();
    case json::value_t::number_unsigned: return static_cast<std::int64_t>(found->get<std::uint64_t>());
    case json::value_t::number_float: return static_cast<std::int64_t>(found->get<double>());
    case json::value_t::boolean: return found->get<bool>() ? 1 : 0;
    case json::value_t::string: return integerFromText(found->get_ref<const std::string&>());
    default: return 0;
    }
}

double real(const json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end() || !found->is_number()) return 0;
    return found->get<double>();
}

bool flag(const json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end()) return false;
    if (found->is_boolean()) return found->get<bool>();
    return found->is_number() && found->get<double>() != 0;
}

} // namespace peer_nlohmann
} // namespace

namespace qv::testing {

void from_json(const nlohmann::json& j, RoomListMedal& medal) {
    using namespace peer_nlohmann;
    medal.medalId = static_cast<std::int32_t>(integer(j, "id"));
    medal.name = text(j, "name");
    medal.level = static_cast<std::int32_t>(integer(j, "level"));
}

void from_json(const nlohmann::json& j, RoomListUser& user) {
    using namespace peer_nlohmann;
    user.uid = integer(j, "uid");
    user.nickName = text(j, "nickName");
    user.avatar = text(j, "avatar");
    user.level = static_cast<std::int32_t>(integer(j, "level"));
    user.gender = static_cast<std::int8_t>(integer(j, "gender"));
    user.verified = flag(j, "verified");
    user.signature = text(j, "signature");
    user.fansCount = integer(j, "fansCount");
}

void from_json(const nlohmann::json& j, RoomListItem& item) {
    using namespace peer_nlohmann;
    item.roomId = integer(j, "id");
    item.title = text(j, "title");
    item.cover = text(j, "cover");
    item.onlineCount = static_cast<std::int32_t>(integer(j, "online"));
    item.isLive = flag(j, "live");
    item.hotScore = real(j, "hot");
    item.startTime = integer(j, "start_time");
    item.city = text(j, "city");
    item.distance = text(j, "distance");
    item.streamUrl = text(j, "stream_url");
    item.roomType = static_cast<std::int32_t>(integer(j, "type"));
    if (auto tags = j.find("tags"); tags != j.end() && tags->is_array()) {
        std::vector<base::ObjectPtr> list;
        for (const auto& tag : *tags) {
            if (tag.is_string()) list.push_back(base::String::adopt(tag.get_ref<const std::string&>()));
        }
        item.tags = base::Array::make(std::move(list));
    }
    item.badge = text(j, "badge");
    item.shareCount = integer(j, "share_count");
    if (auto anchor = j.find("anchor"); anchor != j.end() && anchor->is_object()) {
        item.anchor = std::make_shared<RoomListUser>();
        from_json(*anchor, *item.anchor);
    }
    if (auto medals = j.find("medals"); medals != j.end() && medals->is_array()) {
        auto list = base::MutableArray::make();
        for (const auto& medal : *medals) {
            if (!medal.is_object()) continue;
            auto model = std::make_shared<RoomListMedal>();
            from_json(medal, *model);
            list->addObject(std::move(model));
        }
        item.medals = std::move(list);
    }
}

} // namespace qv::testing

namespace {

std::shared_ptr<base::MutableArray> decodeWithNlohmann(const std::string& text) {
    auto document = nlohmann::json::parse(text, nullptr, false);
    if (!document.is_array()) return nullptr;
    auto items = base::MutableArray::withCapacity(document.size());
    for (const auto& element : document) {
        if (!element.is_object()) continue;
        auto item = std::make_shared<RoomListItem>();
        from_json(element, *item);
        items->addObject(std::move(item));
    }
    return items;
}

// ---- hand-written mapping over RapidJSON's DOM ------------------------------

namespace peer_rapidjson {

using Value = rapidjson::Value;

const Value* member(const Value& object, const char* key) {
    auto found = object.FindMember(key);
    return found == object.MemberEnd() ? nullptr : &found->value;
}

std::shared_ptr<base::String> text(const Value& object, const char* key) {
    const Value* value = member(object, key);
    if (!value || !value->IsString()) return nullptr;
    return base::String::adopt(std::string(value->GetString(), value->GetStringLength()));
}

std::int64_t integer(const Value& object, const char* key) {
    const Value* value = member(object, key);
    if (!value) return 0;
    if (value->IsInt64()) return value->GetInt64();
    if (value->IsUint64()) return static_cast<std::int64_t>(value->GetUint64());
    if (value->IsDouble()) return static_cast<std::int64_t>(value->GetDouble());
    if (value->IsBool()) return value->GetBool() ? 1 : 0;
    if (value->IsString()) return integerFromText(std::string(value->GetString(), value->GetStringLength()));
    return 0;
}

double real(const Value& object, const char* key) {
    const Value* value = member(object, key);
    return value && value->IsNumber() ? value->GetDouble() : 0;
}

bool flag(const Value& object, const char* key) {
    const Value* value = member(object, key);
    if (!value) return false;
    if (value->IsBool()) return value->GetBool();
    return value->IsNumber() && value->GetDouble() != 0;
}

std::shared_ptr<RoomListUser> user(const Value& object) {
    auto user = std::make_shared<RoomListUser>();
    user->uid = integer(object, "uid");
    user->nickName = text(object, "nickName");
    user->avatar = text(object, "avatar");
    user->level = static_cast<std::int32_t>(integer(object, "level"));
    user->gender = static_cast<std::int8_t>(integer(object, "gender"));
    user->verified = flag(object, "verified");
    user->signature = text(object, "signature");
    user->fansCount = integer(object, "fansCount");
    return user;
}

std::shared_ptr<RoomListItem> item(const Value& object) {
    auto item = std::make_shared<RoomListItem>();
    item->roomId = integer(object, "id");
    item->title = text(object, "title");
    item->cover = text(object, "cover");
    item->onlineCount = static_cast<std::int32_t>(integer(object, "online"));
    item->isLive = flag(object, "live");
    item->hotScore = real(object, "hot");
    item->startTime = integer(object, "start_time");
    item->city = text(object, "city");
    item->distance = text(object, "distance");
    item->streamUrl = text(object, "stream_url");
    item->roomType = static_cast<std::int32_t>(integer(object, "type"));
    if (const Value* tags = member(object, "tags"); tags && tags->IsArray()) {
        std::vector<base::ObjectPtr> list;
        list.reserve(tags->Size());
        for (const Value& tag : tags->GetArray()) {
            if (!tag.IsString()) continue;
            list.push_back(base::String::adopt(std::string(tag.GetString(), tag.GetStringLength())));
        }
        item->tags = base::Array::make(std::move(list));
    }
    item->badge = text(object, "badge");
    item->shareCount = integer(object, "share_count");
    if (const Value* anchor = member(object, "anchor"); anchor && anchor->IsObject()) item->anchor = user(*anchor);
    if (const Value* medals = member(object, "medals"); medals && medals->IsArray()) {
        auto list = base::MutableArray::withCapacity(medals->Size());
        for (const Value& medal : medals->GetArray()) {
            if (!medal.IsObject()) continue;
            auto model = std::make_shared<RoomListMedal>();
            model->medalId = static_cast<std::int32_t>(integer(medal, "id"));
            model->name = text(medal, "name");
            model->level = static_cast<std::int32_t>(integer(medal, "level"));
            list->addObject(std::move(model));
        }
        item->medals = std::move(list);
    }
    return item;
}

} // namespace peer_rapidjson

std::shared_ptr<base::MutableArray> decodeWithRapidJson(const std::string& text) {
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    if (document.HasParseError() || !document.IsArray()) return nullptr;
    auto items = base::MutableArray::withCapacity(document.Size());
    for (const rapidjson::Value& element : document.GetArray()) {
        if (element.IsObject()) items->addObject(peer_rapidjson::item(element));
    }
    return items;
}

std::shared_ptr<base::MutableArray> decodeWithMapper(const std::string& text) {
    return modelArrayWithClassJson(&RoomListItem::classObject(), std::string_view(text));
}

std::shared_ptr<base::MutableArray> decodeWithMapperViaDictionaries(const std::string& text) {
    auto parsed = base::Json::parse(text);
    if (!parsed.ok()) return nullptr;
    return modelArrayWithClassArray(&RoomListItem::classObject(), parsed.value());
}

// Every path gives the same models, or the comparison means nothing.
bool sameModels(const std::shared_ptr<base::MutableArray>& a, const std::shared_ptr<base::MutableArray>& b) {
    if (!a || !b || a->count() != b->count()) return false;
    for (std::size_t i = 0; i < a->count(); ++i) {
        if (!a->objectAtIndex(i)->isEqual(*b->objectAtIndex(i))) return false;
    }
    return true;
}

// ---- benchmarks -----------------------------------------------------------------

template <std::shared_ptr<base::MutableArray> (*Decode)(const std::string&)>
void BM_Decode(benchmark::State& state) {
    const std::string& text = fixture();
    for (auto _ : state) {
        auto items = Decode(text);
        if (!items || items->count() != kItems) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(items);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kItems));
}
// Three repetitions each; the ratios take the fastest, which a busy machine
// disturbs least.
BENCHMARK_TEMPLATE(BM_Decode, decodeWithMapper)->Name("BM_DecodeMapper")->Unit(benchmark::kMicrosecond)->Repetitions(3);
BENCHMARK_TEMPLATE(BM_Decode, decodeWithMapperViaDictionaries)
    ->Name("BM_DecodeMapperViaDictionaries")
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3);
BENCHMARK_TEMPLATE(BM_Decode, decodeWithNlohmann)
    ->Name("BM_DecodeNlohmann")
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3);
BENCHMARK_TEMPLATE(BM_Decode, decodeWithRapidJson)
    ->Name("BM_DecodeRapidJson")
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3);

const std::vector<base::ObjectPtr>& decodedItems() {
    static const std::vector<base::ObjectPtr> items = decodeWithMapper(fixture())->objects();
    return items;
}

// Each iteration handles every item once; the summary gives time per object.
template <class Body>
void perObject(benchmark::State& state, Body body) {
    const auto& items = decodedItems();
    for (auto _ : state) {
        for (const base::ObjectPtr& item : items) body(*item);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * items.size()));
}

void BM_ModelToJSONObject(benchmark::State& state) {
    perObject(state, [](const base::Object& item) { benchmark::DoNotOptimize(modelToJSONObject(item)); });
}
BENCHMARK(BM_ModelToJSONObject)->Unit(benchmark::kMicrosecond);

void BM_ModelToJSONString(benchmark::State& state) {
    perObject(state, [](const base::Object& item) { benchmark::DoNotOptimize(modelToJSONString(item)); });
}
BENCHMARK(BM_ModelToJSONString)->Unit(benchmark::kMicrosecond);

void BM_ModelCopy(benchmark::State& state) {
    perObject(state, [](const base::Object& item) { benchmark::DoNotOptimize(modelCopy(item)); });
}
BENCHMARK(BM_ModelCopy)->Unit(benchmark::kMicrosecond);

void BM_ModelHash(benchmark::State& state) {
    perObject(state, [](const base::Object& item) { benchmark::DoNotOptimize(modelHash(item)); });
}
BENCHMARK(BM_ModelHash)->Unit(benchmark::kMicrosecond);

void BM_ModelIsEqual(benchmark::State& state) {
    static const std::vector<base::ObjectPtr> copies = [] {
        std::vector<base::ObjectPtr> made;
        for (const base::ObjectPtr& item : decodedItems()) made.push_back(modelCopy(*item));
        return made;
    }();
    const auto& items = decodedItems();
    for (auto _ : state) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (!modelIsEqual(*items[i], copies[i].get())) state.SkipWithError("copy differs");
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * items.size()));
}
BENCHMARK(BM_ModelIsEqual)->Unit(benchmark::kMicrosecond);

// Console output as usual, plus the time per iteration of each benchmark
// (the fastest of its repetitions).
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations <= 0) continue;
            double perIteration = run.real_accumulated_time / static_cast<double>(run.iterations);
            auto [entry, added] = seconds.emplace(run.run_name.function_name, perIteration);
            if (!added && perIteration < entry->second) entry->second = perIteration;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

// A long input: a list reply of one page (20 rooms) against one 1,000 times
// as long, mapped from bytes to models; cost per byte. The models are kept
// as a screen keeps them, and dropped outside the clock.
bench_long::Growth modelGrowth() {
    const std::string usual = qv::testing::makeRoomListJson(20);
    const std::string large = qv::testing::makeRoomListJson(20000);
    std::vector<std::shared_ptr<base::MutableArray>> kept;
    kept.reserve(1001);
    auto map = [&](const std::string& text, std::size_t items) {
        auto models = decodeWithMapper(text);
        const bool ok = models && models->count() == items;
        kept.push_back(std::move(models));
        return ok ? static_cast<double>(text.size()) : 0.0;
    };
    const std::string middle = qv::testing::makeRoomListJson(2000);
    bench_long::printGrowth("a list reply of 20,000 rooms against one of 2,000, per byte",
                            bench_long::growthPerUnit([&] { return map(middle, 2000); },
                                                      [&] { return map(large, 20000); }, 10, 5, [&] { kept.clear(); }));
    return bench_long::growthPerUnit([&] { return map(usual, 20); }, [&] { return map(large, 20000); }, 1000, 5,
                                     [&] { kept.clear(); });
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const std::string& text = fixture();
    std::printf("fixture: %zu items, %zu bytes\n", kItems, text.size());
    auto ours = decodeWithMapper(text);
    if (!sameModels(ours, decodeWithMapperViaDictionaries(text)) || !sameModels(ours, decodeWithNlohmann(text)) ||
        !sameModels(ours, decodeWithRapidJson(text))) {
        std::fprintf(stderr, "the decoders disagree on the fixture\n");
        return 1;
    }
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    auto seconds = [&](const char* name) {
        auto found = reporter.seconds.find(name);
        return found == reporter.seconds.end() ? -1.0 : found->second;
    };
    auto ratio = [&](const char* a, const char* b) {
        double x = seconds(a), y = seconds(b);
        return x < 0 || y <= 0 ? -1.0 : x / y;
    };
    for (const char* name : {"BM_ModelToJSONObject", "BM_ModelToJSONString", "BM_ModelCopy", "BM_ModelHash",
                             "BM_ModelIsEqual"}) {
        if (seconds(name) >= 0) std::printf("%-24s %8.0f ns per object\n", name, seconds(name) * 1e9 / kItems);
    }
    std::printf("mapper via dictionaries vs RapidJSON: %.3f\n",
                ratio("BM_DecodeMapperViaDictionaries", "BM_DecodeRapidJson"));
    std::printf("RATIO mapper_vs_nlohmann %.3f\n", ratio("BM_DecodeMapper", "BM_DecodeNlohmann"));
    std::printf("RATIO mapper_vs_rapidjson %.3f\n", ratio("BM_DecodeMapper", "BM_DecodeRapidJson"));
    const auto growth = modelGrowth();
    bench_long::printGrowth("a list reply of 20,000 rooms against one page of 20, per byte", growth);
    std::printf("RATIO models_1000x_per_byte_vs_usual %.3f\n", growth.median);
    return 0;
}

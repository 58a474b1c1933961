// JSON reading and writing: our reader and writer against RapidJSON.
//
// The document is a generated but realistic reply: room lists and chat
// messages with 64-bit ids, Chinese text, emoji, escapes, floats and nulls.
// Two parse figures: against RapidJSON's SAX reader building our value
// objects (like for like: the same values come out, and it is what we would
// ship if it beat our own reader), and against RapidJSON's own DOM.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "bench/LongInput.h"
#include "platform/base/Json.h"
#include "platform/base/Values.h"

namespace {

std::string jsonQuoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out.push_back('\\');
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out.push_back(c);
    }
    return out + "\"";
}

std::string makeDocument(std::size_t targetBytes) {
    std::mt19937_64 random(20240607);
    const char* nicknames[] = {"小明", "阿飞🎉", "Lily", "夜猫子", "Tom \"the cat\"", "主播小雨", "😀😀", "路人甲"};
    const char* messages[] = {"你好", "主播好厉害！", "666666", "hello everyone\nnew line", "送出了一个火箭🚀",
                              "Is the stream lagging?", "哈哈哈哈哈哈", "C:\\path\\to"};
    std::string out = "{\"code\":0,\"msg\":\"ok\",\"data\":{\"rooms\":[";
    std::size_t index = 0;
    while (out.size() < targetBytes / 2) {
        if (index++) out += ",";
        std::uint64_t roomId = 1'000'000'000'000'000ULL + random() % 1'000'000'000'000ULL;
        out += "{\"rid\":" + std::to_string(roomId) + ",\"anchorId\":" + std::to_string(random() % 100000000) +
               ",\"nickName\":" + jsonQuoted(nicknames[random() % 8]) +
               ",\"faceUrl\":\"https://img.example.com/face/" + std::to_string(random() % 100000) + ".jpg\"" +
               ",\"onlineNum\":" + std::to_string(random() % 50000) + ",\"live\":" +
               (random() % 2 ? "true" : "false") + ",\"score\":" + std::to_string((random() % 100000) / 97.0) +
               ",\"tags\":[\"music\",\"talk\",\"新人\"],\"badge\":null,\"geo\":{\"lat\":" +
               std::to_string(30.0 + (random() % 1000) / 1000.0) +
               ",\"lng\":" + std::to_string(120.0 + (random() % 1000) / 1000.0) + "}}";
    }
    out += "],\"messages\":[";
    index = 0;
    while (out.size() < targetBytes) {
        if (index++) out += ",";
        out += "{\"i\":\"" + std::to_string(random() % 10000000) + "\",\"n\":" + jsonQuoted(nicknames[random() % 8]) +
               ",\"m\":" + jsonQuoted(messages[random() % 8]) + ",\"cn\":" + std::to_string(random() % 10) +
               ",\"t\":" + std::to_string(1700000000000LL + static_cast<long long>(random() % 100000000)) +
               ",\"lv\":" + std::to_string(random() % 60) + "}";
    }
    out += "]}}";
    return out;
}

const std::string& document() {
    static const std::string text = makeDocument(1 << 20);
    return text;
}

// RapidJSON's SAX reader building our values: the same immutable
// dictionaries, arrays, strings and numbers our reader gives, each container
// made once when it closes (values and members gather on shared stacks, as
// our reader gathers them).
class ValueBuilder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, ValueBuilder> {
public:
    bool Null() { return add(base::Null::null()); }
    bool Bool(bool value) { return add(base::Number::make(value)); }
    bool Int(int value) { return add(base::Number::make(static_cast<std::int64_t>(value))); }
    bool Uint(unsigned value) { return add(base::Number::make(static_cast<std::int64_t>(value))); }
    bool Int64(std::int64_t value) { return add(base::Number::make(value)); }
    bool Uint64(std::uint64_t value) {
        if (value <= static_cast<std::uint64_t>(INT64_MAX)) return add(base::Number::make(static_cast<std::int64_t>(value)));
        return add(base::Number::make(value));
    }
    bool Double(double value) { return add(base::Number::make(value)); }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        return add(base::String::adopt(std::string(text, length)));
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        // Keys repeat through a reply; short ones share one String, as ours do.
        const std::string_view view(text, length);
        if (length > 32) {
            key_ = base::String::adopt(std::string(view));
            return true;
        }
        const std::size_t hash = std::hash<std::string_view>{}(view);
        KeySlot& slot = keys_[hash % keys_.size()];
        if (!slot.key || slot.hash != hash || slot.key->view() != view) slot = {base::String::adopt(std::string(view)), hash};
        key_ = slot.key;
        return true;
    }
    bool StartObject() {
        frames_.push_back({true, members_.size(), std::move(key_)});
        return true;
    }
    bool EndObject(rapidjson::SizeType) {
        Frame frame = std::move(frames_.back());
        frames_.pop_back();
        key_ = std::move(frame.key);
        std::vector<base::Dictionary::Entry> members(std::make_move_iterator(members_.begin() + frame.start),
                                                     std::make_move_iterator(members_.end()));
        members_.resize(frame.start);
        return add(base::Dictionary::make(std::move(members)));
    }
    bool StartArray() {
        frames_.push_back({false, items_.size(), std::move(key_)});
        return true;
    }
    bool EndArray(rapidjson::SizeType) {
        Frame frame = std::move(frames_.back());
        frames_.pop_back();
        key_ = std::move(frame.key);
        std::vector<base::ObjectPtr> items(std::make_move_iterator(items_.begin() + frame.start),
                                           std::make_move_iterator(items_.end()));
        items_.resize(frame.start);
        return add(base::Array::make(std::move(items)));
    }

    base::ObjectPtr result;

private:
    struct Frame {
        bool object;
        std::size_t start;
        base::ObjectPtr key; // the container's own key in the object around it
    };

    bool add(base::ObjectPtr value) {
        if (frames_.empty()) {
            result = std::move(value);
        } else if (frames_.back().object) {
            members_.emplace_back(std::move(key_), std::move(value));
        } else {
            items_.push_back(std::move(value));
        }
        return true;
    }

    std::vector<Frame> frames_;
    std::vector<base::ObjectPtr> items_;
    std::vector<base::Dictionary::Entry> members_;
    base::ObjectPtr key_;
    struct KeySlot {
        std::shared_ptr<base::String> key;
        std::size_t hash = 0;
    };
    std::array<KeySlot, 256> keys_;
};

constexpr unsigned kSaxFlags = rapidjson::kParseValidateEncodingFlag | rapidjson::kParseFullPrecisionFlag;

// Medians of repeated runs, so that a busy machine moves both sides alike.
void rounds(benchmark::internal::Benchmark* benchmark) {
    benchmark->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5)->DisplayAggregatesOnly(true);
}

void BM_ParseOurs(benchmark::State& state) {
    const std::string& text = document();
    for (auto _ : state) {
        auto result = base::Json::parse(text);
        if (!result.ok()) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseOurs)->Apply(rounds);

void BM_ParseRapidJsonSaxToOurValues(benchmark::State& state) {
    const std::string& text = document();
    for (auto _ : state) {
        ValueBuilder builder;
        rapidjson::Reader reader;
        rapidjson::StringStream stream(text.c_str());
        if (!reader.Parse<kSaxFlags>(stream, builder)) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(builder.result);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseRapidJsonSaxToOurValues)->Apply(rounds);

void BM_ParseRapidJsonDom(benchmark::State& state) {
    const std::string& text = document();
    for (auto _ : state) {
        rapidjson::Document dom;
        dom.Parse(text.c_str(), text.size());
        if (dom.HasParseError()) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(dom);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseRapidJsonDom)->Apply(rounds);

void BM_WriteOurs(benchmark::State& state) {
    auto value = base::Json::parse(document()).value();
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto text = base::Json::write(value, {.escapeSlashes = false});
        bytes = text.value().size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_WriteOurs)->Apply(rounds);

void BM_WriteRapidJson(benchmark::State& state) {
    rapidjson::Document dom;
    dom.Parse(document().c_str(), document().size());
    std::size_t bytes = 0;
    for (auto _ : state) {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        dom.Accept(writer);
        bytes = buffer.GetSize();
        benchmark::DoNotOptimize(buffer.GetString());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_WriteRapidJson)->Apply(rounds);

// One parse by each side, for the interleaved figures.
bool parseOurs() {
    auto result = base::Json::parse(document());
    benchmark::DoNotOptimize(result);
    return result.ok();
}
bool parseSaxToOurValues() {
    ValueBuilder builder;
    rapidjson::Reader reader;
    rapidjson::StringStream stream(document().c_str());
    const bool parsed = reader.Parse<kSaxFlags>(stream, builder);
    benchmark::DoNotOptimize(builder.result);
    return parsed;
}
bool parseDom() {
    rapidjson::Document dom;
    dom.Parse(document().c_str(), document().size());
    benchmark::DoNotOptimize(dom);
    return !dom.HasParseError();
}

// The parse ratios: the two sides alternate, one document each per round,
// and the ratio is the median over the rounds, so that load shifting on a
// shared machine between two separate runs cannot tilt it.
double interleavedRatio(bool (*ours)(), bool (*peer)()) {
    std::vector<double> ratios;
    for (int round = 0; round < 41; ++round) {
        double seconds[2];
        for (int side = 0; side < 2; ++side) {
            const bool oursNow = (side == 0) == (round % 2 == 0);
            const double start = bench_long::threadCpuSeconds();
            if (!(oursNow ? ours() : peer())) return -1;
            seconds[oursNow ? 0 : 1] = bench_long::threadCpuSeconds() - start;
        }
        if (seconds[1] > 0) ratios.push_back(seconds[0] / seconds[1]);
    }
    std::nth_element(ratios.begin(), ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2), ratios.end());
    return ratios[ratios.size() / 2];
}

// A long input: the per-byte cost of parsing one reply-sized document 1,000
// times its usual size against the usual size (1 KB, one page of a room
// list); 1 means the cost grows as the input does. Both sides keep what they
// parsed, as a caller would, and drop it outside the clock, so both take as
// much fresh memory (no step of the parser looks back over what it has read).
double growthPerByte() {
    const std::string usual = makeDocument(1 << 10);
    const std::string large = makeDocument(1000u << 10);
    std::vector<base::ObjectPtr> kept;
    kept.reserve(1001);
    auto parse = [&](const std::string& text) {
        auto parsed = base::Json::parse(text);
        if (!parsed.ok()) return 0.0;
        kept.push_back(parsed.value());
        return static_cast<double>(text.size());
    };
    const auto growth = bench_long::growthPerUnit([&] { return parse(usual); }, [&] { return parse(large); }, 1000, 9,
                                                  [&] { kept.clear(); });
    std::printf("long input: %zu bytes against %zu, per byte %.3f of the usual (%.3f-%.3f over %d rounds)\n",
                large.size(), usual.size(), growth.median, growth.low, growth.high, growth.rounds);
    return growth.median;
}

// Console output as usual, plus the median CPU time of each benchmark.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" && !run.error_occurred)
                seconds[run.run_name.function_name] = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::printf("document: %zu bytes\n", document().size());
    {
        // Both sides of the like-for-like figure must build the same values.
        ValueBuilder builder;
        rapidjson::Reader reader;
        rapidjson::StringStream stream(document().c_str());
        auto ours = base::Json::parse(document());
        if (!reader.Parse<kSaxFlags>(stream, builder) || !ours.ok() || !builder.result->isEqual(*ours.value())) {
            std::fprintf(stderr, "RapidJSON's values differ from ours\n");
            return 1;
        }
    }
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    auto ratio = [&](const char* ours, const char* peer) {
        auto a = reporter.seconds.find(ours);
        auto b = reporter.seconds.find(peer);
        if (a == reporter.seconds.end() || b == reporter.seconds.end() || b->second <= 0) return -1.0;
        return a->second / b->second;
    };
    // Like for like: both build our values. The DOM figure is RapidJSON's
    // own tree, which holds less and costs less to make.
    // (Measured interleaved; the medians of the runs above are printed beside.)
    std::printf("separate runs: %.3f against the values, %.3f against the DOM\n",
                ratio("BM_ParseOurs", "BM_ParseRapidJsonSaxToOurValues"), ratio("BM_ParseOurs", "BM_ParseRapidJsonDom"));
    std::printf("RATIO json_parse_vs_rapidjson_values %.3f\n", interleavedRatio(parseOurs, parseSaxToOurValues));
    std::printf("RATIO json_parse_vs_rapidjson %.3f\n", interleavedRatio(parseOurs, parseDom));
    std::printf("RATIO json_write_vs_rapidjson %.3f\n", ratio("BM_WriteOurs", "BM_WriteRapidJson"));
    std::printf("RATIO json_parse_1000x_per_byte_vs_usual %.3f\n", growthPerByte());
    return 0;
}

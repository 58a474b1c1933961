// Labels: 10,000 room chat messages parsed by the chat parser (emoticon codes
// into images sized to the font) and laid out with QVTextLayout on one thread,
// beside Pango (pango-cairo) laying out the same messages with their codes
// already replaced by shape attributes of the same box; the same work spread
// over the text kit's pool queues is printed beside it. Then a 100-row list of
// QVLabels showing precomputed layouts (ignoreCommonProperties) in the
// offscreen window at 2x, scrolled at 60 Hz, each frame handing layouts to the
// rows that come into view; the main thread's time per frame against 4 ms.
#include <algorithm>
#include <atomic>
#include <cairo.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <pango/pangocairo.h>
#include <random>
#include <string>
#include <vector>

#include "LongInput.h"
#include "app/Emoticons/EmoticonTables.h"
#include "app/Emoticons/RMChatTextParser.h"
#include "app/Tools/Text/AttributedStringQVText.h"
#include "app/Tools/Text/QVDispatchQueuePool.h"
#include "app/Tools/Text/QVLabel.h"
#include "app/Tools/Text/QVTextLayout.h"
#include "bench/BenchTiming.h"
#include "platform/base/DispatchGroup.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace {

using BenchClock = std::chrono::steady_clock;
constexpr int kMessages = 10000;
constexpr double kChatFontSize = 15, kChatWidth = 280;
constexpr int kRounds = 3;
constexpr int kRows = 100;
constexpr double kRowHeight = 64;
constexpr int kScrollFrames = 1800;
constexpr auto kFrame = std::chrono::nanoseconds(16'666'667);
const char* const kPangoFamily = "Noto Sans CJK SC";

double secondsOf(const std::function<void()>& work) {
    auto start = BenchClock::now();
    work();
    return std::chrono::duration<double>(BenchClock::now() - start).count();
}

struct ChatMessage {
    std::string text;            // with its codes
    std::size_t nameLength = 0;  // UTF-16 units of the name and "："
};

std::vector<ChatMessage> makeMessages() {
    auto normal = EmoticonTables::readTable(EmoticonTables::kNormalTable);
    auto noble = EmoticonTables::readTable(EmoticonTables::kNobleTable);
    std::vector<std::string> codes;
    for (const auto* table : {normal.get(), noble.get()})
        if (table)
            for (const auto& entry : *table) codes.push_back(entry.code);
    const std::vector<std::string> words = {"主播好", "今天", "唱得真好", "来了", "哈哈哈", "666", "关注了",
                                            "晚上好", "这首歌", "再来一首", "送你小心心", "[不是表情]", "wow",
                                            "nice", "一起", "加油"};
    std::mt19937 random(20261214);
    std::vector<ChatMessage> messages;
    messages.reserve(kMessages);
    for (int i = 0; i < kMessages; ++i) {
        ChatMessage message;
        message.text = "观众" + std::to_string(i % 977) + "：";
        message.nameLength = typeset::toUtf16(message.text).size();
        const int pieces = 2 + static_cast<int>(random() % 8);
        for (int piece = 0; piece < pieces; ++piece) {
            if (random() % 3 == 0 && !codes.empty())
                message.text += codes[random() % codes.size()];
            else
                message.text += words[random() % words.size()];
        }
        messages.push_back(std::move(message));
    }
    return messages;
}

std::shared_ptr<typeset::AttributedString> ourChatText(const ChatMessage& message) {
    static const auto font = typeset::Font::systemFont(kChatFontSize);
    auto text = typeset::AttributedString::make(message.text);
    const base::Range all{0, text->length()};
    QVTextSetFont(*text, font, all);
    QVTextSetColor(*text, gfx::Color::fromWhite(0.2), all);
    QVTextSetColor(*text, gfx::Color::fromRgb(0x3a8ee6), {0, message.nameLength});
    RMChatTextParser::parserForChat()->parseText(*text, nullptr);
    return text;
}

std::shared_ptr<QVTextLayout> ourChatLayout(const ChatMessage& message) {
    return QVTextLayout::layoutWithContainerSize({kChatWidth, 10000}, ourChatText(message));
}

// The emoticon box the chat parser gives a 15-point font.
struct PangoEmoticonBox {
    double ascent = 1.25 * kChatFontSize, descent = 0.390625 * kChatFontSize;
    double width = 1.25 * kChatFontSize + 1.5;
};

struct PangoChatSide {
    PangoContext* context = nullptr;
    PangoFontDescription* font = nullptr;
    explicit PangoChatSide(cairo_t* cr) {
        context = pango_font_map_create_context(pango_cairo_font_map_get_default());
        pango_cairo_update_context(cr, context);
        pango_cairo_context_set_resolution(context, 72);
        font = pango_font_description_from_string(kPangoFamily);
        pango_font_description_set_absolute_size(font, kChatFontSize * PANGO_SCALE);
    }
    ~PangoChatSide() {
        pango_font_description_free(font);
        g_object_unref(context);
    }
};

// The message with every known code already one U+FFFC (three bytes), and the
// byte offsets of those placeholders.
struct PangoChatText {
    std::string text;
    std::vector<std::size_t> boxes;
    std::size_t nameBytes = 0;
};

std::vector<PangoChatText> pangoTexts(const std::vector<ChatMessage>& messages) {
    const auto& known = RMChatTextParser::emoticonSet();
    std::vector<PangoChatText> texts;
    texts.reserve(messages.size());
    for (const auto& message : messages) {
        const std::u16string units = typeset::toUtf16(message.text);
        PangoChatText out;
        std::u16string replaced;
        std::vector<std::size_t> boxUnits;
        std::size_t previous = 0;
        for (const auto& code : EmoticonTables::findCodes(units)) {
            replaced.append(units, previous, code.location - previous);
            const std::u16string token = units.substr(code.location, code.length);
            if (known.contains(token)) {
                boxUnits.push_back(replaced.size());
                replaced.push_back(u'\uFFFC');
            } else {
                replaced.append(token);
            }
            previous = code.location + code.length;
        }
        replaced.append(units, previous, std::u16string::npos);
        out.text = typeset::toUtf8(replaced);
        for (std::size_t at : boxUnits) out.boxes.push_back(typeset::toUtf8(replaced.substr(0, at)).size());
        out.nameBytes = typeset::toUtf8(units.substr(0, message.nameLength)).size();
        texts.push_back(std::move(out));
    }
    return texts;
}

std::size_t pangoLayoutAll(const std::vector<PangoChatText>& texts, PangoChatSide& side) {
    const PangoEmoticonBox box;
    std::size_t lines = 0;
    for (const auto& item : texts) {
        PangoLayout* layout = pango_layout_new(side.context);
        pango_layout_set_text(layout, item.text.c_str(), static_cast<int>(item.text.size()));
        pango_layout_set_font_description(layout, side.font);
        pango_layout_set_width(layout, static_cast<int>(kChatWidth * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        PangoAttrList* attributes = pango_attr_list_new();
        auto* name = pango_attr_foreground_new(0x3a3a, 0x8e8e, 0xe6e6);
        name->start_index = 0;
        name->end_index = static_cast<guint>(item.nameBytes);
        pango_attr_list_insert(attributes, name);
        for (std::size_t at : item.boxes) {
            PangoRectangle rect{0, static_cast<int>(-box.ascent * PANGO_SCALE), static_cast<int>(box.width * PANGO_SCALE),
                                static_cast<int>((box.ascent + box.descent) * PANGO_SCALE)};
            auto* shape = pango_attr_shape_new(&rect, &rect);
            shape->start_index = static_cast<guint>(at);
            shape->end_index = shape->start_index + 3;
            pango_attr_list_insert(attributes, shape);
        }
        pango_layout_set_attributes(layout, attributes);
        pango_attr_list_unref(attributes);
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        lines += static_cast<std::size_t>(pango_layout_get_line_count(layout));
        g_object_unref(layout);
    }
    return lines;
}

using bench_timing::mainThreadCpuMs;

double p99Of(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(static_cast<double>(values.size()) * 0.99))];
}

// The list scene: rows hand their layouts over as they come into view.
// Wall-clock milliseconds per frame; the main thread's CPU milliseconds go to `cpuFrames`.
std::vector<double> scrollLabels(const std::vector<std::shared_ptr<QVTextLayout>>& layouts, std::size_t& mainLayouts,
                                 std::vector<double>& cpuFrames) {
    base::ScopedVirtualClock clock;
    const gfx::Rect bounds = ui::Screen::main().bounds();
    auto host = ui::OffscreenHost::create();
    auto window = ui::Window::create(bounds);
    auto list = ui::ScrollView::create(bounds);
    list->setContentSize({bounds.width(), kRows * kRowHeight});
    std::vector<std::shared_ptr<QVLabel>> rows;
    std::vector<bool> filled(kRows, false);  // in view at the last frame
    for (int row = 0; row < kRows; ++row) {
        auto label = QVLabel::create({10, row * kRowHeight, kChatWidth, kRowHeight});
        label->ignoreCommonProperties = true;
        label->setDisplaysAsynchronously(true);
        list->addSubview(label);
        rows.push_back(label);
    }
    window->setRootView(list);
    host->setWindow(window);
    window->makeKeyAndVisible();
    host->renderFrame();

    const double maxOffset = kRows * kRowHeight - bounds.height();
    std::vector<double> frames;
    frames.reserve(kScrollFrames);
    std::size_t handed = 0;
    // One trip down and back first warms fonts, glyph caches and the pool's threads.
    const int warmUp = static_cast<int>(std::ceil(2 * maxOffset / 12.0));
    for (int frame = 0; frame < warmUp + kScrollFrames; ++frame) {
        const auto start = BenchClock::now();
        const double cpuStart = mainThreadCpuMs();
        clock.advance(kFrame);
        // Down and back up at 12 points a frame (720 points a second).
        const double travel = std::fmod(frame * 12.0, 2 * maxOffset);
        const double offset = travel <= maxOffset ? travel : 2 * maxOffset - travel;
        list->setContentOffset({0, offset});
        const int first = std::max(0, static_cast<int>(offset / kRowHeight));
        const int last = std::min(kRows - 1, static_cast<int>((offset + bounds.height()) / kRowHeight));
        // A row that comes into view is handed the next precomputed layout.
        for (int row = 0; row < kRows; ++row) {
            const bool inView = row >= first && row <= last;
            if (inView && !filled[static_cast<std::size_t>(row)])
                rows[static_cast<std::size_t>(row)]->setTextLayout(layouts[(handed++) % layouts.size()]);
            filled[static_cast<std::size_t>(row)] = inView;
        }
        host->renderFrame();
        if (frame >= warmUp) {
            frames.push_back(std::chrono::duration<double, std::milli>(BenchClock::now() - start).count());
            cpuFrames.push_back(mainThreadCpuMs() - cpuStart);
        }
    }
    for (const auto& row : rows) mainLayouts += row->mainThreadLayoutCount();
    return frames;
}

// A long input: one chat line whose text is 1,000 usual lines' run together,
// parsed and laid out in the chat column, against the usual lines; cost per
// UTF-16 unit.
bench_long::Growth labelGrowth(const std::vector<ChatMessage>& messages) {
    ChatMessage large;
    large.text = messages[0].text;
    large.nameLength = messages[0].nameLength;
    for (std::size_t i = 1; i < 1000; ++i) large.text += messages[i].text.substr(messages[i].text.find("：") + 3);
    std::size_t next = 0;
    auto layOut = [](const ChatMessage& message) {
        auto layout = ourChatLayout(message);
        return layout && !layout->lines().empty() ? static_cast<double>(typeset::toUtf16(message.text).size()) : 0.0;
    };
    return bench_long::growthPerUnit([&] { return layOut(messages[(next++) % 1000]); }, [&] { return layOut(large); },
                                     1000, 5);
}

} // namespace

int main() {
    const auto messages = makeMessages();
    const auto pangoItems = pangoTexts(messages);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    cairo_t* setup = cairo_create(surface);
    cairo_scale(setup, 2, 2);
    PangoChatSide pango(setup);
    cairo_destroy(setup);

    double oursBest = 1e9, pangoBest = 1e9, poolBest = 1e9, parseBest = 1e9;
    std::size_t ourLines = 0, pangoLines = 0;
    std::vector<std::shared_ptr<QVTextLayout>> keep;
    for (int round = 0; round <= kRounds; ++round) {  // round 0 warms both up
        // Each layout is dropped once made, as Pango's are: only the first few are kept for the list.
        std::size_t ourLineCount = 0;
        const double ours = secondsOf([&] {
            for (std::size_t i = 0; i < messages.size(); ++i) {
                auto layout = ourChatLayout(messages[i]);
                ourLineCount += layout ? layout->lines().size() : 0;
                if (round == 0 && keep.size() < kRows * 2) keep.push_back(std::move(layout));
            }
        });
        const double parseOnly = secondsOf([&] {
            for (const auto& message : messages) ourChatText(message);
        });
        std::size_t lines = 0;
        const double theirs = secondsOf([&] { lines = pangoLayoutAll(pangoItems, pango); });
        std::atomic<std::size_t> pooledLines{0};
        const double pool = secondsOf([&] {
            base::DispatchGroup group;
            auto queuePool = QVDispatchQueuePool::defaultPoolForQOS(QVQualityOfServiceUserInitiated);
            const std::size_t chunk = 250;
            for (std::size_t begin = 0; begin < messages.size(); begin += chunk) {
                queuePool->queue().async(group, [&, begin] {
                    const std::size_t end = std::min(messages.size(), begin + chunk);
                    std::size_t count = 0;
                    for (std::size_t i = begin; i < end; ++i)
                        if (auto layout = ourChatLayout(messages[i])) count += layout->lines().size();
                    pooledLines += count;
                });
            }
            group.wait();
        });
        if (round == 0) {
            ourLines = ourLineCount;
            pangoLines = lines;
            continue;
        }
        oursBest = std::min(oursBest, ours);
        pangoBest = std::min(pangoBest, theirs);
        poolBest = std::min(poolBest, pool);
        parseBest = std::min(parseBest, parseOnly);
    }
    cairo_surface_destroy(surface);
    std::printf("chat: %d messages (%zu lines ours, %zu Pango)\n", kMessages, ourLines, pangoLines);
    std::printf("parse + layout: ours %.1f ms on one thread (parsing alone %.1f ms; all of it %.1f ms on the pool "
                "queues), Pango %.1f ms\n",
                oursBest * 1e3, parseBest * 1e3, poolBest * 1e3, pangoBest * 1e3);

    std::size_t mainLayouts = 0;
    std::vector<double> cpuFrames;
    const auto frames = scrollLabels(keep, mainLayouts, cpuFrames);
    const double p99 = p99Of(frames);
    const double cpuP99 = p99Of(cpuFrames);
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    std::printf("label list: %d frames, median %.2f ms, p99 %.2f ms, max %.2f ms; layouts made on the main thread: %zu\n",
                kScrollFrames, sorted[sorted.size() / 2], p99, sorted.back(), mainLayouts);
    std::printf("label list: main-thread CPU p99 %.2f ms\n", cpuP99);
    std::printf("RATIO chat_parse_layout_vs_pango %.3f\n", oursBest / pangoBest);
    const auto growth = labelGrowth(messages);
    bench_long::printGrowth("a chat line of 1,000 lines' text against the usual lines, per UTF-16 unit", growth);
    // The goal: a line 1,000 times longer costs at most 1.5 times as much a unit.
    std::printf("RATIO label_1000x_per_unit_vs_1_5x_usual %.3f\n", growth.median / 1.5);
    bench_timing::printP99Spread("label list", frames);
    bench_timing::printP99Spread("label list, main-thread CPU", cpuFrames);
    std::printf("RATIO label_scroll_p99_vs_4ms %.3f\n", p99 / 4.0);
    // The main thread's own CPU time: what a frame costs us, without time other processes take.
    std::printf("RATIO label_scroll_cpu_p99_vs_4ms %.3f\n", cpuP99 / 4.0);
    std::fflush(stdout);
    // Pango's font map still holds fontconfig objects the font matcher's exit
    // clean-up would trip over: leave without exit handlers.
    std::_Exit(0);
}

// The editable text view under typing: a first-responder QVTextView of
// 375 x 667 at 2x in the offscreen window, the stand-in keyboard up, holding a
// 5,000-character document (Han, Latin, emoji, emoticon attachments, several
// paragraph styles). 500 keystrokes go through the text-input path, half at
// the end of the document and half in its middle; each is timed from the
// input event to the end of the compositor frame that shows it. Printed: the
// median and the 99th percentile, the split between editing and layout,
// drawing of the text, and the rest of the frame (compositing), and the 99th
// percentile against the 8 ms a 120 Hz frame leaves: the median of five
// rounds on fresh views, with the rounds' spread. Then a long input: 100
// keystrokes at the end of a single 128 KB line, p99 against 16 ms; and 100
// keystrokes in the middle of a 1 MB document of short lines, p99 against 16 ms.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "app/Tools/Text/AttributedStringQVText.h"
#include "app/Tools/Text/QVTextContainerView.h"
#include "app/Tools/Text/QVTextInput.h"
#include "app/Tools/Text/QVTextView.h"
#include "platform/base/Application.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/ParagraphStyle.h"
#include "platform/ui/Compositor.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Window.h"

namespace {

using TextViewBenchClock = std::chrono::steady_clock;
constexpr std::size_t kTextViewBenchLength = 5000;
constexpr int kTextViewBenchKeystrokes = 500;
constexpr int kTextViewBenchWarmUp = 20;
constexpr int kTextViewBenchRounds = 5;
constexpr std::size_t kTextViewBenchLongUnits = 128 * 1024;
constexpr int kTextViewBenchLongKeystrokes = 100;
constexpr int kTextViewBenchLongRounds = 3;
constexpr std::size_t kTextViewBenchShortLinesUnits = std::size_t{1} << 20;
constexpr auto kTextViewBenchFrame = std::chrono::nanoseconds(16'666'667);

std::shared_ptr<gfx::Image> textViewBenchEmoticon(std::uint32_t rgb) {
    gfx::Bitmap bitmap(48, 48);
    {
        gfx::Context context(bitmap);
        context.setFillColor(gfx::Color::fromRgb(rgb));
        context.fillEllipse({2, 2, 44, 44});
    }
    return gfx::Image::withBitmap(std::move(bitmap), 2);
}

// Paragraphs of mixed text, each with one of four styles, until the length is reached.
std::shared_ptr<typeset::AttributedString> textViewBenchDocument(const std::shared_ptr<const typeset::Font>& font) {
    const std::vector<std::string> pieces = {
        "今晚的直播从八点开始，先唱三首歌，再和大家聊聊最近的生活。",
        "Thanks for all the gifts tonight, see you at the next show! ",
        "😀🎉👍",
        "弹幕刷起来，粉丝团的朋友们记得签到领取今天的奖励。",
        "Replay at https://qv.example.com/live and more on the fan page. ",
    };
    std::vector<std::shared_ptr<typeset::ParagraphStyle>> styles;
    for (int i = 0; i < 4; ++i) {
        auto style = typeset::ParagraphStyle::make();
        style->lineSpacing = 2 * i;
        style->paragraphSpacing = 6;
        style->firstLineHeadIndent = i == 1 ? 24 : 0;
        style->alignment = i == 2 ? typeset::TextAlignment::Center : typeset::TextAlignment::Natural;
        styles.push_back(style);
    }
    const std::vector<std::shared_ptr<gfx::Image>> emoticons = {
        textViewBenchEmoticon(0xFFB300), textViewBenchEmoticon(0xE53935), textViewBenchEmoticon(0x43A047)};
    auto document = std::make_shared<typeset::AttributedString>();
    typeset::TextAttributes plain;
    std::size_t piece = 0, paragraph = 0;
    while (document->length() < kTextViewBenchLength) {
        const std::size_t start = document->length();
        for (int sentence = 0; sentence < 6 && document->length() < kTextViewBenchLength; ++sentence, ++piece) {
            document->append(pieces[piece % pieces.size()], plain);
            if (piece % 3 == 0)
                if (auto emoticon = QVTextAttachmentStringWithEmojiImage(emoticons[piece % emoticons.size()],
                                                                        font->pointSize()))
                    document->append(*emoticon);
        }
        document->append("\n", plain);
        const base::Range range{start, document->length() - start};
        QVTextSetFont(*document, font, range);
        QVTextSetParagraphStyle(*document, styles[paragraph++ % styles.size()], range);
    }
    return document;
}

double textViewBenchMs(TextViewBenchClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double textViewBenchPercentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(static_cast<double>(values.size()) * p))];
}

double textViewBenchMean(const std::vector<double>& values) {
    double sum = 0;
    for (double v : values) sum += v;
    return values.empty() ? 0 : sum / static_cast<double>(values.size());
}

struct TypingFigures {
    std::vector<double> totals, edits, draws, rests;
    std::vector<long> faults; // the main thread's page faults, per keystroke
    std::vector<long> frameFaults; // of those, the ones taken drawing and compositing
    std::vector<double> starts;  // seconds of the steady clock (to find a key in a profile)
    std::uint64_t missed = 0;
};

// Where a round types: at the end then in the middle, only at the end, only in the middle.
enum class TypingPlace { EndThenMiddle, End, Middle };

long textViewBenchThreadFaults() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

// One round: a fresh first-responder text view holding `document`, the caret
// at its end (or its middle); `keystrokes` keys typed, the second half in the
// middle of the text for EndThenMiddle; each timed from the input to the end
// of its frame.
TypingFigures textViewBenchType(base::ScopedVirtualClock& clock, const std::shared_ptr<typeset::AttributedString>& document,
                                const std::shared_ptr<const typeset::Font>& font, int keystrokes, TypingPlace place,
                                bool print) {
    const bool middleHalf = place == TypingPlace::EndThenMiddle;
    TypingFigures figures;
    const gfx::Rect bounds = ui::Screen::main().bounds();
    auto host = ui::OffscreenHost::create();
    auto window = ui::Window::create(bounds);
    auto view = QVTextView::create(bounds);
    view->setFont(font);
    window->addSubview(view);
    host->setWindow(window);
    window->makeKeyAndVisible();
    view->setAttributedText(document);
    if (!view->becomeFirstResponder()) {
        std::fprintf(stderr, "the text view did not become first responder\n");
        return figures;
    }
    const std::size_t caret = view->innerText().length() / (place == TypingPlace::Middle ? 2 : 1);
    view->setSelectedTextRange(QVTextRange::rangeWithRange(base::Range{caret, 0}));
    // The keyboard slides up and the insets follow.
    for (int i = 0; i < 60; ++i) {
        clock.advance(kTextViewBenchFrame);
        host->renderFrame();
    }
    if (print)
        std::printf("document: %zu UTF-16 units, content %.0f pt tall, keyboard insets %.0f pt\n",
                    view->innerText().length(), view->contentSize().height, view->contentInset().bottom);

    const std::u16string keys = typeset::toUtf16("abcdefghij你好klmnopqrst世界uvwxyz ");
    const int strokes = kTextViewBenchWarmUp + keystrokes;
    for (int stroke = 0; stroke < strokes; ++stroke) {
        if (middleHalf && stroke == kTextViewBenchWarmUp + keystrokes / 2) {
            view->setSelectedTextRange(QVTextRange::rangeWithRange(base::Range{view->innerText().length() / 2, 0}));
            for (int i = 0; i < 30; ++i) {
                clock.advance(kTextViewBenchFrame);
                host->renderFrame();
            }
        }
        // Each keystroke is one character (two bytes or three for Han).
        const std::string key = typeset::toUtf8(std::u16string(1, keys[static_cast<std::size_t>(stroke) % 30]));

        const auto frames = host->compositor() ? host->compositor()->framesRendered() : 0;
        const long faults = textViewBenchThreadFaults();
        const auto start = TextViewBenchClock::now();
        ui::sendTextToFirstResponder(key);
        // The run loop's turn: the text view's pending update runs before the frame.
        clock.advance(kTextViewBenchFrame);
        const auto edited = TextViewBenchClock::now();
        const long editFaults = textViewBenchThreadFaults() - faults;
        host->renderFrame();
        const auto end = TextViewBenchClock::now();
        const long keyFaults = textViewBenchThreadFaults() - faults;
        if ((host->compositor() ? host->compositor()->framesRendered() : 0) == frames) ++figures.missed;
        if (stroke < kTextViewBenchWarmUp) continue;
        const double draw = view->containerView()->lastDrawSeconds() * 1000;
        figures.totals.push_back(textViewBenchMs(end - start));
        figures.edits.push_back(textViewBenchMs(edited - start));
        figures.draws.push_back(std::min(draw, textViewBenchMs(end - edited)));
        figures.rests.push_back(textViewBenchMs(end - edited) - figures.draws.back());
        figures.faults.push_back(keyFaults);
        figures.frameFaults.push_back(keyFaults - editFaults);
        figures.starts.push_back(std::chrono::duration<double>(start.time_since_epoch()).count());
    }
    view->resignFirstResponder();
    return figures;
}

// One line of Latin and Han with no break of paragraph, `units` long.
std::shared_ptr<typeset::AttributedString> textViewBenchLongLine(const std::shared_ptr<const typeset::Font>& font,
                                                                 std::size_t units) {
    const std::u16string piece = typeset::toUtf16("今晚的直播从八点开始 Thanks for all the gifts tonight ");
    std::u16string text;
    text.reserve(units + piece.size());
    while (text.size() < units) text += piece;
    text.resize(units);
    auto document = std::make_shared<typeset::AttributedString>();
    document->append(typeset::toUtf8(text), typeset::TextAttributes{});
    QVTextSetFont(*document, font, base::Range{0, document->length()});
    return document;
}

// Short lines of chat, Latin and Han, each its own paragraph, `units` long in all.
std::shared_ptr<typeset::AttributedString> textViewBenchShortLines(const std::shared_ptr<const typeset::Font>& font,
                                                                   std::size_t units) {
    const std::vector<std::u16string> rows = {
        typeset::toUtf16("小鱼儿：今晚唱哪首？"), typeset::toUtf16("Mike: great show tonight"),
        typeset::toUtf16("阿杰：来了来了"), typeset::toUtf16("luna: 🎉 happy birthday!"),
        typeset::toUtf16("粉丝团团长：大家记得签到领奖励"), typeset::toUtf16("Ken: see you at eight"),
    };
    std::u16string text;
    text.reserve(units + 64);
    for (std::size_t i = 0; text.size() < units; ++i) {
        text += rows[i % rows.size()];
        text += u'\n';
    }
    text.resize(units);
    auto document = std::make_shared<typeset::AttributedString>();
    document->append(typeset::toUtf8(text), typeset::TextAttributes{});
    QVTextSetFont(*document, font, base::Range{0, document->length()});
    return document;
}

} // namespace

int main() {
    base::ScopedVirtualClock clock;
    base::Application::shared().raise(base::AppEvent::DidFinishLaunching);
    auto font = typeset::Font::systemFont(17);
    // QV_BENCH_ONLY_SHORT_LINES=1 runs the 1 MB document alone (for profiling it).
    const bool onlyShortLines = std::getenv("QV_BENCH_ONLY_SHORT_LINES") != nullptr;
    const bool verbose = std::getenv("QV_BENCH_VERBOSE") != nullptr;
    if (!onlyShortLines) {
        auto document = textViewBenchDocument(font);

        // Rounds of 500 keystrokes, each on a fresh view and copy of the document:
        // the figure is the median round's 99th percentile, with the rounds' spread.
        std::vector<double> roundP99s;
        TypingFigures all;
        for (int round = 0; round < kTextViewBenchRounds; ++round) {
            auto copy = std::make_shared<typeset::AttributedString>(*document);
            TypingFigures figures = textViewBenchType(clock, copy, font, kTextViewBenchKeystrokes, TypingPlace::EndThenMiddle,
                                                      round == 0);
            if (figures.totals.empty()) return 1;
            roundP99s.push_back(textViewBenchPercentile(figures.totals, 0.99));
            for (auto list : {&TypingFigures::totals, &TypingFigures::edits, &TypingFigures::draws, &TypingFigures::rests})
                (all.*list).insert((all.*list).end(), (figures.*list).begin(), (figures.*list).end());
            all.missed += figures.missed;
        }
        if (verbose)
            for (std::size_t i = 0; i < all.totals.size(); ++i)
                if (all.totals[i] > 8)
                    std::printf("slow keystroke %zu: %.2f ms (edit %.2f, draw %.2f, rest %.2f)\n", i, all.totals[i],
                                all.edits[i], all.draws[i], all.rests[i]);
        std::sort(roundP99s.begin(), roundP99s.end());
        const double p99 = roundP99s[roundP99s.size() / 2];
        std::printf("keystrokes: %d a round, %d rounds (half at the end, half in the middle), %llu without a new frame\n",
                    kTextViewBenchKeystrokes, kTextViewBenchRounds, static_cast<unsigned long long>(all.missed));
        std::printf("keystroke to frame, all rounds: p50 %.2f ms, p99 %.2f ms, max %.2f ms\n",
                    textViewBenchPercentile(all.totals, 0.5), textViewBenchPercentile(all.totals, 0.99),
                    *std::max_element(all.totals.begin(), all.totals.end()));
        std::printf("p99 of the rounds: median %.2f ms, %.2f-%.2f ms (spread %.0f%%)\n", p99, roundP99s.front(),
                    roundP99s.back(), (roundP99s.back() - roundP99s.front()) / p99 * 100);
        std::printf("split (mean): editing and layout %.2f ms, drawing %.2f ms, compositing %.2f ms\n",
                    textViewBenchMean(all.edits), textViewBenchMean(all.draws), textViewBenchMean(all.rests));
        std::printf("split (p50): editing and layout %.2f ms, drawing %.2f ms, compositing %.2f ms\n",
                    textViewBenchPercentile(all.edits, 0.5), textViewBenchPercentile(all.draws, 0.5),
                    textViewBenchPercentile(all.rests, 0.5));

        // A long input: keystrokes at the end of one 128 KB line.
        auto longLine = textViewBenchLongLine(font, kTextViewBenchLongUnits);
        std::vector<double> longP99s;
        TypingFigures longAll;
        for (int round = 0; round < kTextViewBenchLongRounds; ++round) {
            auto copy = std::make_shared<typeset::AttributedString>(*longLine);
            TypingFigures figures = textViewBenchType(clock, copy, font, kTextViewBenchLongKeystrokes, TypingPlace::End, false);
            if (figures.totals.empty()) return 1;
            longP99s.push_back(textViewBenchPercentile(figures.totals, 0.99));
            for (auto list : {&TypingFigures::totals, &TypingFigures::edits, &TypingFigures::draws, &TypingFigures::rests})
                (longAll.*list).insert((longAll.*list).end(), (figures.*list).begin(), (figures.*list).end());
        }
        std::sort(longP99s.begin(), longP99s.end());
        const double longP99 = longP99s[longP99s.size() / 2];
        std::printf("one %zu-unit line, %d keystrokes at its end a round, %d rounds: p50 %.2f ms, p99 median %.2f ms "
                    "(%.2f-%.2f); split (p50): editing and layout %.2f ms, drawing %.2f ms, compositing %.2f ms\n",
                    kTextViewBenchLongUnits, kTextViewBenchLongKeystrokes, kTextViewBenchLongRounds,
                    textViewBenchPercentile(longAll.totals, 0.5), longP99, longP99s.front(), longP99s.back(),
                    textViewBenchPercentile(longAll.edits, 0.5), textViewBenchPercentile(longAll.draws, 0.5),
                    textViewBenchPercentile(longAll.rests, 0.5));
        std::printf("RATIO keystroke_p99_vs_8ms %.3f\n", p99 / 8.0);
        std::printf("RATIO keystroke_long_p99_vs_16ms %.3f\n", longP99 / 16.0);
    }

    // A long document of short lines: keystrokes in its middle.
    auto shortLines = textViewBenchShortLines(font, kTextViewBenchShortLinesUnits);
    std::vector<double> shortP99s;
    TypingFigures shortAll;
    for (int round = 0; round < kTextViewBenchLongRounds; ++round) {
        auto copy = std::make_shared<typeset::AttributedString>(*shortLines);
        TypingFigures figures =
            textViewBenchType(clock, copy, font, kTextViewBenchLongKeystrokes, TypingPlace::Middle, false);
        if (figures.totals.empty()) return 1;
        shortP99s.push_back(textViewBenchPercentile(figures.totals, 0.99));
        for (auto list : {&TypingFigures::totals, &TypingFigures::edits, &TypingFigures::draws, &TypingFigures::rests})
            (shortAll.*list).insert((shortAll.*list).end(), (figures.*list).begin(), (figures.*list).end());
        shortAll.faults.insert(shortAll.faults.end(), figures.faults.begin(), figures.faults.end());
        shortAll.frameFaults.insert(shortAll.frameFaults.end(), figures.frameFaults.begin(), figures.frameFaults.end());
        shortAll.starts.insert(shortAll.starts.end(), figures.starts.begin(), figures.starts.end());
    }
    if (verbose)
        for (std::size_t i = 0; i < shortAll.totals.size(); ++i)
            std::printf("short lines keystroke %zu: %.2f ms (edit %.2f, draw %.2f, rest %.2f), %ld page faults (%ld in "
                        "the frame), at %.6f s\n",
                        i, shortAll.totals[i], shortAll.edits[i], shortAll.draws[i], shortAll.rests[i], shortAll.faults[i],
                        shortAll.frameFaults[i], shortAll.starts[i]);
    std::vector<double> shortFaults(shortAll.faults.begin(), shortAll.faults.end());
    std::sort(shortP99s.begin(), shortP99s.end());
    const double shortP99 = shortP99s[shortP99s.size() / 2];
    std::printf("short lines, %zu units, %d keystrokes in the middle a round, %d rounds: p50 %.2f ms, p99 median "
                "%.2f ms (%.2f-%.2f, spread %.0f%%); split (p50): editing and layout %.2f ms, drawing %.2f ms, "
                "compositing %.2f ms\n",
                kTextViewBenchShortLinesUnits, kTextViewBenchLongKeystrokes, kTextViewBenchLongRounds,
                textViewBenchPercentile(shortAll.totals, 0.5), shortP99, shortP99s.front(), shortP99s.back(),
                (shortP99s.back() - shortP99s.front()) / shortP99 * 100, textViewBenchPercentile(shortAll.edits, 0.5),
                textViewBenchPercentile(shortAll.draws, 0.5), textViewBenchPercentile(shortAll.rests, 0.5));
    std::printf("short lines, page faults of the main thread a keystroke: p50 %.0f, p99 %.0f, max %.0f\n",
                textViewBenchPercentile(shortFaults, 0.5), textViewBenchPercentile(shortFaults, 0.99),
                *std::max_element(shortFaults.begin(), shortFaults.end()));
    std::printf("RATIO keystroke_mid_1mb_p99_vs_16ms %.3f\n", shortP99 / 16.0);
    return 0;
}

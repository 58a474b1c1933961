// Text: laying out and drawing the seeded corpus (2,000 chat rows, 1,000 feed
// posts cut to three rows, 1,000 stroked danmaku lines) through QVTextLayout,
// beside Pango (pango-cairo) on the same strings, fonts, widths and 2x scale.
// One thread, both warmed up, nothing cached between items.
// Then long texts: one paragraph of 2^20 UTF-16 units (the Chinese of the
// corpus' feed posts run together) and as many units of short lines (of its
// chat rows, one a line),
// each laid out in a 375-point column, against a budget of one second and
// against Pango on the same text, font and width.
#include <algorithm>
#include <cairo.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <pango/pangocairo.h>
#include <string>
#include <string_view>
#include <vector>

#include "TextCorpus.h"
#include "app/Tools/Text/QVTextContainer.h"
#include "app/Tools/Text/QVTextLayout.h"
#include "app/Tools/Text/QVTextLine.h"
#include "platform/base/Number.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ColorObject.h"
#include "platform/gfx/Context.h"
#include "platform/typeset/AttributeNames.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/Framesetter.h"
#include "platform/typeset/ParagraphStyle.h"
#include "platform/typeset/RunDelegate.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace text_corpus;

constexpr double kScale = 2;
constexpr int kRounds = 3;
constexpr double kEmoticonAscent = 17.5, kEmoticonDescent = kEmoticonBox - kEmoticonAscent;
const char* const kFamily = "Noto Sans CJK SC";

double secondsOf(const std::function<void()>& work) {
    auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// ---- ours -------------------------------------------------------------------

std::shared_ptr<typeset::AttributedString> ourChatText(const Item& item) {
    static auto font = typeset::Font::systemFont(kChatFontSize);
    static auto style = [] {
        auto s = typeset::ParagraphStyle::make();
        s->minimumLineHeight = s->maximumLineHeight = kChatFontSize * kChatPitch;
        return s;
    }();
    typeset::TextAttributes attributes(font, gfx::Color::fromWhite(0.2));
    attributes.set(typeset::attr::kParagraphStyle, style);
    auto text = typeset::AttributedString::make(std::u16string_view(item.text), attributes);
    text->setForegroundColor({0, item.nameLength + 1}, gfx::Color::fromRgb(0x3a8ee6));
    for (std::size_t at : item.emoticons)
        text->addAttribute(typeset::attr::kRunDelegate,
                           typeset::RunDelegate::fixed(kEmoticonAscent, kEmoticonDescent, kEmoticonBox), {at, 1});
    return text;
}

std::shared_ptr<QVTextLayout> ourChat(const Item& item) {
    auto container = QVTextContainer::containerWithSize({kChatWidth, 100000});
    return QVTextLayout::layoutWithContainer(container, ourChatText(item));
}

std::shared_ptr<QVTextLayout> ourFeed(const Item& item) {
    static auto font = typeset::Font::systemFont(kFeedFontSize);
    auto text = typeset::AttributedString::make(std::u16string_view(item.text),
                                                typeset::TextAttributes(font, gfx::Color::blackColor()));
    auto container = QVTextContainer::containerWithSize({kFeedWidth, 100000});
    container->setMaximumNumberOfRows(kFeedRows);
    container->setTruncationType(QVTextTruncationTypeEnd);
    return QVTextLayout::layoutWithContainer(container, text);
}

std::shared_ptr<QVTextLayout> ourDanmaku(const Item& item) {
    static auto font = typeset::Font::systemFont(kDanmakuFontSize);
    typeset::TextAttributes attributes(font, gfx::Color::whiteColor());
    attributes.set(typeset::attr::kStrokeWidth, base::Number::make(-100 * kDanmakuStroke / kDanmakuFontSize));
    attributes.set(typeset::attr::kStrokeColor, gfx::ColorObject::make(gfx::Color::blackColor()));
    auto text = typeset::AttributedString::make(std::u16string_view(item.text), attributes);
    auto container = QVTextContainer::containerWithSize({100000, 200});
    container->setMaximumNumberOfRows(1);
    return QVTextLayout::layoutWithContainer(container, text);
}

struct OurLayouts {
    std::vector<std::shared_ptr<QVTextLayout>> chat, feed, danmaku;
};

OurLayouts ourLayout(const Corpus& corpus) {
    OurLayouts out;
    for (const Item& item : corpus.chat) out.chat.push_back(ourChat(item));
    for (const Item& item : corpus.feed) out.feed.push_back(ourFeed(item));
    for (const Item& item : corpus.danmaku) out.danmaku.push_back(ourDanmaku(item));
    return out;
}

// Seconds per kind (chat, feed, danmaku) are added to `split`.
void ourDraw(const OurLayouts& layouts, gfx::Bitmap& bitmap, double* split) {
    int kind = 0;
    for (const auto* list : {&layouts.chat, &layouts.feed, &layouts.danmaku}) {
        auto start = Clock::now();
        for (const auto& layout : *list) {
            bitmap.fill(gfx::Color::clearColor());
            gfx::Context context(bitmap);
            context.scale(kScale, kScale);
            context.setBaseScale(kScale);
            layout->drawInContext(&context, {kFeedWidth, 200}, nullptr);
        }
        split[kind++] += std::chrono::duration<double>(Clock::now() - start).count();
    }
}

// ---- Pango ------------------------------------------------------------------

struct PangoSide {
    PangoContext* context = nullptr;
    PangoFontDescription* chatFont = nullptr;
    PangoFontDescription* feedFont = nullptr;
    PangoFontDescription* danmakuFont = nullptr;

    explicit PangoSide(cairo_t* cr) {
        context = pango_font_map_create_context(pango_cairo_font_map_get_default());
        pango_cairo_update_context(cr, context);
        pango_cairo_context_set_resolution(context, 72);  // sizes in points, as ours
        auto make = [](double size) {
            auto* d = pango_font_description_from_string(kFamily);
            pango_font_description_set_absolute_size(d, size * PANGO_SCALE);
            return d;
        };
        chatFont = make(kChatFontSize);
        feedFont = make(kFeedFontSize);
        danmakuFont = make(kDanmakuFontSize);
    }
    ~PangoSide() {
        pango_font_description_free(chatFont);
        pango_font_description_free(feedFont);
        pango_font_description_free(danmakuFont);
        g_object_unref(context);
    }
};

std::size_t byteOffset(const std::u16string& text, std::size_t index) { return utf8(text.substr(0, index)).size(); }

struct PangoLayouts {
    std::vector<PangoLayout*> chat, feed, danmaku;
    ~PangoLayouts() {
        for (auto* list : {&chat, &feed, &danmaku})
            for (PangoLayout* layout : *list) g_object_unref(layout);
    }
};

void forceLayout(PangoLayout* layout) {
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
}

void pangoLayoutAll(const Corpus& corpus, PangoSide& side, PangoLayouts& out) {
    for (const Item& item : corpus.chat) {
        PangoLayout* layout = pango_layout_new(side.context);
        std::string text = utf8(item.text);
        pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
        pango_layout_set_font_description(layout, side.chatFont);
        pango_layout_set_width(layout, static_cast<int>(kChatWidth * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_line_spacing(layout, static_cast<float>(kChatPitch));
        PangoAttrList* attributes = pango_attr_list_new();
        auto* name = pango_attr_foreground_new(0x3a3a, 0x8e8e, 0xe6e6);
        name->start_index = 0;
        name->end_index = static_cast<guint>(byteOffset(item.text, item.nameLength + 1));
        pango_attr_list_insert(attributes, name);
        for (std::size_t at : item.emoticons) {
            PangoRectangle box{0, static_cast<int>(-kEmoticonAscent * PANGO_SCALE), static_cast<int>(kEmoticonBox * PANGO_SCALE),
                               static_cast<int>(kEmoticonBox * PANGO_SCALE)};
            auto* shape = pango_attr_shape_new(&box, &box);
            shape->start_index = static_cast<guint>(byteOffset(item.text, at));
            shape->end_index = shape->start_index + 3;  // U+FFFC is three bytes
            pango_attr_list_insert(attributes, shape);
        }
        pango_layout_set_attributes(layout, attributes);
        pango_attr_list_unref(attributes);
        forceLayout(layout);
        out.chat.push_back(layout);
    }
    for (const Item& item : corpus.feed) {
        PangoLayout* layout = pango_layout_new(side.context);
        std::string text = utf8(item.text);
        pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
        pango_layout_set_font_description(layout, side.feedFont);
        pango_layout_set_width(layout, static_cast<int>(kFeedWidth * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_height(layout, -kFeedRows);
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
        forceLayout(layout);
        out.feed.push_back(layout);
    }
    for (const Item& item : corpus.danmaku) {
        PangoLayout* layout = pango_layout_new(side.context);
        std::string text = utf8(item.text);
        pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
        pango_layout_set_font_description(layout, side.danmakuFont);
        forceLayout(layout);
        out.danmaku.push_back(layout);
    }
}

void pangoDraw(const PangoLayouts& layouts, cairo_surface_t* surface, double* split) {
    cairo_t* cr = cairo_create(surface);
    auto start = Clock::now();
    auto lap = [&](int kind) {
        auto now = Clock::now();
        split[kind] += std::chrono::duration<double>(now - start).count();
        start = now;
    };
    cairo_scale(cr, kScale, kScale);
    auto clear = [&] {
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr);
        cairo_restore(cr);
    };
    for (PangoLayout* layout : layouts.chat) {
        clear();
        cairo_move_to(cr, 0, 0);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        pango_cairo_show_layout(cr, layout);
    }
    lap(0);
    for (PangoLayout* layout : layouts.feed) {
        clear();
        cairo_move_to(cr, 0, 0);
        cairo_set_source_rgb(cr, 0, 0, 0);
        pango_cairo_show_layout(cr, layout);
    }
    lap(1);
    for (PangoLayout* layout : layouts.danmaku) {
        clear();
        cairo_new_path(cr);
        cairo_move_to(cr, 2, 2);
        pango_cairo_layout_path(cr, layout);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_line_width(cr, kDanmakuStroke);
        cairo_stroke(cr);
    }
    lap(2);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
}

// ---- long texts ---------------------------------------------------------------

constexpr std::size_t kLongUnits = std::size_t{1} << 20;
constexpr double kLongBudgetSeconds = 1;
constexpr int kLongRounds = 3;

// The items' Chinese only (one script, one font: the paragraph shapes as one
// run, the hardest case for cutting lines from it), each followed by `joint`.
std::u16string longText(const std::vector<Item>& items, std::u16string_view joint) {
    std::u16string text;
    text.reserve(kLongUnits + 512);
    for (std::size_t i = 0; text.size() < kLongUnits; ++i) {
        for (char16_t c : items[i % items.size()].text)
            if (c >= 0x3000 && c < 0xD800) text += c;
        text += joint;
    }
    text.resize(kLongUnits);
    return text;
}

double pangoLongLayoutSeconds(PangoSide& side, const std::u16string& units, std::size_t* lines) {
    const std::string text = utf8(units);
    PangoLayout* layout = pango_layout_new(side.context);
    double seconds = secondsOf([&] {
        pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
        pango_layout_set_font_description(layout, side.feedFont);
        pango_layout_set_width(layout, 375 * PANGO_SCALE);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        forceLayout(layout);
    });
    *lines = static_cast<std::size_t>(pango_layout_get_line_count(layout));
    g_object_unref(layout);
    return seconds;
}

// `*laidOut` is how many units the lines hold: a container is at most 2^20
// points tall, so the short lines' text does not fit whole.
double longLayoutSeconds(const std::u16string& units, std::size_t* lines, std::size_t* laidOut) {
    static auto font = typeset::Font::systemFont(kFeedFontSize);
    auto text = typeset::AttributedString::make(std::u16string_view(units),
                                                typeset::TextAttributes(font, gfx::Color::blackColor()));
    auto container = QVTextContainer::containerWithSize({375, QVTextContainer::kMaxSize});
    std::shared_ptr<QVTextLayout> layout;
    double seconds = secondsOf([&] { layout = QVTextLayout::layoutWithContainer(container, text); });
    *lines = layout ? layout->lines().size() : 0;
    *laidOut = layout && !layout->lines().empty() ? layout->lines().back()->range().location +
                                                       layout->lines().back()->range().length
                                                 : 0;
    return seconds;
}

} // namespace

int main() {
    const Corpus corpus = makeCorpus();
    const int width = static_cast<int>(kFeedWidth * kScale), height = static_cast<int>(200 * kScale);
    gfx::Bitmap bitmap(width, height);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* setup = cairo_create(surface);
    cairo_scale(setup, kScale, kScale);
    PangoSide pango(setup);
    cairo_destroy(setup);

    double ourLayoutBest = 1e9, ourDrawBest = 1e9, pangoLayoutBest = 1e9, pangoDrawBest = 1e9;
    std::size_t ourLines = 0, pangoLines = 0;
    double ourSplit[3] = {}, pangoSplit[3] = {};
    for (int round = 0; round <= kRounds; ++round) {  // round 0 warms both up
        OurLayouts ours;
        double layoutTime = secondsOf([&] { ours = ourLayout(corpus); });
        double drawTime = secondsOf([&] { ourDraw(ours, bitmap, ourSplit); });
        PangoLayouts theirs;
        double pangoLayoutTime = secondsOf([&] { pangoLayoutAll(corpus, pango, theirs); });
        double pangoDrawTime = secondsOf([&] { pangoDraw(theirs, surface, pangoSplit); });
        if (round == 0) {
            for (const auto& layout : ours.chat) ourLines += layout->lines().size();
            for (PangoLayout* layout : theirs.chat) pangoLines += static_cast<std::size_t>(pango_layout_get_line_count(layout));
            continue;
        }
        ourLayoutBest = std::min(ourLayoutBest, layoutTime);
        ourDrawBest = std::min(ourDrawBest, drawTime);
        pangoLayoutBest = std::min(pangoLayoutBest, pangoLayoutTime);
        pangoDrawBest = std::min(pangoDrawBest, pangoDrawTime);
    }
    cairo_surface_destroy(surface);
    std::printf("corpus: %zu chat rows (%zu lines ours, %zu Pango), %zu feed posts, %zu danmaku\n", corpus.chat.size(),
                ourLines, pangoLines, corpus.feed.size(), corpus.danmaku.size());
    std::printf("layout: ours %.1f ms, Pango %.1f ms\n", ourLayoutBest * 1e3, pangoLayoutBest * 1e3);
    std::printf("draw:   ours %.1f ms, Pango %.1f ms\n", ourDrawBest * 1e3, pangoDrawBest * 1e3);
    std::printf("draw by kind (all rounds): chat %.0f / %.0f ms, feed %.0f / %.0f ms, danmaku %.0f / %.0f ms\n",
                ourSplit[0] * 1e3, pangoSplit[0] * 1e3, ourSplit[1] * 1e3, pangoSplit[1] * 1e3, ourSplit[2] * 1e3,
                pangoSplit[2] * 1e3);
    std::printf("RATIO layout_vs_pango %.3f\n", ourLayoutBest / pangoLayoutBest);
    std::printf("RATIO draw_vs_pango %.3f\n", ourDrawBest / pangoDrawBest);

    // Long texts: ours in rounds (the median), Pango once each on the units
    // ours laid out: its layout of many short lines grows with the square of
    // their number and takes a minute, and a paragraph whose width passes its
    // 32-bit units is left mostly unbroken (its line count is printed beside ours).
    const std::u16string oneParagraph = longText(corpus.feed, u""), shortLinesText = longText(corpus.chat, u"\n");
    std::vector<double> one, many;
    std::size_t oneLines = 0, shortLines = 0, pangoOneLines = 0, pangoShortLines = 0, oneUnits = 0, shortUnits = 0;
    for (int round = 0; round < kLongRounds; ++round) {
        one.push_back(longLayoutSeconds(oneParagraph, &oneLines, &oneUnits));
        many.push_back(longLayoutSeconds(shortLinesText, &shortLines, &shortUnits));
    }
    const std::vector<double> pangoOne{pangoLongLayoutSeconds(pango, oneParagraph.substr(0, oneUnits), &pangoOneLines)};
    const std::vector<double> pangoMany{
        pangoLongLayoutSeconds(pango, shortLinesText.substr(0, shortUnits), &pangoShortLines)};
    std::printf("long texts laid out: one paragraph %zu units, short lines %zu units (2^20 points tall at most)\n",
                oneUnits, shortUnits);
    auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    auto spread = [&](const std::vector<double>& values) {
        return (*std::max_element(values.begin(), values.end()) - *std::min_element(values.begin(), values.end())) /
               median(values) * 100;
    };
    std::printf("long texts (%zu units, medians of %d): one paragraph ours %.1f ms (%zu lines, spread %.0f%%), "
                "Pango %.1f ms (%zu lines, spread %.0f%%)\n",
                kLongUnits, kLongRounds, median(one) * 1e3, oneLines, spread(one), median(pangoOne) * 1e3,
                pangoOneLines, spread(pangoOne));
    std::printf("long texts: short lines ours %.1f ms (%zu lines, spread %.0f%%), Pango %.1f ms (%zu lines, "
                "spread %.0f%%)\n",
                median(many) * 1e3, shortLines, spread(many), median(pangoMany) * 1e3, pangoShortLines,
                spread(pangoMany));
    // The first round is the process's first 1 MB layout (nothing of the long
    // texts cached or allocated yet): what a user opening one meets.
    std::printf("long texts, first round: one paragraph ours %.1f ms, short lines ours %.1f ms\n", one.front() * 1e3,
                many.front() * 1e3);
    std::printf("RATIO text_1mb_first_layout_vs_1s %.3f\n", one.front() / kLongBudgetSeconds);
    std::printf("RATIO text_1mb_line_vs_1s %.3f\n", median(one) / kLongBudgetSeconds);
    std::printf("RATIO text_1mb_short_lines_vs_1s %.3f\n", median(many) / kLongBudgetSeconds);
    std::printf("RATIO layout_1mb_line_vs_pango %.3f\n", median(one) / median(pangoOne));
    std::printf("RATIO layout_1mb_lines_vs_pango %.3f\n", median(many) / median(pangoMany));
    std::fflush(stdout);
    // Pango's font map still holds fontconfig objects that the font matcher's
    // exit-time clean-up would trip over: leave without exit handlers.
    std::_Exit(0);
}

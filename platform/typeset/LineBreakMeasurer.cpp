#include "platform/typeset/LineBreakMeasurer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>

#include "platform/base/String.h"
#include "platform/base/Utf8.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/TextLine.h"

namespace typeset {
namespace {

constexpr double kDefaultFontSize = 17;
constexpr std::string_view kEllipsis = "\u2026";
// Widths are sums of shaped advances; forgive rounding when comparing them.
constexpr double kSlack = 1e-6;
constexpr double kNoLimit = std::numeric_limits<double>::infinity();

double limitOf(double value) { return std::isfinite(value) && value > 0 ? value : kNoLimit; }

struct BreakIteratorCloser {
    void operator()(UBreakIterator* iterator) const { ubrk_close(iterator); }
};
using BreakIteratorPtr = std::unique_ptr<UBreakIterator, BreakIteratorCloser>;

// Opening an iterator loads its rules; each thread keeps one of each kind.
UBreakIterator* threadIterator(UBreakIteratorType type) {
    thread_local BreakIteratorPtr line;
    thread_local BreakIteratorPtr character;
    BreakIteratorPtr& slot = type == UBRK_LINE ? line : character;
    if (!slot) {
        UErrorCode status = U_ZERO_ERROR;
        // Chinese rules: no line starts with closing punctuation such as "，" or "。".
        UBreakIterator* opened = ubrk_open(type, "zh", nullptr, 0, &status);
        if (U_SUCCESS(status)) slot.reset(opened);
        else if (opened) ubrk_close(opened);
    }
    return slot.get();
}

struct UTextCloser {
    void operator()(UText* text) const { utext_close(text); }
};

struct BreakOpportunity {
    std::size_t position;
    bool hard;  // after a line break character: the line must end here
};

bool isLineBreakCharacter(char32_t c) { return c == '\n' || c == '\r' || c == 0x0B || c == 0x0C || c == 0x85 || c == 0x2028 || c == 0x2029; }

// Break positions of `text` by an ICU iterator; every code point boundary when
// ICU cannot give one, so layout still works.
std::vector<BreakOpportunity> findBreaks(const std::string& text, UBreakIteratorType type) {
    std::vector<BreakOpportunity> breaks;
    UBreakIterator* iterator = threadIterator(type);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UText, UTextCloser> utext(
        utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status));
    if (iterator && U_SUCCESS(status)) ubrk_setUText(iterator, utext.get(), &status);
    if (iterator && U_SUCCESS(status)) {
        for (int32_t at = ubrk_next(iterator); at != UBRK_DONE; at = ubrk_next(iterator)) {
            bool hard = false;
            if (type == UBRK_LINE) {
                int32_t ruleStatus = ubrk_getRuleStatus(iterator);
                hard = ruleStatus >= UBRK_LINE_HARD && ruleStatus < UBRK_LINE_HARD_LIMIT;
            }
            breaks.push_back({static_cast<std::size_t>(at), hard});
        }
        // The iterator keeps a pointer to the text; leave it pointing at nothing.
        UErrorCode resetStatus = U_ZERO_ERROR;
        ubrk_setText(iterator, nullptr, 0, &resetStatus);
        return breaks;
    }
    std::size_t at = 0;
    while (at < text.size()) {
        char32_t c = base::utf8::decode(text, at);
        breaks.push_back({at, isLineBreakCharacter(c)});
    }
    return breaks;
}

// Lays one text out in lines; lives for one layout() call.
class LineBuilder {
public:
    LineBuilder(std::string text, std::shared_ptr<const Font> font, gfx::Size maxSize, LineBreakMode mode,
                int numberOfLines)
        : text_(std::move(text)),
          font_(std::move(font)),
          maxWidth_(limitOf(maxSize.width)),
          maxHeight_(limitOf(maxSize.height)),
          mode_(mode),
          lineLimit_(numberOfLines > 0 ? static_cast<std::size_t>(numberOfLines) : 0),
          shaped_(text_, font_) {
        measureAdvances();
        auto lineBreaks = findBreaks(text_, UBRK_LINE);
        for (const auto& opportunity : findBreaks(text_, UBRK_CHARACTER)) graphemes_.push_back(opportunity.position);
        for (const auto& opportunity : lineBreaks)
            if (opportunity.hard) hardBreaks_.push_back(opportunity.position);
        if (mode_ == LineBreakMode::CharWrap) {
            for (std::size_t position : graphemes_) wrapPoints_.push_back({position, isHardBreak(position)});
        } else {
            wrapPoints_ = std::move(lineBreaks);
        }
        TextLine ellipsis(kEllipsis, font_);
        ellipsisWidth_ = ellipsis.width();
    }

    TextLayout build() {
        TextLayout layout;
        const bool wraps = mode_ == LineBreakMode::WordWrap || mode_ == LineBreakMode::CharWrap;
        double height = 0;
        std::size_t position = 0;
        while (position < text_.size()) {
            const bool lastAllowed = lineLimit_ > 0 && layout.lines.size() + 1 == lineLimit_;
            const std::size_t end = findLineEnd(position);
            MeasuredLine line = lastAllowed && end < text_.size() && !wraps ? finishedLine(position)
                                                                             : plainLine(position, end);
            if (!layout.lines.empty() && height + line.height > maxHeight_ + kSlack) {
                // The line does not fit below the others: the one above is the last shown.
                layout.truncated = true;
                if (!wraps) {
                    std::size_t start = layout.lines.back().start;
                    height -= layout.lines.back().height;
                    layout.lines.back() = finishedLine(start);
                    height += layout.lines.back().height;
                }
                break;
            }
            height += line.height;
            layout.truncated = layout.truncated || line.truncated;
            layout.lines.push_back(std::move(line));
            position = layout.lines.back().end;
            if (lastAllowed) {
                layout.truncated = layout.truncated || position < text_.size();
                break;
            }
        }
        double width = 0;
        for (const auto& line : layout.lines) width = std::max(width, line.width);
        layout.size = {width, height};
        return layout;
    }

    // The line that starts at `start` when no height or line limit applies.
    MeasuredLine lineFrom(std::size_t start) const { return plainLine(start, findLineEnd(start)); }

    // The first place after `position` a line may end (the text's end when none):
    // a line ending at `position` hangs on the text up to there.
    std::size_t wrapAfter(std::size_t position) const {
        auto point = std::upper_bound(wrapPoints_.begin(), wrapPoints_.end(), position,
                                      [](std::size_t value, const BreakOpportunity& b) { return value < b.position; });
        return point != wrapPoints_.end() ? point->position : text_.size();
    }

private:
    // Each glyph's advance goes to the character it starts; prefix sums then give
    // the width of any run of whole characters.
    void measureAdvances() {
        std::vector<double> advances(text_.size() + 1, 0);
        for (const GlyphRun& run : shaped_.runs())
            for (const Glyph& glyph : run.glyphs)
                if (glyph.cluster < advances.size()) advances[glyph.cluster] += glyph.advance;
        prefix_.assign(text_.size() + 1, 0);
        for (std::size_t i = 0; i < text_.size(); ++i) prefix_[i + 1] = prefix_[i] + advances[i];
    }

    double width(std::size_t from, std::size_t to) const { return prefix_[to] - prefix_[from]; }
    bool fits(double w) const { return w <= maxWidth_ + kSlack; }

    bool isHardBreak(std::size_t position) const {
        return std::binary_search(hardBreaks_.begin(), hardBreaks_.end(), position);
    }

    // `end` moved back over white space and line breaks, not before `start`.
    std::size_t contentEnd(std::size_t start, std::size_t end) const {
        while (end > start) {
            std::size_t previous = end - 1;
            while (previous > start && (static_cast<unsigned char>(text_[previous]) & 0xC0) == 0x80) --previous;
            std::size_t at = previous;
            char32_t c = base::utf8::decode(text_, at);
            if (!u_isUWhiteSpace(static_cast<UChar32>(c)) && !isLineBreakCharacter(c)) break;
            end = previous;
        }
        return end;
    }

    // Where a line starting at `start` ends: the furthest wrap point whose
    // content fits, the first line break, or, when not even one word fits,
    // the furthest character that does (at least one).
    std::size_t findLineEnd(std::size_t start) const {
        auto point = std::upper_bound(wrapPoints_.begin(), wrapPoints_.end(), start,
                                      [](std::size_t value, const BreakOpportunity& b) { return value < b.position; });
        std::size_t fitting = start;
        for (; point != wrapPoints_.end(); ++point) {
            if (!fits(width(start, contentEnd(start, point->position)))) break;
            fitting = point->position;
            if (point->hard) return fitting;
        }
        if (fitting > start) return fitting;
        std::size_t limit = point != wrapPoints_.end() ? point->position : text_.size();
        return longestFittingPrefix(start, limit, maxWidth_, /*atLeastOne=*/true);
    }

    // The furthest grapheme boundary in (start, limit] whose text from `start`
    // fits `available`; `start` when none does, unless at least one is wanted.
    std::size_t longestFittingPrefix(std::size_t start, std::size_t limit, double available, bool atLeastOne) const {
        std::size_t best = start;
        auto g = std::upper_bound(graphemes_.begin(), graphemes_.end(), start);
        for (; g != graphemes_.end() && *g <= limit; ++g) {
            if (width(start, contentEnd(start, *g)) > available + kSlack) break;
            best = *g;
        }
        if (best == start && atLeastOne && g != graphemes_.end() && *g <= limit) best = *g;
        return best;
    }

    // The nearest grapheme boundary in [from, end] from which the rest up to
    // `end` fits `available`.
    std::size_t shortestFittingSuffix(std::size_t from, std::size_t end, double available) const {
        auto g = std::lower_bound(graphemes_.begin(), graphemes_.end(), from);
        for (; g != graphemes_.end() && *g < end; ++g)
            if (width(*g, end) <= available + kSlack) return *g;
        return end;
    }

    void setMetrics(MeasuredLine& line, std::size_t from, std::size_t to) const {
        line.ascent = font_->ascent();
        line.descent = font_->descent();
        for (const GlyphRun& run : shaped_.runs()) {
            if (run.textStart >= to || run.textEnd <= from) continue;
            line.ascent = std::max(line.ascent, run.font->ascent());
            line.descent = std::max(line.descent, run.font->descent());
        }
        line.height = line.ascent + line.descent + font_->leading();
    }

    MeasuredLine plainLine(std::size_t start, std::size_t end) const {
        MeasuredLine line;
        line.start = start;
        line.end = end;
        std::size_t shown = contentEnd(start, end);
        line.text = text_.substr(start, shown - start);
        line.width = width(start, shown);
        setMetrics(line, start, shown);
        return line;
    }

    // The last line shown when text remains below it: the rest of its paragraph,
    // clipped or truncated as the mode says.
    MeasuredLine finishedLine(std::size_t start) const {
        auto hard = std::upper_bound(hardBreaks_.begin(), hardBreaks_.end(), start);
        const std::size_t paragraphEnd = hard != hardBreaks_.end() ? *hard : text_.size();
        const bool moreFollows = paragraphEnd < text_.size();
        const std::size_t shown = contentEnd(start, paragraphEnd);
        const bool paragraphFits = fits(width(start, shown));

        MeasuredLine line = plainLine(start, paragraphEnd);
        line.truncated = moreFollows || !paragraphFits;
        if (mode_ == LineBreakMode::Clip) {
            line.width = std::min(line.width, maxWidth_);
            return line;
        }
        if (!line.truncated) return line;

        const double available = std::max(0.0, maxWidth_ - ellipsisWidth_);
        std::string ellipsis(kEllipsis);
        // A paragraph that fits but has more below it can only say so at its end.
        if (mode_ == LineBreakMode::TruncateTail || paragraphFits) {
            std::size_t kept = contentEnd(start, longestFittingPrefix(start, shown, available, false));
            line.text = text_.substr(start, kept - start) + ellipsis;
            line.width = width(start, kept) + ellipsisWidth_;
        } else if (mode_ == LineBreakMode::TruncateHead) {
            std::size_t from = shortestFittingSuffix(start, shown, available);
            line.text = ellipsis + text_.substr(from, shown - from);
            line.width = ellipsisWidth_ + width(from, shown);
        } else {
            std::size_t kept = contentEnd(start, longestFittingPrefix(start, shown, available / 2, false));
            double head = width(start, kept);
            std::size_t from = shortestFittingSuffix(std::max(kept, start), shown, available - head);
            line.text = text_.substr(start, kept - start) + ellipsis + text_.substr(from, shown - from);
            line.width = head + ellipsisWidth_ + width(from, shown);
        }
        return line;
    }

    std::string text_;
    std::shared_ptr<const Font> font_;
    double maxWidth_;
    double maxHeight_;
    LineBreakMode mode_;
    std::size_t lineLimit_;
    TextLine shaped_;
    std::vector<double> prefix_;
    std::vector<std::size_t> graphemes_;
    std::vector<std::size_t> hardBreaks_;
    std::vector<BreakOpportunity> wrapPoints_;
    double ellipsisWidth_ = 0;
};

// Breaking and shaping look only a few characters around a place: text this
// far before a line start is context enough to break and shape from there,
// and a break decision looks at most this far past the place it ends at.
constexpr std::size_t kRelayoutContext = 64;
constexpr std::size_t kRelayoutLookahead = 32;
// Text broken again after an edit at first: more is taken as lines run past it.
constexpr std::size_t kRelayoutWindow = 1024;

// The layout after an edit from line `restart` of the layout before it on, or
// nothing when the line before `restart` may hang on the edit.
std::optional<TextLayout> relayoutFrom(const TextLayout& before, std::string_view text, std::size_t restart,
                                       std::size_t head, std::size_t editEnd, std::ptrdiff_t delta,
                                       const std::shared_ptr<const Font>& font, double width, LineBreakMode mode) {
    const auto& old = before.lines;
    TextLayout laid;
    laid.lines.assign(old.begin(), old.begin() + static_cast<std::ptrdiff_t>(restart));
    std::size_t position = old[restart].start;
    if (position >= text.size()) return std::nullopt;
    std::size_t windowEnd = std::min(text.size(), std::max(editEnd, position) + kRelayoutWindow);
    bool checked = false;
    bool moved = false;
    while (position < text.size() && !moved) {
        // The window starts at a line start far enough before `position`.
        std::size_t k = laid.lines.size();
        while (k > 0 && position - laid.lines[k - 1].start < kRelayoutContext) --k;
        const std::size_t from = k > 0 ? laid.lines[k - 1].start : 0;
        const bool cut = windowEnd < text.size();
        const std::size_t span = windowEnd - from;
        LineBuilder builder(std::string(text.substr(from, span)), font, {width, kNoLimit}, mode, 0);
        auto known = [&](std::size_t reach) { return !cut || reach + kRelayoutLookahead <= span; };
        if (!checked) {
            // The kept line before the restart hangs on the text up to its next wrap point.
            const std::size_t reach = builder.wrapAfter(position - from);
            if (!known(reach) || from + reach + kRelayoutLookahead > head) return std::nullopt;
            checked = true;
        }
        while (position < windowEnd) {
            MeasuredLine line = builder.lineFrom(position - from);
            if (!known(builder.wrapAfter(line.end))) break;
            line.start += from;
            line.end += from;
            position = line.end;
            laid.lines.push_back(std::move(line));
            // A break where one was before, far enough past the edit: the rest is as it was, moved.
            if (position >= editEnd + kRelayoutContext && position < text.size()) {
                const auto oldStart = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(position) - delta);
                auto same = std::lower_bound(old.begin(), old.end(), oldStart,
                                             [](const MeasuredLine& l, std::size_t at) { return l.start < at; });
                if (same != old.end() && same->start == oldStart) {
                    for (; same != old.end(); ++same) {
                        MeasuredLine line = *same;
                        line.start = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(line.start) + delta);
                        line.end = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(line.end) + delta);
                        laid.lines.push_back(std::move(line));
                    }
                    moved = true;
                    break;
                }
            }
        }
        windowEnd = std::min(text.size(), windowEnd + std::max(kRelayoutWindow, 2 * span));
    }
    double widest = 0, height = 0;
    for (const auto& line : laid.lines) {
        widest = std::max(widest, line.width);
        height += line.height;
    }
    laid.size = {widest, height};
    return laid;
}

} // namespace

TextLayout LineBreakMeasurer::relayout(const TextLayout& before, std::string_view beforeText, std::string_view text,
                                       std::shared_ptr<const Font> font, gfx::Size maxSize, LineBreakMode mode,
                                       int numberOfLines) const {
    if (!font) font = Font::systemFont(kDefaultFontSize);
    const bool keeps = font && !text.empty() && !before.lines.empty() && !before.truncated && numberOfLines <= 0 &&
                       limitOf(maxSize.height) == kNoLimit &&
                       (mode == LineBreakMode::WordWrap || mode == LineBreakMode::CharWrap) &&
                       before.lines.back().end == beforeText.size() && base::isValidUtf8(text) &&
                       base::isValidUtf8(beforeText);
    if (!keeps) return layout(text, std::move(font), maxSize, mode, numberOfLines);
    const std::size_t shorter = std::min(text.size(), beforeText.size());
    const auto head = static_cast<std::size_t>(
        std::mismatch(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(shorter), beforeText.begin()).first -
        text.begin());
    std::size_t tail = 0;
    while (tail < shorter - head && text[text.size() - 1 - tail] == beforeText[beforeText.size() - 1 - tail]) ++tail;
    const auto delta = static_cast<std::ptrdiff_t>(text.size()) - static_cast<std::ptrdiff_t>(beforeText.size());
    // Breaking resumes at the line before the one the edit touches (the edit may pull a word up to it).
    const auto& old = before.lines;
    std::size_t touched = 0;
    while (touched + 1 < old.size() && old[touched].end <= head) ++touched;
    // A few lines back at most: further back the edit reaches only past words wider than a line.
    constexpr std::size_t kTries = 4;
    std::size_t restart = touched > 0 ? touched - 1 : 0;
    for (std::size_t tries = 0; restart > 0 && tries < kTries; --restart, ++tries)
        if (auto laid = relayoutFrom(before, text, restart, head, text.size() - tail, delta, font, maxSize.width, mode))
            return std::move(*laid);
    return layout(text, std::move(font), maxSize, mode, numberOfLines);
}

TextLayout LineBreakMeasurer::layout(std::string_view text, std::shared_ptr<const Font> font, gfx::Size maxSize,
                                     LineBreakMode mode, int numberOfLines) const {
    if (text.empty()) return {};
    if (!font) font = Font::systemFont(kDefaultFontSize);
    if (!font) return {};  // no fonts installed
    std::string clean = base::isValidUtf8(text) ? std::string(text) : base::sanitizeUtf8(text);
    return LineBuilder(std::move(clean), std::move(font), maxSize, mode, numberOfLines).build();
}

} // namespace typeset

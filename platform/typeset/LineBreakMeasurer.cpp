#include "platform/typeset/LineBreakMeasurer.h"

#include <algorithm>
#include <cmath>
#include <limits>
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

} // namespace

TextLayout LineBreakMeasurer::layout(std::string_view text, std::shared_ptr<const Font> font, gfx::Size maxSize,
                                     LineBreakMode mode, int numberOfLines) const {
    if (text.empty()) return {};
    if (!font) font = Font::systemFont(kDefaultFontSize);
    if (!font) return {};  // no fonts installed
    std::string clean = base::isValidUtf8(text) ? std::string(text) : base::sanitizeUtf8(text);
    return LineBuilder(std::move(clean), std::move(font), maxSize, mode, numberOfLines).build();
}

} // namespace typeset

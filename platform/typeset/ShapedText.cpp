#include "platform/typeset/ShapedText.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <hb.h>
#include <limits>
#include <optional>
#include <unordered_map>
#include <unicode/ubidi.h>
#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf16.h>

#include "platform/base/Array.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/typeset/AttributeNames.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/RunDelegate.h"

namespace typeset {

static_assert(sizeof(ShapedText::Glyph) == 32);

namespace {

constexpr std::uint8_t kShapedBreakBefore = 1;
constexpr std::uint8_t kShapedGraphemeStart = 2;
constexpr double kShapedDefaultFontSize = 12;

bool isShapedSeparator(char16_t c) { return c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029; }

bool shapedHasProperty(char32_t c, UProperty property) { return u_hasBinaryProperty(static_cast<UChar32>(c), property); }

// Characters that stay in the font of the character before them.
bool shapedAttachesToPrevious(char32_t c) {
    if (c == 0x200D || (c >= 0xE0020 && c <= 0xE007F)) return true;
    if (shapedHasProperty(c, UCHAR_VARIATION_SELECTOR) || shapedHasProperty(c, UCHAR_EMOJI_MODIFIER)) return true;
    auto type = u_charType(static_cast<UChar32>(c));
    return type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || type == U_COMBINING_SPACING_MARK;
}

UScriptCode shapedScriptOf(char32_t c) {
    UErrorCode status = U_ZERO_ERROR;
    auto script = uscript_getScript(static_cast<UChar32>(c), &status);
    return U_SUCCESS(status) ? script : USCRIPT_COMMON;
}

const std::shared_ptr<const Font>& shapedDefaultFont() {
    static const std::shared_ptr<const Font> font = Font::systemFont(kShapedDefaultFontSize);
    return font;
}

char32_t shapedCodePointAt(const std::u16string& text, std::size_t i, std::size_t* length) {
    char16_t c = text[i];
    if (U16_IS_LEAD(c) && i + 1 < text.size() && U16_IS_TRAIL(text[i + 1])) {
        *length = 2;
        return U16_GET_SUPPLEMENTARY(c, text[i + 1]);
    }
    *length = 1;
    return c;
}

// Break iterators are costly to open: one pair per thread, pointed at each text in turn.
struct ShapedBreakers {
    std::string locale;
    UBreakIterator* lines = nullptr;
    UBreakIterator* graphemes = nullptr;
    ShapedBreakers() = default;
    ShapedBreakers(const ShapedBreakers&) = delete;
    ShapedBreakers& operator=(const ShapedBreakers&) = delete;
    ~ShapedBreakers() { close(); }
    void close() {
        if (lines) ubrk_close(lines);
        if (graphemes) ubrk_close(graphemes);
        lines = graphemes = nullptr;
    }
};

ShapedBreakers& shapedBreakers(const std::string& locale) {
    thread_local ShapedBreakers breakers;
    if (!breakers.graphemes || breakers.locale != locale) {
        breakers.close();
        breakers.locale = locale;
        UErrorCode status = U_ZERO_ERROR;
        breakers.lines = ubrk_open(UBRK_LINE, locale.c_str(), nullptr, 0, &status);
        if (U_FAILURE(status)) breakers.lines = nullptr;
        status = U_ZERO_ERROR;
        breakers.graphemes = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
        if (U_FAILURE(status)) breakers.graphemes = nullptr;
    }
    return breakers;
}

// Where a tab that starts at `x` reaches: the paragraph's next tab stop, else
// the next multiple of its default interval. A hair of slack keeps the sums
// of breaking and of setting a line, added in different orders, on one side.
double shapedTabStop(const ResolvedParagraph& style, double x) {
    double interval = style.defaultTabInterval > 0 ? style.defaultTabInterval : ParagraphStyle::kDefaultTabInterval;
    if (style.tabStops)
        for (const TextTab& tab : *style.tabStops)
            if (tab.location > x + 0.01) return tab.location;
    return std::floor((x + 1e-6) / interval + 1) * interval;
}

// Closing punctuation ("，", "。", "」", "！" and their kin) never starts a line.
bool shapedClosesLine(const std::u16string& units, std::size_t index) {
    std::size_t length = 1;
    char32_t c = shapedCodePointAt(units, index, &length);
    switch (u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_LINE_BREAK)) {
    case U_LB_CLOSE_PUNCTUATION:
    case U_LB_CLOSE_PARENTHESIS:
    case U_LB_EXCLAMATION:
    case U_LB_INFIX_NUMERIC:
    case U_LB_NONSTARTER:
        return true;
    case U_LB_QUOTATION:
        return u_charType(static_cast<UChar32>(c)) == U_FINAL_PUNCTUATION;
    default:
        return false;
    }
}

// The glyphs of `item` whose clusters lie in [from, to): one stretch, since an
// item's clusters run monotonically (downwards when it is set right to left).
// Found by halving, so cutting lines never walks the whole item.
std::pair<std::vector<ShapedText::Glyph>::const_iterator, std::vector<ShapedText::Glyph>::const_iterator>
glyphSpan(const ShapedText::Item& item, std::size_t from, std::size_t to) {
    const auto& glyphs = item.glyphs;
    using Glyph = ShapedText::Glyph;
    if (item.level & 1) {
        auto first = std::partition_point(glyphs.begin(), glyphs.end(), [to](const Glyph& g) { return g.cluster >= to; });
        auto last = std::partition_point(first, glyphs.end(), [from](const Glyph& g) { return g.cluster >= from; });
        return {first, last};
    }
    auto first = std::partition_point(glyphs.begin(), glyphs.end(), [from](const Glyph& g) { return g.cluster < from; });
    auto last = std::partition_point(first, glyphs.end(), [to](const Glyph& g) { return g.cluster < to; });
    return {first, last};
}

// How much two texts share at their start and at their end, in characters and
// attributes alike (the two never overlap).
struct ShapedCommonEnds {
    std::size_t head = 0, tail = 0;

    static ShapedCommonEnds between(const AttributedString& a, const AttributedString& b) {
        ShapedCommonEnds common;
        const std::u16string& x = a.utf16();
        const std::u16string& y = b.utf16();
        const std::size_t shorter = std::min(x.size(), y.size());
        common.head = static_cast<std::size_t>(std::mismatch(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(shorter),
                                                             y.begin()).first - x.begin());
        const auto& runsA = a.runs();
        const auto& runsB = b.runs();
        // Runs are longest ranges, so the attributes differ from where two runs do.
        for (std::size_t k = 0; k < std::min(runsA.size(), runsB.size()); ++k) {
            const AttributeRun& ra = runsA[k];
            const AttributeRun& rb = runsB[k];
            if (ra.range.location >= common.head) break;
            if (!(ra.attributes == rb.attributes)) {
                common.head = ra.range.location;
                break;
            }
            if (ra.range.length != rb.range.length) {
                common.head = std::min(common.head, std::min(ra.range.end(), rb.range.end()));
                break;
            }
        }
        const std::size_t room = shorter - common.head;
        while (common.tail < room && x[x.size() - 1 - common.tail] == y[y.size() - 1 - common.tail]) ++common.tail;
        for (std::size_t k = 1; k <= std::min(runsA.size(), runsB.size()); ++k) {
            const AttributeRun& ra = runsA[runsA.size() - k];
            const AttributeRun& rb = runsB[runsB.size() - k];
            std::size_t fromEndA = x.size() - ra.range.end();
            if (fromEndA >= common.tail) break;
            if (!(ra.attributes == rb.attributes)) {
                common.tail = fromEndA;
                break;
            }
            if (ra.range.length != rb.range.length) {
                common.tail = std::min(common.tail, fromEndA + std::min(ra.range.length, rb.range.length));
                break;
            }
        }
        return common;
    }
};

// A restart of shaping keeps this far before an edit: the shaper reads five
// characters of context either side, and itemizing looks one character ahead.
constexpr std::size_t kShapedRestartMargin = 12;
// Context handed to the shaper around what it shapes (five code points at most).
constexpr std::size_t kShapedContext = 16;
// A long item is shaped in pieces of about this many units.
constexpr std::size_t kShapedPiece = 4096;
// Breaks are found again from this far before an edit: a break decision looks
// only a few characters ahead, past runs of marks, digits and the like.
constexpr std::size_t kShapedBreakMargin = 32;
// Stores of paragraph shapings a text holds before those of edits are merged.
constexpr std::size_t kShapedStores = 16;

std::atomic<std::uint64_t> shapedIdentities{0};

// The characters a break decision before them can look across to the right.
bool shapedBreakLooksAcross(char32_t c) {
    switch (u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_LINE_BREAK)) {
    case U_LB_COMBINING_MARK:
    case U_LB_ZWJ:
    case U_LB_COMPLEX_CONTEXT:
    case U_LB_NUMERIC:
    case U_LB_INFIX_NUMERIC:
    case U_LB_BREAK_SYMBOLS:
    case U_LB_REGIONAL_INDICATOR:
    case U_LB_E_MODIFIER:
        return true;
    default:
        return shapedHasProperty(c, UCHAR_GRAPHEME_EXTEND);
    }
}

// The script HarfBuzz would guess for [from, to): that of the first character with one.
hb_script_t shapedGuessScript(const std::u16string& units, std::size_t from, std::size_t to) {
    hb_unicode_funcs_t* funcs = hb_unicode_funcs_get_default();
    for (std::size_t i = from; i < to;) {
        std::size_t length = 1;
        char32_t c = shapedCodePointAt(units, i, &length);
        hb_script_t script = hb_unicode_script(funcs, c);
        if (script != HB_SCRIPT_COMMON && script != HB_SCRIPT_INHERITED && script != HB_SCRIPT_UNKNOWN) return script;
        i += length;
    }
    return HB_SCRIPT_INVALID;
}

// One shaping buffer per thread, emptied for each item.
struct ShapedBuffer {
    hb_buffer_t* buffer = hb_buffer_create();
    std::u16string window;
    ShapedBuffer() = default;
    ShapedBuffer(const ShapedBuffer&) = delete;
    ShapedBuffer& operator=(const ShapedBuffer&) = delete;
    ~ShapedBuffer() { hb_buffer_destroy(buffer); }
};

ShapedBuffer& shapedBuffer() {
    thread_local ShapedBuffer buffer;
    hb_buffer_clear_contents(buffer.buffer);
    return buffer;
}

} // namespace

struct ShapedText::ItemSeed {
    const Item* old;          // the item of the previous shaping itemizing goes on with
    std::size_t oldStart;     // where that item starts in this text
    std::size_t resume;       // first unit still to itemize
    std::size_t split;        // its glyphs before this are kept if shaping can restart there
    UScriptCode script;       // script of the item so far
    std::size_t shapedFrom;   // set: where shaping of the item started
};

ShapedText::ShapedText(std::shared_ptr<const AttributedString> text, const ShapedText* previous)
    : text_(std::move(text)), identity_(++shapedIdentities) {
    const std::u16string& units = text_->utf16();
    ShapedCommonEnds common;
    if (previous) {
        common = ShapedCommonEnds::between(previous->text(), *text_);
        previousIdentity_ = previous->identity_;
        unchangedEnd_ = common.head;
    }
    unchangedTailStart_ = units.size() - common.tail;
    previousLength_ = previous ? previous->text().length() : units.size();
    if (previous) {
        paragraphs_.reserve(previous->paragraphs_.size() + 1);
        stores_ = previous->stores_;
    }
    // Paragraphs well before the edit and after it are the previous text's,
    // found by walking its paragraphs alongside rather than by reading the text.
    const std::size_t moveBy = units.size() - previousLength_;
    std::size_t cursor = 0;
    std::size_t start = 0;
    while (start < units.size()) {
        if (previous && (start < common.head || start >= unchangedTailStart_)) {
            const std::size_t old = start < common.head ? start : start - moveBy;
            const auto& sources = previous->paragraphs_;
            if (cursor >= sources.size() || sources[cursor].range.location != old)
                cursor = static_cast<std::size_t>(&previous->paragraphAt(old) - sources.data());
            const Paragraph& source = sources[cursor];
            // Before the edit, only a paragraph whose separator the edit cannot extend (a CR before a LF).
            if (source.range.location == old && (start >= unchangedTailStart_ || source.range.end() < common.head)) {
                Paragraph paragraph{{start, source.range.length}, source.contentEnd - old + start, nullptr, nullptr};
                takeParagraph(paragraph, source);
                paragraphs_.push_back(std::move(paragraph));
                start += source.range.length;
                ++cursor;
                continue;
            }
        }
        std::size_t end = start;
        while (end < units.size() && !isShapedSeparator(units[end])) ++end;
        std::size_t contentEnd = end;
        if (end < units.size()) {
            if (units[end] == u'\r' && end + 1 < units.size() && units[end + 1] == u'\n') ++end;
            ++end;
        }
        Paragraph paragraph{{start, end - start}, contentEnd, nullptr, nullptr};
        // A paragraph the edit left alone, in text and attributes, shapes as it did before.
        std::optional<std::size_t> before;
        if (previous && end <= common.head) before = start;
        if (previous && start >= units.size() - common.tail) before = start - units.size() + previous->text().length();
        if (!before || !reuseParagraph(paragraph, *previous, *before)) {
            ParagraphShaping& shaping = newShaping(paragraph);
            auto style = text_->attribute(attr::kParagraphStyle, start);
            shaping.style = ResolvedParagraph::from(style.get());
            // An edited paragraph keeps what comes well before the edit.
            const Paragraph* source = previous && start < common.head ? &previous->paragraphAt(start) : nullptr;
            if (!source || source->range.location != start ||
                !reshapeParagraph(paragraph, shaping, *source, common.head)) {
                shapeParagraph(paragraph, shaping);
                unchangedEnd_ = std::min(unchangedEnd_, start);
            }
            ++paragraphsShaped_;
        }
        paragraphs_.push_back(std::move(paragraph));
        start = end;
    }
    if (ownStore_ && !ownStore_->shapings.empty()) stores_.push_back(std::move(ownStore_));
    ownStore_.reset();
    shaping_ = nullptr;
    compactStores();
}

ShapedText::ParagraphShaping& ShapedText::newShaping(Paragraph& paragraph) {
    if (!ownStore_) ownStore_ = std::make_shared<ShapingStore>();
    ParagraphShaping& shaping = ownStore_->shapings.emplace_back();
    paragraph.shaping = &shaping;
    paragraph.store = ownStore_.get();
    shaping.advances.assign(paragraph.range.length, 0);
    shaping.flags.assign(paragraph.range.length + 1, 0);
    shaping_ = &shaping;
    shapingStart_ = paragraph.range.location;
    return shaping;
}

void ShapedText::compactStores() {
    if (stores_.size() <= kShapedStores) return;
    // The largest store (the text as first shaped) stays; the shapings still
    // in use of the others, left by edits one or two at a time, move together.
    auto largest = std::max_element(stores_.begin(), stores_.end(), [](const auto& a, const auto& b) {
        return a->shapings.size() < b->shapings.size();
    });
    std::shared_ptr<const ShapingStore> kept = *largest;
    auto merged = std::make_shared<ShapingStore>();
    std::unordered_map<const ParagraphShaping*, const ParagraphShaping*> moved;
    for (Paragraph& paragraph : paragraphs_) {
        if (paragraph.store == kept.get()) continue;
        auto [at, added] = moved.try_emplace(paragraph.shaping, nullptr);
        if (added) at->second = &merged->shapings.emplace_back(*paragraph.shaping);
        paragraph.shaping = at->second;
        paragraph.store = merged.get();
    }
    stores_.clear();
    stores_.push_back(std::move(kept));
    if (!merged->shapings.empty()) stores_.push_back(std::move(merged));
}

bool ShapedText::reuseParagraph(Paragraph& paragraph, const ShapedText& previous, std::size_t location) {
    if (location >= previous.text().length()) return false;
    const Paragraph& source = previous.paragraphAt(location);
    if (source.range.location != location || source.range.length != paragraph.range.length) return false;
    takeParagraph(paragraph, source);
    return true;
}

void ShapedText::takeParagraph(Paragraph& paragraph, const Paragraph& source) {
    // Items, advances and breaks count from their paragraph's start: a paragraph that moved shares them.
    paragraph.shaping = source.shaping;
    paragraph.store = source.store;
}

const ShapedText::Paragraph& ShapedText::paragraphAt(std::size_t index) const {
    auto found = std::upper_bound(paragraphs_.begin(), paragraphs_.end(), index,
                                  [](std::size_t i, const Paragraph& p) { return i < p.range.location; });
    if (found != paragraphs_.begin()) --found;
    return *found;
}

bool ShapedText::isSpace(std::size_t index) const {
    char16_t c = text_->utf16()[index];
    return c == u' ' || c == u'\t' || c == 0x3000 || c == 0xA0 || isShapedSeparator(c) ||
           (c >= 0x2000 && c <= 0x200B);
}

void ShapedText::shapeParagraph(Paragraph& paragraph, ParagraphShaping& shaping) {
    findBreaks(paragraph, paragraph.range.location);
    auto levels = findLevels(paragraph, shaping, paragraph.range.location);
    items_.clear();
    itemize(paragraph, levels, nullptr);
    shaping.items = std::move(items_);
    items_.clear();
    // Separators have no width.
    for (std::size_t i = paragraph.contentEnd; i < paragraph.range.end(); ++i) advanceAt(i) = 0;
}

bool ShapedText::reshapeParagraph(Paragraph& paragraph, ParagraphShaping& shaping, const Paragraph& source,
                                  std::size_t head) {
    const ParagraphShaping& was = *source.shaping;
    const std::u16string& units = text_->utf16();
    const std::size_t begin = paragraph.range.location;
    const std::size_t same = std::min({head, source.contentEnd, paragraph.contentEnd});
    if (same < begin + kShapedRestartMargin) return false;
    // Right-to-left characters are looked for only where the paragraph before had none.
    auto levels = findLevels(paragraph, shaping, was.rightToLeftCharacters ? begin : std::min(head, source.range.end()));
    // Lines hang on the paragraph's direction: a change of it changes them all.
    if (shaping.rightToLeft != was.rightToLeft || shaping.reordered != was.reordered)
        unchangedEnd_ = std::min(unchangedEnd_, begin);
    // Shaping is kept only where the levels stayed.
    std::size_t limit = same;
    if (shaping.reordered || was.reordered)
        for (std::size_t i = 0; i < was.items.size() && begin + was.items[i]->range.location < limit; ++i) {
            const Item& item = *was.items[i];
            for (std::size_t u = begin + item.range.location; u < std::min(begin + item.range.end(), limit); ++u)
                if (levels[u - begin] != item.level) {
                    limit = u;
                    break;
                }
        }
    if (limit < begin + kShapedRestartMargin) return false;
    const std::size_t target = limit - kShapedRestartMargin;
    auto firstOld = was.items.begin();
    auto found = std::upper_bound(firstOld, was.items.end(),
                                  target - begin,
                                  [](std::size_t i, const ItemPtr& item) { return i < item->range.location; });
    if (found == firstOld) return false;
    --found;
    // A run delegate's item stands alone: go on from the item before it.
    while (found != firstOld && (*found)->delegate) --found;
    if ((*found)->delegate) return false;
    const Item& old = **found;
    const std::size_t itemStart = begin + old.range.location;

    // Where shaping restarts: the last cluster start at or before the target
    // that the shaper marked as safe, else the item's start.
    std::size_t split = itemStart;
    if (!(old.level & 1)) {
        auto glyphs = glyphSpan(old, itemStart - begin, target + 1 - begin);
        for (auto g = glyphs.second; g != glyphs.first && g - 1 != glyphs.first;) {
            --g;
            if (g->cluster != (g - 1)->cluster && !g->unsafeToConcat) {
                split = begin + g->cluster;
                break;
            }
        }
    }
    // The shaper takes an item's script from its first character that has
    // one: kept glyphs need that character before the split.
    if (split > itemStart && shapedGuessScript(units, itemStart, split) == HB_SCRIPT_INVALID) split = itemStart;
    // Its first character was taken as itemizing takes it: cut at the item's end.
    std::size_t lead = 1;
    shapedCodePointAt(units, itemStart, &lead);
    const std::size_t resume = std::max(split, itemStart + std::min(lead, old.range.length));
    // The item's script so far: that of the last character that set it (its
    // first, or one that neither attaches to the one before nor follows a joiner).
    UScriptCode script = USCRIPT_COMMON;
    for (std::size_t i = resume; i > itemStart; --i) {
        std::size_t at = i - 1;
        if (U16_IS_TRAIL(units[at]) && at > itemStart && U16_IS_LEAD(units[at - 1])) continue;
        std::size_t length = 1;
        char32_t c = shapedCodePointAt(units, at, &length);
        if (at > itemStart && (shapedAttachesToPrevious(c) || units[at - 1] == 0x200D)) continue;
        UScriptCode s = shapedScriptOf(c);
        if (s != USCRIPT_COMMON && s != USCRIPT_INHERITED) {
            script = s;
            break;
        }
    }

    // Breaks are found again from a little before the edit.
    std::size_t breaksFrom = same > begin + kShapedBreakMargin ? same - kShapedBreakMargin : begin;
    while (breaksFrom > begin) {
        std::size_t at = breaksFrom - 1;
        if (U16_IS_TRAIL(units[at]) && at > begin && U16_IS_LEAD(units[at - 1])) --at;
        std::size_t length = 1;
        if (!shapedBreakLooksAcross(shapedCodePointAt(units, at, &length))) break;
        breaksFrom = at;
    }
    if (breaksFrom > begin && U16_IS_TRAIL(units[breaksFrom]) && U16_IS_LEAD(units[breaksFrom - 1])) --breaksFrom;
    std::copy_n(was.flags.begin(), breaksFrom - begin, shaping.flags.begin());
    findBreaks(paragraph, breaksFrom);

    // Items before the one the edit reaches are kept whole; that one goes on from the seed.
    items_.assign(firstOld, found);
    std::copy_n(was.advances.begin(), itemStart - begin, shaping.advances.begin());
    ItemSeed seed{&old, itemStart, resume, split, script, itemStart};
    itemize(paragraph, levels, &seed);
    shaping.items = std::move(items_);
    items_.clear();
    for (std::size_t i = paragraph.contentEnd; i < paragraph.range.end(); ++i) advanceAt(i) = 0;
    unchangedEnd_ = std::min({unchangedEnd_, breaksFrom, seed.shapedFrom});
    return true;
}

void ShapedText::findBreaks(const Paragraph& paragraph, std::size_t from) {
    const std::size_t begin = paragraph.range.location;
    const auto length = static_cast<int32_t>(paragraph.range.length);
    const UChar* data = reinterpret_cast<const UChar*>(text_->utf16().data() + begin);
    // UAX #14 lines and grapheme clusters; from inside the paragraph the
    // iterators find their own footing, as for the whole of it.
    std::string locale;
    if (auto language = text_->attribute(attr::kLanguage, begin))
        if (auto s = base::as<base::String>(language)) locale = s->utf8();
    ShapedBreakers& breakers = shapedBreakers(locale);
    auto mark = [&](UBreakIterator* iterator, std::uint8_t flag) {
        if (!iterator) return;
        UErrorCode status = U_ZERO_ERROR;
        ubrk_setText(iterator, data, length, &status);
        if (U_FAILURE(status)) return;
        int32_t b = from > begin ? ubrk_following(iterator, static_cast<int32_t>(from - begin) - 1) : ubrk_first(iterator);
        for (; b != UBRK_DONE; b = ubrk_next(iterator)) shaping_->flags[static_cast<std::size_t>(b)] |= flag;
    };
    mark(breakers.lines, kShapedBreakBefore);
    mark(breakers.graphemes, kShapedGraphemeStart);
}

std::vector<std::uint8_t> ShapedText::findLevels(const Paragraph& paragraph, ParagraphShaping& shaping,
                                                 std::size_t from) const {
    const std::size_t begin = paragraph.range.location;
    const auto length = static_cast<int32_t>(paragraph.range.length);
    const UChar* data = reinterpret_cast<const UChar*>(text_->utf16().data() + begin);
    // Bidi levels, honouring the base direction and writing-direction attributes.
    std::vector<UBiDiLevel> levels(static_cast<std::size_t>(length), 0);
    UBiDiLevel paragraphLevel = shaping.style.baseWritingDirection == WritingDirection::RightToLeft  ? 1
                                : shaping.style.baseWritingDirection == WritingDirection::LeftToRight ? 0
                                                                                                        : UBIDI_DEFAULT_LTR;
    for (auto i = static_cast<int32_t>(from - begin); i < length && !shaping.rightToLeftCharacters; ++i) {
        auto direction = u_charDirection(data[i]);
        shaping.rightToLeftCharacters =
            direction == U_RIGHT_TO_LEFT || direction == U_RIGHT_TO_LEFT_ARABIC ||
            (U16_IS_LEAD(data[i]) && i + 1 < length &&
             u_charDirection(U16_GET_SUPPLEMENTARY(data[i], data[i + 1])) == U_RIGHT_TO_LEFT);
    }
    bool needsBidi = paragraphLevel == 1 || shaping.rightToLeftCharacters;
    std::vector<UBiDiLevel> embeddings;
    text_->enumerateAttribute(attr::kWritingDirection, paragraph.range, false,
                              [&](const base::ConstObjectPtr& value, base::Range r, bool&) {
                                  auto array = base::as<base::Array>(value);
                                  if (!array || array->count() == 0) return;
                                  auto number = base::as<base::Number>(array->objectAtIndex(array->count() - 1));
                                  if (!number) return;
                                  int v = number->intValue();
                                  UBiDiLevel level = (v & 1) ? 1 : 2;
                                  if (v & 2) level |= UBIDI_LEVEL_OVERRIDE;
                                  if (embeddings.empty()) embeddings.assign(static_cast<std::size_t>(length), 0);
                                  for (std::size_t i = r.location; i < r.end(); ++i) embeddings[i - begin] = level;
                                  needsBidi = true;
                              });
    if (needsBidi) {
        UErrorCode status = U_ZERO_ERROR;
        UBiDi* bidi = ubidi_openSized(length, 0, &status);
        ubidi_setPara(bidi, data, length, paragraphLevel, embeddings.empty() ? nullptr : embeddings.data(), &status);
        if (U_SUCCESS(status)) {
            shaping.rightToLeft = (ubidi_getParaLevel(bidi) & 1) != 0;
            for (int32_t i = 0; i < length; ++i) {
                levels[static_cast<std::size_t>(i)] = ubidi_getLevelAt(bidi, i);
                if (levels[static_cast<std::size_t>(i)] != 0) shaping.reordered = true;
            }
        }
        ubidi_close(bidi);
    }
    return levels;
}

void ShapedText::itemize(const Paragraph& paragraph, const std::vector<std::uint8_t>& levels, ItemSeed* seed) {
    const std::u16string& units = text_->utf16();
    const std::size_t begin = paragraph.range.location;
    const std::size_t from = seed ? seed->oldStart : begin;
    const auto& runs = text_->runs();
    auto run = std::upper_bound(runs.begin(), runs.end(), from,
                                [](std::size_t i, const AttributeRun& r) { return i < r.range.location; });
    if (run != runs.begin()) --run;
    for (; run != runs.end() && run->range.location < paragraph.range.end(); ++run) {
        const TextAttributes& attributes = run->attributes;
        const std::size_t runStart = std::max(run->range.location, begin);
        const base::Range r{runStart, std::min(run->range.end(), paragraph.range.end()) - runStart};
        auto baseFont = attributes.font();
        if (!baseFont) baseFont = shapedDefaultFont();
        auto delegate = attributes.get<RunDelegate>(attr::kRunDelegate);
        std::size_t i = r.location;
        Item current;
        bool open = false;
        bool seeded = false;
        UScriptCode currentScript = USCRIPT_COMMON;
        if (seed && r.location <= seed->oldStart) {
            // Itemizing goes on inside an item of the previous shaping, as it stood there.
            current.range = {seed->oldStart, seed->resume - seed->oldStart};
            current.font = seed->old->font;
            current.level = seed->old->level;
            current.attributes = attributes;
            currentScript = seed->script;
            open = seeded = true;
            i = seed->resume;
        }
        auto flush = [&] {
            if (open) {
                if (seeded)
                    seed->shapedFrom = addItem(std::move(current), paragraph, seed->old, seed->split);
                else
                    addItem(std::move(current), paragraph);
            }
            current = Item{};
            open = seeded = false;
        };
        while (i < r.end()) {
            std::size_t unitLength = 1;
            char32_t c = shapedCodePointAt(units, i, &unitLength);
            unitLength = std::min(unitLength, r.end() - i);
            UBiDiLevel level = levels[i - begin];
            if (delegate) {
                // Each delegate character is a run of its own.
                flush();
                current.range = {i, unitLength};
                current.font = baseFont;
                current.delegate = delegate;
                current.level = level;
                current.attributes = attributes;
                open = true;
                flush();
                i += unitLength;
                continue;
            }
            std::shared_ptr<const Font> font;
            bool sticks = open && (shapedAttachesToPrevious(c) || i >= paragraph.contentEnd ||
                                   (i > r.location && units[i - 1] == 0x200D));
            UScriptCode script = shapedScriptOf(c);
            bool common = script == USCRIPT_COMMON || script == USCRIPT_INHERITED;
            if (sticks && level == current.level) {
                current.range.length += unitLength;
                i += unitLength;
                continue;
            }
            // Presentation: U+FE0F asks for emoji, U+FE0E for text.
            std::size_t next = i + unitLength;
            char16_t selector = next < units.size() ? units[next] : 0;
            bool wantsEmoji = selector == 0xFE0F ||
                              (selector != 0xFE0E && shapedHasProperty(c, UCHAR_EMOJI_PRESENTATION));
            if (selector == 0xFE0E && baseFont->hasGlyph(c))
                font = baseFont;
            else if (open && !wantsEmoji && common && current.font->hasGlyph(c) && !current.font->hasColorGlyphs())
                font = current.font;
            else if (!wantsEmoji && baseFont->hasGlyph(c))
                font = baseFont;
            else
                font = baseFont->fallbackFor(c, wantsEmoji);
            bool scriptChanges = open && !common && currentScript != USCRIPT_COMMON && script != currentScript;
            if (!open || font != current.font || level != current.level || scriptChanges) {
                flush();
                current.range = {i, 0};
                current.font = font;
                current.level = level;
                current.attributes = attributes;
                currentScript = USCRIPT_COMMON;
                open = true;
            }
            if (!common) currentScript = script;
            current.range.length += unitLength;
            i += unitLength;
        }
        flush();
        seed = nullptr;
    }
}

std::size_t ShapedText::addItem(Item item, const Paragraph& paragraph, const Item* prefix, std::size_t split) {
    item.attributes.setFont(item.font);
    item.ascent = item.font->ascent();
    item.descent = item.font->descent();
    item.leading = item.font->leading();
    if (auto ruby = item.attributes.get<RubyAnnotation>(attr::kRubyAnnotation))
        item.ascent += item.font->lineHeight() * std::clamp(ruby->sizeFactor, 0.0, 1.0);

    std::size_t shapedFrom = item.range.location;
    if (item.delegate) {
        item.ascent = item.delegate->ascent();
        item.descent = item.delegate->descent();
        item.leading = 0;
        Glyph glyph;
        glyph.id = 0xFFFF;
        glyph.advance = std::max(0.0, item.delegate->width());
        glyph.cluster = static_cast<std::uint32_t>(item.range.location);
        item.glyphs.push_back(glyph);
        advanceAt(item.range.location) = glyph.advance;
    } else {
        bool done = false;
        if (prefix && split > item.range.location && split < item.range.end()) {
            // The glyphs before the split stand as they were, if what follows can join them.
            const std::size_t begin = paragraph.range.location;
            auto [first, last] = glyphSpan(*prefix, item.range.location - begin, split - begin);
            item.glyphs.assign(first, last);
            for (Glyph& glyph : item.glyphs) {
                glyph.cluster += static_cast<std::uint32_t>(begin);
                advanceAt(glyph.cluster) += glyph.advance;
            }
            done = shapeInto(item, paragraph, split);
            if (done) {
                shapedFrom = split;
            } else {
                item.glyphs.clear();
                for (std::size_t i = item.range.location; i < item.range.end(); ++i) advanceAt(i) = 0;
            }
        }
        if (!done) shapeInto(item, paragraph, item.range.location);
    }
    // Stored from the paragraph's start, so that the paragraph can move without them.
    item.range.location -= paragraph.range.location;
    for (Glyph& glyph : item.glyphs) glyph.cluster -= static_cast<std::uint32_t>(paragraph.range.location);
    items_.push_back(std::make_shared<const Item>(std::move(item)));
    return shapedFrom;
}

bool ShapedText::shapeInto(Item& item, const Paragraph& paragraph, std::size_t from, bool inPieces) {
    const std::u16string& units = text_->utf16();
    double kern = item.attributes.number(attr::kKern).value_or(0);
    double shift = item.attributes.number(attr::kSuperscript).value_or(0) * item.font->pointSize() / 3;
    // The shaper sees a few characters of the paragraph either side, separators as spaces.
    const std::size_t begin = paragraph.range.location, end = paragraph.range.end();
    // The script of the whole item, whichever part of it is shaped.
    const hb_script_t script = shapedGuessScript(units, item.range.location, item.range.end());
    hb_language_t language = HB_LANGUAGE_INVALID;
    if (auto name = item.attributes.get<base::String>(attr::kLanguage))
        language = hb_language_from_string(name->c_str(), -1);
    hb_feature_t features[4];
    unsigned featureCount = 0;
    auto ligature = item.attributes.number(attr::kLigature);
    if (ligature && *ligature == 0) {
        features[featureCount++] = {HB_TAG('l', 'i', 'g', 'a'), 0, 0, ~0u};
        features[featureCount++] = {HB_TAG('c', 'l', 'i', 'g'), 0, 0, ~0u};
    }
    auto vertical = item.attributes.number(attr::kVerticalForms);
    if (vertical && *vertical != 0) {
        features[featureCount++] = {HB_TAG('v', 'e', 'r', 't'), 1, 0, ~0u};
        features[featureCount++] = {HB_TAG('v', 'r', 't', '2'), 1, 0, ~0u};
    }
    constexpr double unit = 1.0 / Font::kShapingUnitsPerPoint;
    const std::size_t keptGlyphs = item.glyphs.size();
    // A long left-to-right item is shaped a piece at a time, each piece ending
    // where the shaper says the text may be cut and shaped apart: the same
    // glyphs, while the shaper's buffer stays small (a megabyte-long paragraph
    // otherwise grows it, and the memory it touches, to tens of megabytes).
    const bool pieces = inPieces && !(item.level & 1) && item.range.end() - from > 2 * kShapedPiece;
    std::size_t pos = from;
    while (pos < item.range.end()) {
        std::size_t pieceEnd = item.range.end();
        if (pieces && pieceEnd - pos > 2 * kShapedPiece) {
            pieceEnd = pos + kShapedPiece;
            if (U16_IS_TRAIL(units[pieceEnd])) ++pieceEnd;
        }
        const std::size_t windowStart = pos - std::min(pos - begin, kShapedContext);
        const std::size_t windowEnd = std::min(end, pieceEnd + kShapedContext);
        ShapedBuffer& shaping = shapedBuffer();
        shaping.window.assign(units, windowStart, windowEnd - windowStart);
        for (std::size_t i = std::max(paragraph.contentEnd, windowStart); i < windowEnd; ++i)
            shaping.window[i - windowStart] = u' ';
        hb_buffer_t* buffer = shaping.buffer;
        hb_buffer_set_flags(buffer, HB_BUFFER_FLAG_PRODUCE_UNSAFE_TO_CONCAT);
        hb_buffer_add_utf16(buffer, reinterpret_cast<const std::uint16_t*>(shaping.window.data()),
                            static_cast<int>(shaping.window.size()), static_cast<unsigned>(pos - windowStart),
                            static_cast<int>(pieceEnd - pos));
        hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
        if (script != HB_SCRIPT_INVALID) hb_buffer_set_script(buffer, script);
        hb_buffer_guess_segment_properties(buffer);
        hb_buffer_set_direction(buffer, (item.level & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        if (language != HB_LANGUAGE_INVALID) hb_buffer_set_language(buffer, language);
        hb_shape(item.font->harfBuzzFont(), buffer, features, featureCount);

        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
        const bool unsafeStart = count > 0 && (hb_glyph_info_get_glyph_flags(&infos[0]) & HB_GLYPH_FLAG_UNSAFE_TO_CONCAT);
        if (pos == from && from > item.range.location && unsafeStart) return false;
        // A cut that did not hold after all: the rest in one piece from where this call began.
        auto whole = [&] {
            for (std::size_t g = keptGlyphs; g < item.glyphs.size(); ++g) advanceAt(item.glyphs[g].cluster) = 0;
            item.glyphs.resize(keptGlyphs);
            unitsShaped_ -= pos - from;
            return shapeInto(item, paragraph, from, false);
        };
        if (pos > from && unsafeStart) return whole();
        // Where this piece stops: at the last glyph the text may be cut before.
        unsigned keep = count;
        std::size_t next = pieceEnd;
        if (pieceEnd < item.range.end()) {
            keep = 0;
            for (unsigned g = count; g-- > 1;) {
                const std::size_t cluster = infos[g].cluster + windowStart;
                if (cluster > pos && infos[g].cluster != infos[g - 1].cluster &&
                    !(hb_glyph_info_get_glyph_flags(&infos[g]) & HB_GLYPH_FLAG_UNSAFE_TO_CONCAT)) {
                    keep = g;
                    next = cluster;
                    break;
                }
            }
            if (keep == 0) return whole();  // no place to cut
        }
        unitsShaped_ += next - pos;
        if (pos == from) item.glyphs.reserve(item.glyphs.size() + (item.range.end() - from));
        for (unsigned g = 0; g < keep; ++g) {
            Glyph glyph;
            glyph.id = infos[g].codepoint & 0x7FFFFFFFu;
            glyph.unsafeToConcat = (hb_glyph_info_get_glyph_flags(&infos[g]) & HB_GLYPH_FLAG_UNSAFE_TO_CONCAT) != 0 ? 1 : 0;
            glyph.advance = positions[g].x_advance * unit;
            glyph.dx = positions[g].x_offset * unit;
            glyph.dy = positions[g].y_offset * unit + shift;
            glyph.cluster = static_cast<std::uint32_t>(infos[g].cluster + windowStart);
            bool lastOfCluster = g + 1 == count || infos[g + 1].cluster != infos[g].cluster;
            if (kern != 0 && lastOfCluster) glyph.advance += kern;
            if (glyph.cluster >= text_->length()) glyph.cluster = static_cast<std::uint32_t>(text_->length() - 1);
            if (isShapedSeparator(units[glyph.cluster])) glyph.advance = 0;
            advanceAt(glyph.cluster) += glyph.advance;
            item.glyphs.push_back(glyph);
        }
        pos = next;
    }
    return true;
}

TypesetLinePtr ShapedText::justify(const TypesetLine& line, double width) const {
    const double extra = width - (line.width() - line.trailingWhitespaceWidth());
    if (!(extra > 0) || line.runs().empty()) return nullptr;
    const std::u16string& units = text_->utf16();
    std::size_t contentEnd = line.stringRange().end();
    while (contentEnd > line.stringRange().location && isSpace(contentEnd - 1)) --contentEnd;
    // Opportunities: the last glyph of each space cluster, else of each cluster but the last.
    auto isOpportunity = [&](const TypesetRun& run, std::size_t g, bool spacesOnly) {
        std::size_t index = run.stringIndices()[g];
        if (index + 1 >= contentEnd) return false;
        if (g + 1 < run.glyphCount() && run.stringIndices()[g + 1] == index) return false;
        return spacesOnly ? units[index] == u' ' : true;
    };
    std::size_t spaces = 0, clusters = 0;
    for (const auto& run : line.runs())
        for (std::size_t g = 0; g < run->glyphCount(); ++g) {
            if (isOpportunity(*run, g, true)) ++spaces;
            if (isOpportunity(*run, g, false)) ++clusters;
        }
    bool spacesOnly = spaces > 0;
    std::size_t count = spacesOnly ? spaces : clusters;
    if (count == 0) return nullptr;
    const double share = extra / static_cast<double>(count);
    TypesetRunBlock runs;
    std::size_t glyphCount = 0;
    for (const auto& run : line.runs()) glyphCount += run->glyphCount();
    runs.reserve(line.runs().size(), glyphCount);
    double shift = 0;
    for (const auto& run : line.runs()) {
        runs.beginRun(run->style(), run->stringRange(), run->isTruncationToken());
        for (std::size_t g = 0; g < run->glyphCount(); ++g) {
            gfx::Size advance = run->advances()[g];
            const gfx::Point position = run->positions()[g].offsetBy(shift, 0);
            if (isOpportunity(*run, g, spacesOnly)) {
                advance.width += share;
                shift += share;
            }
            runs.addGlyph(run->glyphs()[g], position, advance, run->stringIndices()[g]);
        }
    }
    return std::make_shared<TypesetLine>(runs.finish(), line.stringRange(), line.trailingWhitespaceWidth(),
                                         line.isRightToLeftParagraph());
}

double ShapedText::advance(base::Range range) const {
    double width = 0;
    const std::size_t end = std::min(range.end(), text_->length());
    for (std::size_t i = range.location; i < end;) {
        const Paragraph& paragraph = paragraphAt(i);
        const std::size_t stop = std::min(end, paragraph.range.end());
        for (; i < stop; ++i) width += paragraph.shaping->advances[i - paragraph.range.location];
    }
    return width;
}

std::size_t ShapedText::lineBreak(std::size_t start, double width, std::size_t* reach) const {
    const std::size_t size = text_->length();
    std::size_t reached = 0;
    if (!reach) reach = &reached;
    *reach = size + 1;
    if (start >= size) return size;
    const Paragraph& paragraph = paragraphAt(start);
    const std::size_t contentEnd = paragraph.contentEnd;
    // Where a paragraph ends hangs on the character after it (a CR before a LF).
    *reach = paragraph.range.end() + 1;
    if (start >= contentEnd || !std::isfinite(width)) return paragraph.range.end();
    const std::u16string& units = text_->utf16();
    bool charWrap = paragraph.shaping->style.lineBreakMode == LineBreakMode::CharWrap;
    // The paragraph's own tables count from its start.
    const std::size_t begin = paragraph.range.location;
    const std::uint8_t* flags = paragraph.shaping->flags.data();
    const double* advances = paragraph.shaping->advances.data();
    double used = 0;
    std::size_t lastBreak = 0;  // 0: none yet
    std::size_t lastGrapheme = 0;
    for (std::size_t i = start; i < contentEnd; ++i) {
        bool graphemeStart = (flags[i - begin] & kShapedGraphemeStart) != 0;
        if (i > start && graphemeStart) {
            lastGrapheme = i;
            if (charWrap || (flags[i - begin] & kShapedBreakBefore)) lastBreak = i;
        }
        // A tab reaches to its stop, as the line will set it.
        used += units[i] == u'\t' ? shapedTabStop(paragraph.shaping->style, used) - used : advances[i - begin];
        if (used > width + 1e-9 && !isSpace(i)) {
            std::size_t end;
            // Closing punctuation is read as a code point at most at `i`.
            *reach = i + 2;
            if (lastBreak > start) {
                // A break inside white space ends after it.
                end = (flags[lastBreak - begin] & kShapedBreakBefore) ? lastBreak
                                                                      : withoutClosingStart(paragraph, start, lastBreak);
            } else if (lastGrapheme > start) {
                end = withoutClosingStart(paragraph, start, lastGrapheme);
            } else {
                // Not even one character fits: take one grapheme anyway.
                end = i + 1;
                while (end < contentEnd && !(flags[end - begin] & kShapedGraphemeStart)) ++end;
                *reach = std::max(*reach, end + 1);
            }
            return fitted(paragraph, start, end, width);
        }
    }
    return fitted(paragraph, start, paragraph.range.end(), width);
}

std::size_t ShapedText::withoutClosingStart(const Paragraph& paragraph, std::size_t start, std::size_t end) const {
    const std::u16string& units = text_->utf16();
    const std::uint8_t* flags = paragraph.shaping->flags.data();
    const std::size_t begin = paragraph.range.location;
    std::size_t at = end;
    while (at < units.size() && shapedClosesLine(units, at)) {
        std::size_t previous = at - 1;
        while (previous > start && !(flags[previous - begin] & kShapedGraphemeStart)) --previous;
        if (previous <= start) return end;  // no earlier break: the line keeps its end
        at = previous;
    }
    return at;
}

std::size_t ShapedText::fitted(const Paragraph& paragraph, std::size_t start, std::size_t end, double width) const {
    // Only tabs on a line whose runs are reordered can reach past what was
    // measured in string order: check those lines as set, and end them sooner.
    if (!paragraph.shaping->reordered) return end;
    const std::u16string& units = text_->utf16();
    if (std::find(units.begin() + static_cast<std::ptrdiff_t>(start), units.begin() + static_cast<std::ptrdiff_t>(end),
                  u'\t') == units.begin() + static_cast<std::ptrdiff_t>(end))
        return end;
    bool charWrap = paragraph.shaping->style.lineBreakMode == LineBreakMode::CharWrap;
    const std::uint8_t* flags = paragraph.shaping->flags.data();
    const std::size_t begin = paragraph.range.location;
    while (true) {
        auto line = makeLine({start, end - start});
        if (line->width() - line->trailingWhitespaceWidth() <= width + 1e-9) return end;
        std::size_t shorter = end - 1;
        while (shorter > start && !((flags[shorter - begin] & kShapedGraphemeStart) &&
                                    (charWrap || (flags[shorter - begin] & kShapedBreakBefore))))
            --shorter;
        if (shorter <= start) {
            shorter = end - 1;
            while (shorter > start && !(flags[shorter - begin] & kShapedGraphemeStart)) --shorter;
        }
        if (shorter <= start) return end;  // one cluster: it stays, however wide
        end = shorter;
    }
}

TypesetLinePtr ShapedText::makeLine(base::Range range) const {
    // The stretches of items the line shows, in logical order: their glyphs
    // are read from the shaping straight into the line's block.
    struct Piece {
        const ItemPtr* item;
        std::size_t begin;  // the paragraph's start
        std::size_t from, to;
        std::vector<Glyph>::const_iterator first, last;
    };
    std::vector<Piece> pieces;
    bool rtlParagraph = false;
    if (range.length > 0) {
        auto paragraphAtStart = std::upper_bound(paragraphs_.begin(), paragraphs_.end(), range.location,
                                                 [](std::size_t i, const Paragraph& p) { return i < p.range.location; });
        if (paragraphAtStart != paragraphs_.begin()) --paragraphAtStart;
        rtlParagraph = paragraphAtStart->shaping->rightToLeft;
        // Items overlapping the range, in logical order (theirs count from their paragraph's start),
        // the first found by halving: a line of a long paragraph never walks the items before it.
        auto firstItem = [&](const Paragraph& paragraph) {
            const std::size_t from = range.location > paragraph.range.location ? range.location - paragraph.range.location : 0;
            const auto& items = paragraph.shaping->items;
            return std::partition_point(items.begin(), items.end(),
                                        [from](const ItemPtr& item) { return item->range.end() <= from; });
        };
        for (auto paragraph = paragraphAtStart;
             paragraph != paragraphs_.end() && paragraph->range.location < range.end(); ++paragraph)
            for (auto itemAt = firstItem(*paragraph); itemAt != paragraph->shaping->items.end(); ++itemAt) {
                const Item* item = itemAt->get();
                const std::size_t begin = paragraph->range.location;
                if (begin + item->range.location >= range.end()) break;
                std::size_t from = std::max(begin + item->range.location, range.location) - begin;
                std::size_t to = std::min(begin + item->range.end(), range.end()) - begin;
                if (from >= to) continue;
                auto [first, last] = glyphSpan(*item, from, to);
                if (first != last) pieces.push_back({&*itemAt, begin, from, to, first, last});
            }
    }
    // Visual order of the runs.
    std::vector<int32_t> order(pieces.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int32_t>(i);
    bool anyRtl = std::any_of(pieces.begin(), pieces.end(), [](const Piece& p) { return (*p.item)->level != 0; });
    std::size_t glyphCount = 0;
    for (const Piece& piece : pieces) glyphCount += static_cast<std::size_t>(piece.last - piece.first);
    if (anyRtl && !pieces.empty()) {
        std::vector<UBiDiLevel> levels;
        levels.reserve(pieces.size());
        for (const Piece& piece : pieces) levels.push_back((*piece.item)->level);
        ubidi_reorderVisual(levels.data(), static_cast<int32_t>(levels.size()), order.data());
    }
    const ResolvedParagraph* style = range.length > 0 ? &paragraphAt(range.location).shaping->style : nullptr;
    // Trailing white space as set: a tab there is as wide as it reaches.
    std::size_t trailingStart = range.end();
    while (trailingStart > range.location && isSpace(trailingStart - 1)) --trailingStart;
    double trailing = 0;
    TypesetRunBlock block;
    block.reserve(pieces.size(), glyphCount);
    double x = 0;
    const std::u16string& units = text_->utf16();
    for (int32_t index : order) {
        const Piece& piece = pieces[static_cast<std::size_t>(index)];
        block.beginRun(*piece.item, {piece.begin + piece.from, piece.to - piece.from});
        for (auto glyph = piece.first; glyph != piece.last; ++glyph) {
            const std::size_t stringIndex = piece.begin + glyph->cluster;
            double advance = glyph->advance;
            if (units[stringIndex] == u'\t')
                advance = (style ? shapedTabStop(*style, x) : shapedTabStop(ResolvedParagraph{}, x)) - x;
            block.addGlyph(glyph->id, {x + glyph->dx, glyph->dy}, {advance, 0}, stringIndex);
            if (stringIndex >= trailingStart) trailing += advance;
            x += advance;
        }
    }
    return std::make_shared<TypesetLine>(block.finish(), range, trailing, rtlParagraph);
}

} // namespace typeset

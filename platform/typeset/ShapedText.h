#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/base/Range.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/ParagraphStyle.h"
#include "platform/typeset/TypesetLine.h"

namespace typeset {

// A whole text shaped once: paragraphs, bidi levels, fonts after fallback,
// scripts and HarfBuzz glyphs per item, with the per-character advances and
// break opportunities that line breaking needs. Lines are cut from it without
// shaping again. Immutable after construction; items are shared with the
// shaped text of a later edit.
class ShapedText {
    struct ShapingStore;

public:
    // 32 bytes: a long text holds one per character.
    struct Glyph {
        double advance = 0;
        double dx = 0, dy = 0;
        std::uint32_t id : 31 = 0;
        // Shaping cannot restart at this glyph's cluster without changing what comes before.
        std::uint32_t unsafeToConcat : 1 = 0;
        std::uint32_t cluster = 0;  // UTF-16 index from the paragraph's start
    };
    // Items and their glyphs count from the start of their paragraph, so a
    // paragraph that an edit only moved keeps them.
    // Its style (font, attributes with the font replaced, delegate, level,
    // metrics) is shared by the runs of the lines cut from it.
    struct Item : TypesetRunStyle {
        base::Range range;
        std::vector<Glyph> glyphs;  // visual order
    };
    // What a paragraph is set with, wherever it stands in the text: shared
    // with the shaping of a later edit that left the paragraph alone.
    struct ParagraphShaping {
        ResolvedParagraph style;
        bool rightToLeft = false;
        bool reordered = false;  // some of it is set right to left
        bool rightToLeftCharacters = false;  // it holds a right-to-left character
        std::vector<std::shared_ptr<const Item>> items;
        // Per unit from the paragraph's start: the advance of the cluster
        // starting there, and break flags (a moved paragraph keeps them).
        std::vector<double> advances;
        std::vector<std::uint8_t> flags;
    };
    // Plain to copy: a paragraph an edit only moved costs its place, not a
    // count on its shaping (those live in stores the text holds as wholes).
    struct Paragraph {
        base::Range range;        // separator included
        std::size_t contentEnd;   // where the separator starts
        const ParagraphShaping* shaping = nullptr;
        const ShapingStore* store = nullptr;  // the one `shaping` lives in
    };

    // With `previous` (an earlier state of the text, after an edit), the
    // paragraphs the edit left alone are taken from it instead of shaped again,
    // and an edited paragraph keeps the shaping of its start up to shortly
    // before the edit.
    explicit ShapedText(std::shared_ptr<const AttributedString> text, const ShapedText* previous = nullptr);

    const AttributedString& text() const { return *text_; }
    const std::shared_ptr<const AttributedString>& textPointer() const { return text_; }
    const std::vector<Paragraph>& paragraphs() const { return paragraphs_; }
    const Paragraph& paragraphAt(std::size_t index) const;
    // How many paragraphs were shaped here rather than taken from the previous text.
    std::size_t paragraphsShaped() const { return paragraphsShaped_; }
    // UTF-16 units given to the shaper here.
    std::size_t unitsShaped() const { return unitsShaped_; }
    // Identity of this shaping and of the one it was made from (0: none).
    std::uint64_t identity() const { return identity_; }
    std::uint64_t previousIdentity() const { return previousIdentity_; }
    // Everything before this index (characters, attributes, glyphs, advances,
    // breaks, paragraph settings) is as in the previous shaping.
    std::size_t unchangedEnd() const { return unchangedEnd_; }
    // From this index on, the text and its shaping are those of the previous
    // text from the same distance before its end (the text's length: none).
    std::size_t unchangedTailStart() const { return unchangedTailStart_; }
    // The length of the text it was made from (its own length without one).
    std::size_t previousLength() const { return previousLength_; }

    // Where a line that starts at `start` and may be `width` wide ends: at a
    // break opportunity (or a character boundary for char wrap or an
    // over-long word), never past its paragraph's end, with at least one
    // character. Trailing white space hangs past the width. `reach`, when
    // given, is set past the last index the answer depends on.
    std::size_t lineBreak(std::size_t start, double width, std::size_t* reach = nullptr) const;
    // The line of `range` (no shaping again).
    TypesetLinePtr makeLine(base::Range range) const;
    // The line stretched to `width`: the room goes to its spaces, or between
    // its characters when it has none (trailing white space keeps its width).
    TypesetLinePtr justify(const TypesetLine& line, double width) const;
    // Natural width of a range (sum of advances).
    double advance(base::Range range) const;

private:
    using ItemPtr = std::shared_ptr<const Item>;
    // Where itemizing resumes inside an item of the previous shaping.
    struct ItemSeed;

    // A new shaping in this text's own store, for `paragraph` to point at.
    ParagraphShaping& newShaping(Paragraph& paragraph);
    // Stores past a handful: the shapings still in use of all but the largest move to this text's own.
    void compactStores();
    void shapeParagraph(Paragraph& paragraph, ParagraphShaping& shaping);
    // Shapes a paragraph that starts where `source` (of `previous`) starts and
    // has the same first `head` units, keeping what of it the edit cannot
    // have changed; false when nothing can be kept.
    bool reshapeParagraph(Paragraph& paragraph, ParagraphShaping& shaping, const Paragraph& source, std::size_t head);
    // Break flags of the paragraph from `from` on, as for the whole paragraph.
    void findBreaks(const Paragraph& paragraph, std::size_t from);
    // Bidi levels of the paragraph's units; sets its direction flags. No
    // right-to-left character lies before `from`.
    std::vector<std::uint8_t> findLevels(const Paragraph& paragraph, ParagraphShaping& shaping, std::size_t from) const;
    // Items of the paragraph from the seed's resume point (or its start).
    void itemize(const Paragraph& paragraph, const std::vector<std::uint8_t>& levels, ItemSeed* seed);
    // Takes the paragraph that starts at `location` in `previous` when it has the same length.
    bool reuseParagraph(Paragraph& paragraph, const ShapedText& previous, std::size_t location);
    // Takes `source` of the previous text, the same paragraph, for `paragraph` (set to its place and length).
    static void takeParagraph(Paragraph& paragraph, const Paragraph& source);
    // Shapes the item (within `paragraph`); with `prefix`, an item of the
    // previous shaping that this one continues, its glyphs before `split`
    // are kept when shaping can restart there. Where shaping started.
    std::size_t addItem(Item item, const Paragraph& paragraph, const Item* prefix = nullptr, std::size_t split = 0);
    // Appends the glyphs of [from, item end) to `item`, shaped with the
    // paragraph around them as context; false when the first glyph cannot
    // follow what comes before without shaping that again. A long item goes
    // to the shaper in pieces unless `inPieces` is false.
    bool shapeInto(Item& item, const Paragraph& paragraph, std::size_t from, bool inPieces = true);
    bool isSpace(std::size_t index) const;
    // A character break at `end` moved back before closing punctuation, where
    // the line keeps at least one cluster.
    std::size_t withoutClosingStart(const Paragraph& paragraph, std::size_t start, std::size_t end) const;
    // The advance at text index `index` of the paragraph being shaped.
    double& advanceAt(std::size_t index) { return shaping_->advances[index - shapingStart_]; }
    // `end`, or sooner where the line as set would be wider than `width`.
    std::size_t fitted(const Paragraph& paragraph, std::size_t start, std::size_t end, double width) const;

    // Paragraph shapings made together (a deque keeps them in place as it grows).
    struct ShapingStore {
        std::deque<ParagraphShaping> shapings;
    };

    std::shared_ptr<const AttributedString> text_;
    std::vector<Paragraph> paragraphs_;
    // The stores every paragraph's shaping lives in: those of the text before
    // an edit and one for the paragraphs shaped here.
    std::vector<std::shared_ptr<const ShapingStore>> stores_;
    std::shared_ptr<ShapingStore> ownStore_;
    std::vector<ItemPtr> items_;  // those of the paragraph being shaped
    ParagraphShaping* shaping_ = nullptr;  // the paragraph being shaped
    std::size_t shapingStart_ = 0;         // and where it starts
    std::size_t paragraphsShaped_ = 0;
    std::size_t unitsShaped_ = 0;
    std::uint64_t identity_ = 0;
    std::uint64_t previousIdentity_ = 0;
    std::size_t unchangedEnd_ = 0;
    std::size_t unchangedTailStart_ = 0;
    std::size_t previousLength_ = 0;
};

} // namespace typeset

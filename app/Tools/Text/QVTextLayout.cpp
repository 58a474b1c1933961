#include "app/Tools/Text/QVTextLayout.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "app/Tools/Text/AttributedStringQVText.h"
#include "app/Tools/Text/QVDispatchQueuePool.h"
#include "app/Tools/Text/QVTextArchiver.h"
#include "app/Tools/Text/QVTextAttribute.h"
#include "app/Tools/Text/QVTextAttributeNames.h"
#include "app/Tools/Text/QVTextContainer.h"
#include "app/Tools/Text/QVTextLine.h"
#include "app/Tools/Text/QVTextUtilities.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Data.h"
#include "platform/base/DispatchQueue.h"
#include "app/Tools/Category/DeviceQVAdd.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"
#include "platform/base/Value.h"
#include "platform/gfx/GeometryEncoding.h"
#include "platform/gfx/Path.h"
#include "platform/typeset/AttributeNames.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/Framesetter.h"
#include "platform/typeset/TypesetFrame.h"
#include "platform/typeset/TypesetLine.h"
#include "platform/typeset/TypesetRun.h"

QV_REGISTER_CLASS(QVTextLayout)

namespace {

// The lines one layout makes are kept in chunks of a few hundred, each line
// pointer counting on its chunk. One block for all of them was held whole by
// a single line a later layout kept (the first line of a paragraph typing
// wrapped), so each wrapping key left megabytes behind and the next key took
// fresh pages; chunks of one size are reused by the allocator as they go.
struct QVTextLineChunk {
    static constexpr std::size_t kLines = 256;
    QVTextLineChunk() { lines.reserve(kLines); }
    std::vector<QVTextLine> lines;
};

// The joined-emoji work-around belongs to systems from 8.3 up to (not including) 9.
bool qvJoinedEmojiWorkaround() {
    static const bool on = [] {
        double version = DeviceQVAdd::systemVersionByFloat();
        return version >= 8.3 && version < 9;
    }();
    return on;
}

gfx::Rect qvUnion(const gfx::Rect& a, const gfx::Rect& b) {
    double x0 = std::min(a.minX(), b.minX()), y0 = std::min(a.minY(), b.minY());
    double x1 = std::max(a.maxX(), b.maxX()), y1 = std::max(a.maxY(), b.maxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

double qvPixelCeil(double value) {
    double s = QVScreenScale();
    return std::ceil(std::max(value, 0.0) * s) / s;
}

void qvSetFlags(QVTextLayout& layout, const typeset::TextAttributes& attributes, bool& highlight, bool& block,
                bool& background, bool& shadow, bool& underline, bool& attachment, bool& inner, bool& strike,
                bool& border) {
    (void)layout;
    if (attributes.has(QVTextHighlightAttributeName)) highlight = true;
    if (attributes.has(QVTextBlockBorderAttributeName)) block = true;
    if (attributes.has(QVTextBackgroundBorderAttributeName)) background = true;
    if (attributes.has(QVTextShadowAttributeName) || attributes.has(typeset::attr::kShadow)) shadow = true;
    if (attributes.has(QVTextUnderlineAttributeName)) underline = true;
    if (attributes.has(QVTextAttachmentAttributeName)) attachment = true;
    if (attributes.has(QVTextInnerShadowAttributeName)) inner = true;
    if (attributes.has(QVTextStrikethroughAttributeName)) strike = true;
    if (attributes.has(QVTextBorderAttributeName)) border = true;
}

} // namespace

// Builds layouts; a friend so the layout itself stays read-only to everyone else.
class QVTextLayoutBuilder {
public:
    static std::shared_ptr<QVTextLayout> build(const std::shared_ptr<const QVTextContainer>& source,
                                               const std::shared_ptr<const typeset::AttributedString>& sourceText,
                                               base::Range range, const QVTextLayout* before);
};

std::shared_ptr<QVTextLayout> QVTextLayoutBuilder::build(const std::shared_ptr<const QVTextContainer>& source,
                                                         const std::shared_ptr<const typeset::AttributedString>& sourceText,
                                                         base::Range range, const QVTextLayout* before) {
    // 1-4. Private copies; the container copy is read-only from the start.
    if (!source || !sourceText || !range.fitsIn(sourceText->length())) return nullptr;
    std::shared_ptr<const typeset::AttributedString> text;
    if (qvJoinedEmojiWorkaround()) {
        auto copy = std::static_pointer_cast<typeset::AttributedString>(sourceText->copy());
        QVTextSetClearColorToJoinedEmoji(*copy);
        text = std::move(copy);
    } else if (sourceText.use_count() == 1) {
        // Nobody else holds the text (a caller's temporary): nobody can change
        // it any more, so it is kept as it is rather than copied.
        text = sourceText;
    } else {
        text = std::static_pointer_cast<const typeset::AttributedString>(sourceText->copy());
    }
    std::shared_ptr<QVTextContainer> container = source->readOnlyCopy();
    std::uint64_t maximumRows = container->maximumNumberOfRows();

    auto layout = std::make_shared<QVTextLayout>();
    layout->text_ = text;
    layout->container_ = container;
    layout->range_ = range;
    const bool vertical = container->isVerticalForm();

    // 5. The region, in the typesetter's coordinates (mirrored vertically).
    gfx::Size size = container->size();
    gfx::EdgeInsets insets = container->insets();
    gfx::Rect inner{insets.left, insets.top, size.width - insets.left - insets.right,
                    size.height - insets.top - insets.bottom};
    std::optional<gfx::Path> path = container->path();
    std::vector<gfx::Path> exclusions = container->exclusionPaths();
    const gfx::AffineTransform mirror = gfx::AffineTransform::scale(1, -1);
    bool rectangular = false;
    gfx::Rect box;
    gfx::Path region;
    if (!path && exclusions.empty()) {
        box = inner.standardized();
        rectangular = true;
    } else if (std::optional<gfx::Rect> rect = path && exclusions.empty() ? path->asRect() : std::nullopt) {
        box = rect->standardized();
        rectangular = true;
    } else {
        region = path ? *path : gfx::Path::withRect(inner);
        for (const auto& exclusion : exclusions) region.append(exclusion);
        box = region.bounds();
        region.apply(mirror);
    }

    // 6-7. Frame attributes, framesetter and frame.
    typeset::FrameAttributes attributes;
    attributes.evenOdd = container->isPathFillEvenOdd();
    attributes.pathWidth = std::max(0.0, container->pathLineWidth());
    attributes.progression = vertical ? typeset::FrameProgression::RightToLeft : typeset::FrameProgression::TopToBottom;
    auto framesetter =
        typeset::Framesetter::create(text, before && before->frameSetter_ ? before->frameSetter_.get() : nullptr);
    if (!framesetter) return nullptr;
    // The frame before the edit lends the lines the edit cannot reach.
    const typeset::TypesetFrame* beforeFrame = before && before->frameSetter_ ? before->frame_.get() : nullptr;
    typeset::TypesetFramePtr frame =
        rectangular ? framesetter->createFrame(range, box.applying(mirror).standardized(), attributes, beforeFrame)
                    : framesetter->createFrame(range, region, attributes, beforeFrame);
    if (!frame) return nullptr;

    // 8-9. Lines and rows.
    std::vector<std::shared_ptr<QVTextLine>> lines;
    gfx::Rect unionRect;
    std::int64_t rowIndex = -1;
    const auto& ctLines = frame->lines();
    const auto& origins = frame->lineOrigins();
    // Lines are counted once, as they go into the list: thousands of lines share a count.
    const QVTextLine* previous = nullptr;
    // A line kept from the layout before, in the same place, keeps its line
    // object where nothing changes lines after they are made.
    const bool shareLines = before && !vertical && !container->linePositionModifier() && before->container_ &&
                            !before->container_->linePositionModifier();
    std::size_t shared = 0;
    // Lines the frame moved below an edit come from the lines the layout
    // before made of them: as many before each as its frame had, but for a
    // few without runs it left out.
    const bool moveLines = shareLines && frame->linesMoved() > 0;
    std::size_t leftOut = 0;
    constexpr std::size_t kLeftOutLooked = 8;
    lines.reserve(ctLines.size());
    // The lines made here are kept together in chunks, read in order by the
    // next edit's layout.
    std::shared_ptr<QVTextLineChunk> chunk;
    auto stored = [&chunk](QVTextLine&& made) {
        if (!chunk || chunk->lines.size() == QVTextLineChunk::kLines) chunk = std::make_shared<QVTextLineChunk>();
        chunk->lines.push_back(std::move(made));
        return std::shared_ptr<QVTextLine>(chunk, &chunk->lines.back());
    };
    // Rows are tabled as the lines come, unless a modifier moves the lines
    // afterwards: a long text's lines are walked once, not once per table.
    const bool modified = container->linePositionModifier() != nullptr;
    std::vector<std::size_t> rowsIndex;
    std::vector<QVTextRowEdge> rowsEdge;
    if (!modified) {
        rowsIndex.reserve(ctLines.size());
        rowsEdge.reserve(ctLines.size());
    }
    // A row's first line starts its edge, the others widen it.
    auto addToRow = [&](std::size_t r, const QVTextLine& line, const gfx::Rect& b, bool first) {
        if (first) {
            rowsIndex[r] = line.index;
            rowsEdge[r] = vertical ? QVTextRowEdge{b.maxX(), b.minX()} : QVTextRowEdge{b.minY(), b.maxY()};
        } else if (vertical) {
            rowsEdge[r].head = std::max(rowsEdge[r].head, b.maxX());
            rowsEdge[r].foot = std::min(rowsEdge[r].foot, b.minX());
        } else {
            rowsEdge[r].head = std::min(rowsEdge[r].head, b.minY());
            rowsEdge[r].foot = std::max(rowsEdge[r].foot, b.maxY());
        }
    };
    std::size_t attachmentCount = 0;
    for (std::size_t i = 0; i < ctLines.size(); ++i) {
        const auto& ctLine = ctLines[i];
        const QVTextLine* moved = nullptr;
        if (moveLines && i >= frame->firstMovedLine() && i - frame->firstMovedLine() < frame->linesMoved()) {
            const std::size_t k = frame->firstMovedLineBefore() + (i - frame->firstMovedLine());
            const std::size_t was = leftOut;
            bool found = false;
            for (std::size_t look = 0; look < kLeftOutLooked && leftOut <= k && !found; ++look) {
                const std::size_t at = k - leftOut;
                found = at < before->lines_.size() && before->lines_[at]->CTLine() == ctLine;
                if (found && before->lines_[at]->attachments().empty()) moved = before->lines_[at].get();
                if (!found) ++leftOut;
            }
            if (!found) leftOut = was;
        }
        // The line the layout before has in this place for the same typeset line.
        const QVTextLine* same = shareLines && shared == lines.size() && shared < before->lines_.size() &&
                                         before->lines_[shared]->CTLine() == ctLine
                                     ? before->lines_[shared].get()
                                     : nullptr;
        // Only a line cut here is read for runs (a line of the layout before has
        // them): reading every typeset line of a long text cost a miss each.
        if (!moved && !same && ctLine->runs().empty()) continue;
        gfx::Point origin = i < origins.size() ? origins[i] : gfx::Point{};
        gfx::Point position{origin.x + box.origin.x, box.origin.y + box.size.height - origin.y};
        const std::size_t shift = frame->lineShift(i);
        std::shared_ptr<QVTextLine> line;
        if (same && same->position() == position && same->stringShift() == shift)
            line = before->lines_[shared];
        else if (moved)
            line = stored(QVTextLine::lineMovedFrom(*moved, position, shift - moved->stringShift()));
        else
            line = stored(QVTextLine::lineWithCTLineValue(ctLine, position, vertical, shift));
        gfx::Rect b = line->bounds();
        bool newRow = true;
        if (previous && !rectangular && position.x != previous->position().x) {
            gfx::Point pp = previous->position();
            gfx::Rect pb = previous->bounds();
            if (!vertical) {
                newRow = b.size.height > pb.size.height ? !(b.minY() < pp.y && pp.y < b.maxY())
                                                        : !(pb.minY() < position.y && position.y < pb.maxY());
            } else {
                newRow = b.size.width > pb.size.width ? !(b.minX() - b.size.width < pp.x && pp.x < b.minX())
                                                      : !(pb.minX() - pb.size.width < position.x && position.x < pb.minX());
            }
        }
        if (newRow) ++rowIndex;
        // A shared line is never written: the layout before may be read on another thread.
        bool reused = shareLines && shared == lines.size() && shared < before->lines_.size() &&
                      line == before->lines_[shared];
        if (reused && (line->index != lines.size() || line->row != static_cast<std::size_t>(rowIndex))) {
            line = QVTextLine::lineWithCTLine(ctLine, position, vertical, shift);
            reused = false;
        }
        if (reused) {
            ++shared;
        } else {
            line->index = lines.size();
            line->row = static_cast<std::size_t>(rowIndex);
        }
        // The first kept line starts the union (a skipped empty line never drags in the origin).
        if (lines.empty()) {
            unionRect = b;
        } else if (maximumRows == 0 || line->row < maximumRows) {
            unionRect = qvUnion(unionRect, b);
        }
        if (!modified) {
            const bool first = line->row == rowsIndex.size();
            if (first) {
                rowsIndex.emplace_back();
                rowsEdge.emplace_back();
            }
            addToRow(line->row, *line, b, first);
        }
        attachmentCount += line->attachments().size();
        previous = line.get();
        lines.push_back(std::move(line));
    }
    std::size_t rowCount = static_cast<std::size_t>(rowIndex + 1);

    // 10. Row limit.
    bool cutOff = false;
    if (rowCount > 0) {
        if (maximumRows > 0 && rowCount > maximumRows) {
            while (!lines.empty() && lines.back()->row >= maximumRows) lines.pop_back();
            rowCount = maximumRows;
            cutOff = true;
        } else {
            cutOff = lines.back()->range().end() < text->length();
        }
    }

    // 11. Line position modifier.
    if (rowCount > 0) {
        if (auto modifier = container->linePositionModifier()) {
            modifier->modifyLines(lines, *text, *container);
            unionRect = lines.empty() ? gfx::Rect{} : lines.front()->bounds();
            for (std::size_t i = 1; i < lines.size(); ++i) unionRect = qvUnion(unionRect, lines[i]->bounds());
        }
    }

    // 12. Row tables (made with the lines above, but for modified lines).
    if (modified) {
        rowsIndex.assign(rowCount, 0);
        rowsEdge.assign(rowCount, {});
        std::int64_t lastRow = -1;
        for (const auto& line : lines) {
            std::size_t r = line->row;
            if (r >= rowCount) continue;
            addToRow(r, *line, line->bounds(), static_cast<std::int64_t>(r) != lastRow);
            lastRow = static_cast<std::int64_t>(r);
        }
    }
    rowsIndex.resize(rowCount);
    rowsEdge.resize(rowCount);
    for (std::size_t r = 1; r < rowCount; ++r) {
        double shared = (rowsEdge[r - 1].foot + rowsEdge[r].head) * 0.5;
        rowsEdge[r - 1].foot = shared;
        rowsEdge[r].head = shared;
    }

    // 13. Bounding size, rounded up to whole device pixels.
    {
        gfx::Rect e = unionRect;
        if (path) {
            double half = container->pathLineWidth() > 0 ? container->pathLineWidth() / 2 : 0;
            e = {e.origin.x - half, e.origin.y - half, e.size.width + 2 * half, e.size.height + 2 * half};
        } else {
            e = {e.origin.x - insets.left, e.origin.y - insets.top, e.size.width + insets.left + insets.right,
                 e.size.height + insets.top + insets.bottom};
        }
        gfx::Rect r = e.standardized();
        double width = vertical ? size.width - r.minX() : r.maxX();
        layout->textBoundingSize_ = {qvPixelCeil(width), qvPixelCeil(r.maxY())};
        layout->textBoundingRect_ = unionRect;
    }

    // 14. Visible range.
    base::Range visible = frame->visibleStringRange();
    if (cutOff && !lines.empty()) {
        std::size_t end = lines.back()->range().end();
        visible.length = end > visible.location ? end - visible.location : 0;
    }

    // 15. Truncation.
    std::shared_ptr<const typeset::AttributedString> token;
    if (cutOff && !lines.empty() && container->truncationType() != QVTextTruncationTypeNone) {
        const auto& last = lines.back();
        token = container->truncationToken();
        if (!token) {
            typeset::TextAttributes tokenAttributes;
            const auto& runs = last->CTLine()->runs();
            if (!runs.empty()) {
                // The last run in string order.
                const typeset::TypesetRun* lastRun = runs.front().get();
                for (const auto& run : runs)
                    if (run->stringRange().location >= lastRun->stringRange().location) lastRun = run.get();
                tokenAttributes = lastRun->attributes();
                tokenAttributes.remove(QVTextAttachmentAttributeName);
                // An ellipsis never takes an attachment's box.
                tokenAttributes.remove(typeset::attr::kRunDelegate);
                tokenAttributes.remove(QVTextBackedStringAttributeName);
                double fontSize = lastRun->font() ? lastRun->font()->pointSize() : 12;
                tokenAttributes.setFont(typeset::Font::systemFont(fontSize * 0.9));
            }
            token = typeset::AttributedString::make(QVTextTruncationEllipsis, tokenAttributes);
        }
        auto tokenLine = typeset::TypesetLine::create(*token);
        auto lastText = text->attributedSubstring(last->range());
        if (tokenLine && lastText) {
            lastText->append(*token);
            auto fullLine = typeset::TypesetLine::create(*lastText);
            double available = rectangular ? (vertical ? box.size.height : box.size.width) : last->bounds().size.width;
            typeset::TruncationType type = container->truncationType() == QVTextTruncationTypeStart
                                               ? typeset::TruncationType::Start
                                           : container->truncationType() == QVTextTruncationTypeMiddle
                                               ? typeset::TruncationType::Middle
                                               : typeset::TruncationType::End;
            auto truncated = fullLine ? fullLine->truncated(available, type, tokenLine) : nullptr;
            if (truncated) {
                auto line = QVTextLine::lineWithCTLine(truncated, last->position(), vertical);
                line->index = last->index;
                line->row = last->row;
                layout->truncatedLine_ = line;
            }
        }
    }

    // 16. Vertical draw modes.
    if (vertical) {
        for (auto& line : lines) line->computeVerticalRotateRange(text->utf16());
        if (layout->truncatedLine_) {
            // Its string indices refer to the last line's text followed by the token.
            std::u16string truncatedText = text->utf16();
            if (token) truncatedText.insert(lines.back()->range().end(), token->utf16());
            layout->truncatedLine_->computeVerticalRotateRange(truncatedText);
        }
    }

    // 17. Flags.
    if (visible.length > 0) {
        layout->needDrawText_ = true;
        auto visit = [&layout](const typeset::TextAttributes& a, base::Range, bool&) {
            qvSetFlags(*layout, a, layout->containsHighlight_, layout->needDrawBlockBorder_,
                       layout->needDrawBackgroundBorder_, layout->needDrawShadow_, layout->needDrawUnderline_,
                       layout->needDrawAttachment_, layout->needDrawInnerShadow_, layout->needDrawStrikethrough_,
                       layout->needDrawBorder_);
        };
        text->enumerateAttributes(visible, false, visit);
        if (layout->truncatedLine_ && token) token->enumerateAttributes({0, token->length()}, false, visit);
    }

    // 18. Attachments, the lists sized once; each content once, in order of first use
    // (found through a set: a long text may show thousands of attachments).
    // Lines none of which holds one (most of a long text) are not walked again.
    if (attachmentCount > 0 || modified || layout->truncatedLine_) {
        auto shownLine = [&layout](const std::shared_ptr<QVTextLine>& line) -> const QVTextLine& {
            return layout->truncatedLine_ && layout->truncatedLine_->index == line->index ? *layout->truncatedLine_
                                                                                           : *line;
        };
        attachmentCount = 0;
        for (const auto& line : lines) attachmentCount += shownLine(line).attachments().size();
        layout->attachments_.reserve(attachmentCount);
        layout->attachmentRanges_.reserve(attachmentCount);
        layout->attachmentRects_.reserve(attachmentCount);
        std::unordered_set<const base::Object*> contents;
        for (const auto& line : lines) {
            const QVTextLine& shown = shownLine(line);
            for (std::size_t i = 0; i < shown.attachments().size(); ++i) {
                layout->attachments_.push_back(shown.attachments()[i]);
                layout->attachmentRanges_.push_back(shown.attachmentRanges()[i]);
                layout->attachmentRects_.push_back(shown.attachmentRects()[i]);
                const auto& content = shown.attachments()[i]->content;
                if (content && contents.insert(content.get()).second) layout->attachmentContents_.push_back(content);
            }
        }
    }

    // 19.
    layout->frameSetter_ = std::move(framesetter);
    layout->frame_ = std::move(frame);
    layout->lines_ = std::move(lines);
    layout->rowCount_ = rowCount;
    layout->visibleRange_ = visible;
    layout->lineRowsIndex_ = std::move(rowsIndex);
    layout->lineRowsEdge_ = std::move(rowsEdge);
    return layout;
}

std::shared_ptr<QVTextLayout> QVTextLayout::layoutWithContainerSize(
    gfx::Size size, const std::shared_ptr<const typeset::AttributedString>& text) {
    return layoutWithContainer(QVTextContainer::containerWithSize(size), text);
}

std::shared_ptr<QVTextLayout> QVTextLayout::layoutWithContainer(
    const std::shared_ptr<const QVTextContainer>& container, const std::shared_ptr<const typeset::AttributedString>& text) {
    if (!text) return nullptr;
    return layoutWithContainer(container, text, {0, text->length()});
}

std::shared_ptr<QVTextLayout> QVTextLayout::layoutWithContainer(
    const std::shared_ptr<const QVTextContainer>& container, const std::shared_ptr<const typeset::AttributedString>& text,
    base::Range range) {
    return QVTextLayoutBuilder::build(container, text, range, nullptr);
}

std::shared_ptr<QVTextLayout> QVTextLayout::layoutWithContainer(
    const std::shared_ptr<const QVTextContainer>& container, const std::shared_ptr<const typeset::AttributedString>& text,
    base::Range range, const std::shared_ptr<const QVTextLayout>& previous) {
    return QVTextLayoutBuilder::build(container, text, range, previous.get());
}

std::optional<std::vector<std::shared_ptr<QVTextLayout>>> QVTextLayout::layoutWithContainers(
    const std::vector<std::shared_ptr<const QVTextContainer>>& containers,
    const std::shared_ptr<const typeset::AttributedString>& text) {
    if (!text) return std::nullopt;
    return layoutWithContainers(containers, text, {0, text->length()});
}

std::optional<std::vector<std::shared_ptr<QVTextLayout>>> QVTextLayout::layoutWithContainers(
    const std::vector<std::shared_ptr<const QVTextContainer>>& containers,
    const std::shared_ptr<const typeset::AttributedString>& text, base::Range range) {
    if (!text || !range.fitsIn(text->length())) return std::nullopt;
    std::vector<std::shared_ptr<QVTextLayout>> layouts;
    std::int64_t remaining = static_cast<std::int64_t>(range.length);
    for (const auto& container : containers) {
        auto layout = layoutWithContainer(container, text, range);
        if (!layout) return std::nullopt;
        std::size_t shown = layout->visibleRange().length;
        layouts.push_back(layout);
        remaining -= static_cast<std::int64_t>(shown);
        if (remaining <= 0) {
            range = {text->length(), 0};
        } else {
            range = {range.location + shown, static_cast<std::size_t>(remaining)};
        }
    }
    return layouts;
}

void QVTextLayoutReleaseInBackground(std::shared_ptr<const QVTextLayout> layout) {
    if (!layout) return;
    QVQueueForQOS(QVQualityOfServiceUtility).async([layout = std::move(layout)]() mutable {
        if (!layout->attachments().empty()) {
            auto text = layout->text();
            layout.reset();
            base::DispatchQueue::main().async([text = std::move(text)]() mutable { text.reset(); });
        }
        layout.reset();
    });
}

const QVTextLine& QVTextLayout::lineToDraw(const QVTextLine& line) const {
    if (truncatedLine_ && truncatedLine_->index == line.index) return *truncatedLine_;
    return line;
}

base::ObjectPtr QVTextLayout::copy() const { return std::const_pointer_cast<base::Object>(self()); }

void QVTextLayout::encodeWithCoder(base::KeyedArchiver& coder) const {
    if (text_) {
        if (auto data = QVTextArchiveToData(*text_)) coder.encodeObject(data, "text");
    }
    if (container_) coder.encodeObject(std::const_pointer_cast<QVTextContainer>(container_), "container");
    coder.encodeObject(base::Value::make(range_), "range");
}

bool QVTextLayout::initWithCoder(base::KeyedUnarchiver& coder) {
    auto data = coder.decodeObjectOfClass<base::Data>("text");
    auto container = coder.decodeObjectOfClass<QVTextContainer>("container");
    auto rangeValue = coder.decodeObjectOfClass<base::Value>("range");
    if (coder.hasFailed() || !data || !container || !rangeValue) return false;
    auto range = rangeValue->get<base::Range>();
    auto text = QVTextUnarchiveFromData(data);
    if (!range || !text) return false;
    auto built = layoutWithContainer(container, text, *range);
    if (!built) return false;
    adopt(std::move(*built));
    return true;
}

void QVTextLayout::adopt(QVTextLayout&& built) {
    containsHighlight_ = built.containsHighlight_;
    needDrawBlockBorder_ = built.needDrawBlockBorder_;
    needDrawBackgroundBorder_ = built.needDrawBackgroundBorder_;
    needDrawShadow_ = built.needDrawShadow_;
    needDrawUnderline_ = built.needDrawUnderline_;
    needDrawText_ = built.needDrawText_;
    needDrawAttachment_ = built.needDrawAttachment_;
    needDrawInnerShadow_ = built.needDrawInnerShadow_;
    needDrawStrikethrough_ = built.needDrawStrikethrough_;
    needDrawBorder_ = built.needDrawBorder_;
    container_ = std::move(built.container_);
    text_ = std::move(built.text_);
    frameSetter_ = std::move(built.frameSetter_);
    frame_ = std::move(built.frame_);
    lines_ = std::move(built.lines_);
    truncatedLine_ = std::move(built.truncatedLine_);
    attachments_ = std::move(built.attachments_);
    attachmentRanges_ = std::move(built.attachmentRanges_);
    attachmentRects_ = std::move(built.attachmentRects_);
    attachmentContents_ = std::move(built.attachmentContents_);
    rowCount_ = built.rowCount_;
    lineRowsIndex_ = std::move(built.lineRowsIndex_);
    lineRowsEdge_ = std::move(built.lineRowsEdge_);
    range_ = built.range_;
    visibleRange_ = built.visibleRange_;
    textBoundingSize_ = built.textBoundingSize_;
    textBoundingRect_ = built.textBoundingRect_;
}

#include <algorithm>

#include "app/Tools/Text/QVTextAttribute.h"
#include "app/Tools/Text/QVTextAttributeNames.h"
#include "app/Tools/Text/QVTextLine.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/TypesetLine.h"
#include "platform/typeset/TypesetRun.h"

namespace {

char32_t qvCodePointAt(const std::u16string& text, std::size_t index) {
    char16_t unit = text[index];
    if (unit >= 0xD800 && unit < 0xDC00 && index + 1 < text.size()) {
        char16_t low = text[index + 1];
        if (low >= 0xDC00 && low < 0xE000) return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
    }
    return unit;
}

QVTextRunGlyphDrawMode qvDrawModeFor(const std::u16string& text, std::size_t from, std::size_t to) {
    if (to <= from || from >= text.size()) return QVTextRunGlyphDrawModeSideways;
    to = std::min(to, text.size());
    if (to - from == 1) {
        char32_t c = text[from];
        if (!QVTextVerticalFormUprightCharacter(c)) return QVTextRunGlyphDrawModeSideways;
        return QVTextVerticalFormShiftCharacter(c) ? QVTextRunGlyphDrawModeUprightShifted : QVTextRunGlyphDrawModeUpright;
    }
    bool upright = false, shift = false;
    for (std::size_t i = from; i < to;) {
        char32_t c = qvCodePointAt(text, i);
        upright = upright || QVTextVerticalFormUprightCharacter(c);
        shift = shift || QVTextVerticalFormShiftCharacter(c);
        i += c > 0xFFFF ? 2 : 1;
    }
    return upright && shift ? QVTextRunGlyphDrawModeUprightShifted : QVTextRunGlyphDrawModeSideways;
}

} // namespace

std::shared_ptr<QVTextLine> QVTextLine::lineWithCTLine(std::shared_ptr<const typeset::TypesetLine> line,
                                                       gfx::Point position, bool vertical) {
    if (!line) return nullptr;
    auto result = std::make_shared<QVTextLine>(position, vertical);
    result->setCTLine(std::move(line));
    return result;
}

std::shared_ptr<QVTextLine> QVTextLine::lineWithCTLine(std::shared_ptr<const typeset::TypesetLine> line,
                                                       gfx::Point position, bool vertical, std::size_t stringShift) {
    if (!line) return nullptr;
    return std::make_shared<QVTextLine>(lineWithCTLineValue(std::move(line), position, vertical, stringShift));
}

QVTextLine QVTextLine::lineWithCTLineValue(std::shared_ptr<const typeset::TypesetLine> line, gfx::Point position,
                                           bool vertical, std::size_t stringShift) {
    QVTextLine result(position, vertical);
    result.stringShift_ = stringShift;
    result.setCTLine(std::move(line));
    return result;
}

void QVTextLine::setCTLine(std::shared_ptr<const typeset::TypesetLine> line) {
    if (line == line_) return;
    line_ = std::move(line);
    if (line_) {
        ascent_ = line_->ascent();
        descent_ = line_->descent();
        leading_ = line_->leading();
        lineWidth_ = line_->width();
        range_ = line_->stringRange();
        range_.location += stringShift_;
        firstGlyphPos_ = 0;
        for (const auto& run : line_->runs()) {
            if (run->glyphCount() == 0) continue;
            firstGlyphPos_ = run->positions().front().x;
            break;
        }
        trailingWhitespaceWidth_ = line_->trailingWhitespaceWidth();
    } else {
        ascent_ = descent_ = leading_ = lineWidth_ = trailingWhitespaceWidth_ = firstGlyphPos_ = 0;
        range_ = {0, 0};
    }
    reloadBounds();
}

void QVTextLine::collectAttachments() {
    const gfx::Point p = position_;
    // Sized once: a long line may hold thousands.
    std::size_t count = 0;
    for (const auto& run : line_->runs())
        if (run->glyphCount() != 0 && run->attributes().has(QVTextAttachmentAttributeName)) ++count;
    if (count == 0) return;
    attachments_.reserve(count);
    attachmentRanges_.reserve(count);
    attachmentRects_.reserve(count);
    for (const auto& run : line_->runs()) {
        if (run->glyphCount() == 0) continue;
        auto attachment = run->attributes().get<QVTextAttachment>(QVTextAttachmentAttributeName);
        if (!attachment) continue;
        gfx::Point r = run->positions().front();
        typeset::TypographicBounds b = run->typographicBounds();
        gfx::Rect rect = vertical_ ? gfx::Rect{p.x + r.y - b.descent, p.y + r.x, b.ascent + b.descent, b.width}
                                   : gfx::Rect{p.x + r.x, p.y - r.y - b.ascent, b.width, b.ascent + b.descent};
        attachments_.push_back(std::const_pointer_cast<QVTextAttachment>(attachment));
        base::Range range = run->stringRange();
        range.location += stringShift_;
        attachmentRanges_.push_back(range);
        attachmentRects_.push_back(rect);
    }
}

void QVTextLine::computeVerticalRotateRange(const std::u16string& text) {
    verticalRotateRange.clear();
    if (!line_ || line_->runs().empty()) return;
    for (const auto& run : line_->runs()) {
        verticalRotateRange.emplace_back();
        auto& groups = verticalRotateRange.back();
        std::size_t n = run->glyphCount();
        if (n == 0) continue;
        const auto& indices = run->stringIndices();
        bool colorGlyphs = run->font() && (run->font()->symbolicTraits() & typeset::Font::kTraitColorGlyphs);
        auto modeOf = [&](std::size_t g) {
            if (colorGlyphs) return QVTextRunGlyphDrawModeUpright;
            std::size_t from = indices[g] + stringShift_;
            std::size_t to = (g + 1 < n ? indices[g + 1] : run->stringRange().end()) + stringShift_;
            if (to <= from) return QVTextRunGlyphDrawModeSideways;
            return qvDrawModeFor(text, from, to);
        };
        std::size_t groupStart = 0;
        QVTextRunGlyphDrawMode mode = modeOf(0);
        for (std::size_t g = 1; g < n; ++g) {
            QVTextRunGlyphDrawMode next = modeOf(g);
            if (next == mode) continue;
            groups.push_back({{groupStart, g - groupStart}, mode});
            groupStart = g;
            mode = next;
        }
        groups.push_back({{groupStart, n - groupStart}, mode});
    }
}

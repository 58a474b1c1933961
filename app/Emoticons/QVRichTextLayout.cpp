#include "app/Emoticons/QVRichTextLayout.h"

#include <algorithm>

#include "app/Emoticons/QVRichTextRunDelegate.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Framesetter.h"
#include "platform/typeset/RunDelegate.h"

std::shared_ptr<QVRichTextLayout> QVRichTextLayout::layoutWithText(
    std::shared_ptr<const typeset::AttributedString> text, gfx::Size fitSize) {
    if (!text) return nullptr;
    auto layout = std::make_shared<QVRichTextLayout>();
    layout->setText(std::move(text));
    layout->setSizeToFit(fitSize);
    layout->layout();
    return layout;
}

void QVRichTextLayout::setText(std::shared_ptr<const typeset::AttributedString> text) {
    if (text == text_) return;
    text_ = std::move(text);
    needLayout_ = true;
}

void QVRichTextLayout::setSizeToFit(gfx::Size size) {
    if (size == sizeToFit_) return;
    sizeToFit_ = size;
    needLayout_ = true;
}

void QVRichTextLayout::layoutIfNeeded() {
    if (!needLayout_) return;
    needLayout_ = false;
    layout();
}

void QVRichTextLayout::layout() {
    frame_ = nullptr;
    if (!text_ || text_->length() == 0) return;
    const double fitWidth = sizeToFit_.width, fitHeight = sizeToFit_.height;
    auto setter = typeset::Framesetter::create(*text_);
    if (!setter) return;
    auto typesetFrame = setter->createFrame({0, 0}, gfx::Rect{0, 0, fitWidth, fitHeight});
    if (!typesetFrame) return;

    auto frame = std::make_shared<QVRichTextFrame>();
    frame->setter = setter;
    frame->frame = typesetFrame;
    const auto& lines = typesetFrame->lines();
    const auto& origins = typesetFrame->lineOrigins();
    double maxX = 0, maxY = 0;
    bool attached = false;
    frame->lines.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& line = lines[i];
        const gfx::Point origin = origins[i];
        const auto& bounds = line->typographicBounds();
        QVRichTextLine richLine;
        richLine.line = line;
        richLine.range = line->stringRange();
        richLine.rect = {origin.x, fitHeight - origin.y - bounds.ascent, bounds.width, bounds.ascent + bounds.descent};
        maxX = std::max(maxX, richLine.rect.maxX());
        maxY = std::max(maxY, richLine.rect.maxY());
        double offset = 0;
        richLine.runs.reserve(line->runs().size());
        for (const auto& run : line->runs()) {
            const auto runBounds = run->typographicBounds();
            auto richRun = std::make_shared<QVRichTextRun>();
            richRun->run = run;
            richRun->range = run->stringRange();
            richRun->rect = {origin.x + offset, fitHeight - origin.y - runBounds.ascent, runBounds.width,
                             runBounds.ascent + runBounds.descent};
            richRun->lineIndex = i;
            richRun->attributes = run->attributes();
            if (const auto& delegate = run->delegate())
                richRun->delegate = std::dynamic_pointer_cast<QVRichTextRunDelegate>(delegate->payload());
            if (richRun->delegate) {
                frame->attachedRuns.push_back(richRun);
                attached = true;
            }
            richLine.runs.push_back(std::move(richRun));
            offset += runBounds.width;
        }
        frame->lines.push_back(std::move(richLine));
    }
    size_ = {maxX, maxY + (attached ? 2 : 0)};
    frame_ = std::move(frame);
}

std::size_t QVRichTextLayout::lineCount() const { return frame_ ? frame_->lines.size() : 0; }

double QVRichTextLayout::heightForLineCount(std::size_t count) const {
    const std::size_t lines = lineCount();
    if (lines == 0) return 0;
    if (count == 0 || count > lines) count = lines;
    return frame_->lines[count - 1].rect.maxY();
}

std::size_t QVRichTextLayout::lineIndexForStringIndex(std::size_t index) const {
    const std::size_t lines = lineCount();
    if (lines == 0 || !text_ || index > text_->length()) return kQVRichTextNotFound;
    if (lines == 1) return 0;
    for (std::size_t i = 0; i < lines; ++i) {
        const auto range = frame_->lines[i].range;
        if (range.location <= index && index < range.location + range.length) return i;
    }
    return kQVRichTextNotFound;
}

std::size_t QVRichTextLayout::lineIndexForPoint(gfx::Point point) const {
    const std::size_t lines = lineCount();
    if (lines == 0 || point.x < 0 || point.y < 0) return kQVRichTextNotFound;
    if (lines == 1) return 0;
    for (std::size_t i = 0; i < lines; ++i) {
        const gfx::Rect& rect = frame_->lines[i].rect;
        if (point.y < rect.minY() || point.y > rect.maxY()) continue;
        const bool inside = point.x >= rect.minX() && point.x < rect.maxX() && point.y >= rect.minY() &&
                            point.y < rect.maxY();
        return inside ? i : kQVRichTextNotFound;
    }
    return kQVRichTextNotFound;
}

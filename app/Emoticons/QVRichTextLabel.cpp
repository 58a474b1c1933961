#include "app/Emoticons/QVRichTextLabel.h"

#include <algorithm>
#include <cmath>

#include "app/Emoticons/QVRichTextBackedStr.h"
#include "app/Emoticons/QVRichTextLayout.h"
#include "app/Emoticons/QVRichTextParser.h"
#include "app/Emoticons/QVRichTextRunDelegate.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "app/Tools/QVAnimatedImage.h"
#include "app/Tools/QVAnimatedImageView.h"
#include "platform/base/Timer.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/TypesetFrame.h"
#include "platform/typeset/TypesetLine.h"
#include "platform/ui/Event.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Touch.h"

namespace {

double qvRichTextLabelDistance(gfx::Point a, gfx::Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

bool qvRichTextLabelIsAnimated(const gfx::Image& image) {
    if (image.frames().size() >= 2) return true;
    auto animated = dynamic_cast<const QVAnimatedImage*>(&image);
    return animated && animated->animatedImageCount() > 1;
}

constexpr char16_t kQVRichTextEllipsis[] = u"\u2026";

} // namespace

std::shared_ptr<QVRichTextLabel> QVRichTextLabel::create(const gfx::Rect& frame) {
    return std::make_shared<QVRichTextLabel>(frame);
}

std::shared_ptr<QVRichTextLabel> QVRichTextLabel::labelWithLayout(std::shared_ptr<QVRichTextLayout> layout) {
    auto label = create();
    label->setLayout(std::move(layout));
    label->adjustSizeForLayout();
    return label;
}

QVRichTextLabel::QVRichTextLabel(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::clearColor());
}

QVRichTextLabel::~QVRichTextLabel() { stopHoldTimer(); }

void QVRichTextLabel::setMaxLineCount(std::size_t count) {
    if (count == maxLineCount_) return;
    maxLineCount_ = count;
    setNeedsDisplay();
}

void QVRichTextLabel::setLayout(std::shared_ptr<QVRichTextLayout> layout) {
    layout_ = std::move(layout);
    setNeedsDisplay();
}

void QVRichTextLabel::setSizeAndLayout(std::shared_ptr<QVRichTextLayout> layout) {
    setLayout(std::move(layout));
    adjustSizeForLayout();
}

void QVRichTextLabel::adjustSizeForLayout() {
    if (!layout_) return;
    const gfx::Rect current = frame();
    const double width = layout_->size().width + contentInsets_.left + contentInsets_.right;
    const double height = layout_->heightForLineCount(maxLineCount_) + contentInsets_.top + contentInsets_.bottom;
    setFrame({current.origin.x, current.origin.y, width, height});
}

void QVRichTextLabel::setFrame(const gfx::Rect& frame) {
    const gfx::Rect current = this->frame();
    if (current.width() != frame.width() || current.height() != frame.height()) setNeedsDisplay();
    ui::View::setFrame(frame);
}

std::string QVRichTextLabel::displayedText() const {
    return layout_ && layout_->text() ? layout_->text()->string() : std::string();
}

void QVRichTextLabel::draw(gfx::Context& context, const gfx::Rect&) {
    auto self = sharedView();
    for (const auto& view : attachedViews_)
        if (view->superview() == self) view->removeFromSuperview();
    attachedViews_.clear();
    if (!layout_ || layout_->lineCount() == 0) return;
    drawLines(context);
    placeInlineObjects(context);
}

void QVRichTextLabel::drawLines(gfx::Context& context) {
    const auto& frame = *layout_->frame();
    const std::size_t count = layout_->lineCount();
    const double fitWidth = layout_->sizeToFit().width, fitHeight = layout_->sizeToFit().height;
    context.save();
    // The fit box starts at the insets.
    context.translate(contentInsets_.left, contentInsets_.top);
    if (maxLineCount_ == 0 || maxLineCount_ >= count) {
        // The typeset frame draws in its box's mirror (y = −box y): its bottom goes to the fit height.
        context.translate(0, fitHeight);
        frame.frame->draw(context);
        context.restore();
        return;
    }
    const auto& origins = frame.frame->lineOrigins();
    const auto& text = *layout_->text();
    for (std::size_t i = 0; i < count && i < maxLineCount_; ++i) {
        const auto& line = frame.lines[i];
        const gfx::Point origin{origins[i].x, fitHeight - origins[i].y};
        if (i + 1 < maxLineCount_) {
            line.line->draw(context, origin);
            continue;
        }
        // The last line shown always ends with "…".
        typeset::TextAttributes attributes;
        if (!line.runs.empty()) {
            if (auto found = text.attributesAt(line.runs.back()->range.location)) attributes = *found;
        }
        const typeset::AttributedString token(std::u16string_view(kQVRichTextEllipsis), attributes);
        auto lineText = text.attributedSubstring(line.range);
        std::shared_ptr<const typeset::TypesetLine> truncated;
        if (lineText) {
            lineText->append(token);
            auto tokenLine = typeset::TypesetLine::create(token);
            truncated = typeset::TypesetLine::create(*lineText)->truncated(fitWidth, typeset::TruncationType::End,
                                                                            tokenLine);
        }
        if (truncated) {
            truncated->draw(context, origin);
        } else {
            // Narrower than "…": the line as laid out, cut at the fit width.
            context.save();
            context.clipToRect({0, 0, fitWidth, fitHeight});
            line.line->draw(context, origin);
            context.restore();
        }
    }
    context.restore();
}

void QVRichTextLabel::placeInlineObjects(gfx::Context& context) {
    const double left = contentInsets_.left, top = contentInsets_.top;
    for (const auto& run : layout_->frame()->attachedRuns) {
        if (!run->delegate) continue;
        if (maxLineCount_ != 0 && run->lineIndex >= maxLineCount_) continue;
        const auto& object = run->delegate->object();
        const gfx::Rect rect = run->rect;
        if (auto image = std::dynamic_pointer_cast<gfx::Image>(object)) {
            if (qvRichTextLabelIsAnimated(*image)) {
                auto view = QVAnimatedImageView::create(image);
                view->setContentMode(ui::ContentMode::ScaleAspectFit);
                view->setFrame(rect.offsetBy(left, top));
                addSubview(view);
                attachedViews_.push_back(view);
            } else {
                const gfx::Size size = image->size();
                const double height = size.width > 0 ? rect.width() * size.height / size.width : rect.width();
                ImageQVAdd::drawInRect(*image, context, {rect.minX() + left, rect.minY() + top, rect.width(), height},
                                       ui::ContentMode::ScaleAspectFit, true);
            }
        } else if (auto view = std::dynamic_pointer_cast<ui::View>(object)) {
            const gfx::Rect viewFrame = view->frame();
            view->setFrame({rect.minX() + left, rect.maxY() + top - viewFrame.height(), viewFrame.width(),
                            viewFrame.height()});
            addSubview(view);
            attachedViews_.push_back(view);
        }
    }
}

void QVRichTextLabel::stopHoldTimer() {
    if (holdTimer_) holdTimer_->invalidate();
    holdTimer_ = nullptr;
}

void QVRichTextLabel::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
    if (touches.empty()) return;
    firstPoint_ = touches.front()->locationInView(this);
    firstTime_ = event.timestamp();
    showTouchLinkHighlight();
    tracking_ = true;
    stopHoldTimer();
    if (linkHoldAction || longPressAction) {
        std::weak_ptr<QVRichTextLabel> weakSelf = std::static_pointer_cast<QVRichTextLabel>(sharedView());
        holdTimer_ = base::Timer::scheduled(
            base::fromSeconds(kHoldSeconds), false,
            [weakSelf](base::Timer&) {
                if (auto label = weakSelf.lock()) label->longPressTouch();
            },
            base::RunLoopMode::Common);
    }
}

void QVRichTextLabel::touchesMoved(const ui::TouchSet& touches, const ui::Event&) {
    if (!tracking_ || touches.empty()) return;
    const gfx::Point point = touches.front()->locationInView(this);
    if (qvRichTextLabelDistance(point, firstPoint_) > kTouchSlop) {
        hideTouchLinkHighlight();
        stopHoldTimer();
    } else if (!highlightShown_) {
        showTouchLinkHighlight();
    }
}

void QVRichTextLabel::touchesEnded(const ui::TouchSet& touches, const ui::Event&) {
    if (!touches.empty()) {
        const auto& touch = touches.front();
        const gfx::Point point = touch->locationInView(this);
        if (currentLink_ && qvRichTextLabelDistance(point, firstPoint_) < kTouchSlop && linkTapAction) {
            auto action = linkTapAction;
            const std::string link = *currentLink_;
            action(*this, link);
        } else if (tapAction && touch->timestamp() - firstTime_ < base::fromSeconds(kTapSeconds)) {
            auto action = tapAction;
            action(*this);
        }
    }
    hideTouchLinkHighlight();
    tracking_ = false;
    stopHoldTimer();
}

void QVRichTextLabel::touchesCancelled(const ui::TouchSet&, const ui::Event&) {
    hideTouchLinkHighlight();
    tracking_ = false;
    stopHoldTimer();
}

void QVRichTextLabel::longPressTouch() {
    stopHoldTimer();
    tracking_ = false;
    if (currentLink_ && linkHoldAction) {
        auto action = linkHoldAction;
        const std::string link = *currentLink_;
        action(*this, link);
    } else if (longPressAction) {
        auto action = longPressAction;
        action(*this);
    }
    hideTouchLinkHighlight();
}

bool QVRichTextLabel::gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) {
    return !dynamic_cast<ui::LongPressGestureRecognizer*>(&recognizer) &&
           !dynamic_cast<ui::TapGestureRecognizer*>(&recognizer);
}

void QVRichTextLabel::showTouchLinkHighlight() {
    hideTouchLinkHighlight();
    highlightShown_ = true;
    if (!layout_ || !layout_->frame() || !layout_->text()) return;
    const auto& text = *layout_->text();
    const auto& lines = layout_->frame()->lines;
    const gfx::Point point{firstPoint_.x - contentInsets_.left, firstPoint_.y - contentInsets_.top};
    const std::size_t lineIndex = layout_->lineIndexForPoint(point);
    if (lineIndex == kQVRichTextNotFound || lineIndex >= lines.size()) return;
    const auto& line = lines[lineIndex];
    const std::size_t index = line.line->stringIndexForPosition(point.x - line.rect.minX());
    if (index >= text.length()) return;
    const base::Range all{0, text.length()};
    base::Range linkRange;
    auto value = text.attribute(QVRichTextLinkAttributeName, index, &linkRange, all);
    if (!value && index >= 1) value = text.attribute(QVRichTextLinkAttributeName, index - 1, &linkRange, all);
    auto link = std::dynamic_pointer_cast<const QVRichTextBackedStr>(value);
    if (!link) return;
    currentLink_ = link->str;
    const std::size_t firstLine = layout_->lineIndexForStringIndex(linkRange.location);
    const std::size_t lastLine = layout_->lineIndexForStringIndex(linkRange.location + linkRange.length - 1);
    if (firstLine == kQVRichTextNotFound || lastLine == kQVRichTextNotFound) return;
    std::size_t lastShown = lastLine;
    if (maxLineCount_ != 0) lastShown = std::min(lastShown, maxLineCount_ - 1);
    const std::size_t linkEnd = linkRange.location + linkRange.length;
    for (std::size_t i = firstLine; i <= lastShown && i < lines.size(); ++i) {
        gfx::Rect rect = lines[i].rect;
        if (rect.width() < 2 || rect.height() < 2) continue;
        if (i == firstLine) {
            const double start = lines[i].line->offsetForStringIndex(linkRange.location);
            rect = {rect.minX() + start, rect.minY(), rect.width() - start, rect.height()};
            if (i == lastLine)
                rect = {rect.minX(), rect.minY(), lines[i].line->offsetForStringIndex(linkEnd) - start, rect.height()};
        } else if (i == lastLine) {
            const double end = lines[i].line->offsetForStringIndex(linkEnd);
            rect = {rect.minX(), rect.minY(), end - rect.minX(), rect.height()};
        }
        rect = {rect.minX() + contentInsets_.left - 1, rect.minY() + contentInsets_.top, rect.width() + 2,
                rect.height()};
        auto view = ui::View::create(rect);
        view->setBackgroundColor(gfx::Color::fromWhite(0.4, 0.2));
        view->setUserInteractionEnabled(false);
        view->setCornerRadius(2);
        addSubview(view);
        touchHighlightViews_.push_back(view);
    }
}

void QVRichTextLabel::hideTouchLinkHighlight() {
    highlightShown_ = false;
    currentLink_.reset();
    for (const auto& view : touchHighlightViews_) view->removeFromSuperview();
    touchHighlightViews_.clear();
}

#include "app/Tools/Text/QVTextContainerView.h"

#include <algorithm>
#include <chrono>
#include <string_view>

#include "app/Tools/Text/Component/QVTextDebugOption.h"
#include "app/Tools/Text/QVTextAttribute.h"
#include "app/Tools/Text/QVTextContainer.h"
#include "app/Tools/Text/QVTextLayout.h"
#include "app/Tools/Text/QVTextLine.h"
#include "platform/typeset/AttributedString.h"

std::shared_ptr<QVTextContainerView> QVTextContainerView::create(const gfx::Rect& frame) {
    return std::make_shared<QVTextContainerView>(frame);
}

QVTextContainerView::QVTextContainerView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color(0, 0, 0, 0));
}

void QVTextContainerView::setDebugOption(std::shared_ptr<const QVTextDebugOption> option) {
    bool before = debugOption_ && debugOption_->needDrawDebug();
    bool after = option && option->needDrawDebug();
    debugOption_ = std::move(option);
    if (before != after) setNeedsDisplay();
}

void QVTextContainerView::setTextVerticalAlignment(QVTextVerticalAlignment alignment) {
    if (alignment == textVerticalAlignment_) return;
    textVerticalAlignment_ = alignment;
    setNeedsDisplay();
}

namespace {

std::size_t containerViewRunAt(const typeset::AttributedString& text, std::size_t position) {
    const auto& runs = text.runs();
    auto run = std::upper_bound(runs.begin(), runs.end(), position,
                                [](std::size_t p, const typeset::AttributeRun& r) { return p < r.range.location; });
    return run == runs.begin() ? 0 : static_cast<std::size_t>(run - runs.begin()) - 1;
}

// Same characters with the same attributes, compared in place (no copies: this runs on every keystroke).
bool containerViewSameText(const typeset::AttributedString& a, base::Range x, const typeset::AttributedString& b,
                           base::Range y) {
    if (x.length != y.length || x.location + x.length > a.length() || y.location + y.length > b.length()) return false;
    if (std::u16string_view(a.utf16()).substr(x.location, x.length) !=
        std::u16string_view(b.utf16()).substr(y.location, y.length))
        return false;
    std::size_t i = containerViewRunAt(a, x.location), j = containerViewRunAt(b, y.location);
    std::size_t done = 0;
    while (done < x.length) {
        if (i >= a.runs().size() || j >= b.runs().size()) return false;
        const auto& one = a.runs()[i];
        const auto& other = b.runs()[j];
        if (!(one.attributes == other.attributes)) return false;
        const std::size_t endOne = std::min(one.range.location + one.range.length - x.location, x.length);
        const std::size_t endOther = std::min(other.range.location + other.range.length - y.location, y.length);
        if (endOne != endOther) return false;
        done = endOne;
        ++i;
        ++j;
    }
    return true;
}

bool containerViewSameLine(const QVTextLayout& a, const QVTextLine& x, const QVTextLayout& b, const QVTextLine& y) {
    // A layout after an edit shares only lines the edit left as they were.
    if (&x == &y) return true;
    if (x.bounds() != y.bounds()) return false;
    if (x.attachments().size() != y.attachments().size()) return false;
    // One typeset line, moved along the text by the edit: the same characters and attributes.
    if (x.CTLine() && x.CTLine() == y.CTLine()) return true;
    return containerViewSameText(*a.text(), x.range(), *b.text(), y.range());
}

} // namespace

// The lines that stay as they were (same characters, attributes and place)
// before and after the change need no new pixels; the area of the others, in
// bounds coordinates. Nothing when that cannot be told line by line.
std::optional<gfx::Rect> QVTextContainerView::changedArea(const QVTextLayout* before, const QVTextLayout* after) const {
    if (!before || !after || !before->text() || !after->text()) return std::nullopt;
    if (before->truncatedLine() || after->truncatedLine()) return std::nullopt;
    if (!before->container() || !after->container() || before->container()->isVerticalForm() ||
        after->container()->isVerticalForm())
        return std::nullopt;
    if (debugOption_ && debugOption_->needDrawDebug()) return std::nullopt;
    const gfx::Point from = drawingPoint(before, bounds().size, textVerticalAlignment_);
    const gfx::Point to = drawingPoint(after, bounds().size, textVerticalAlignment_);
    if (from != to) return std::nullopt;
    const auto& a = before->lines();
    const auto& b = after->lines();
    std::size_t head = 0;
    while (head < a.size() && head < b.size() && containerViewSameLine(*before, *a[head], *after, *b[head])) ++head;
    std::size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head &&
           containerViewSameLine(*before, *a[a.size() - 1 - tail], *after, *b[b.size() - 1 - tail]))
        ++tail;
    std::optional<gfx::Rect> area;
    auto add = [&area](const gfx::Rect& rect) { area = area ? area->unionWith(rect) : rect; };
    for (std::size_t i = head; i + tail < a.size(); ++i) add(a[i]->bounds());
    for (std::size_t i = head; i + tail < b.size(); ++i) add(b[i]->bounds());
    if (!area) return gfx::Rect{};
    // Whole rows, with room for what glyphs draw beyond their line (accents, shadows, borders).
    constexpr double kContainerViewOverhang = 12;
    return gfx::Rect{0, area->minY() + to.y - kContainerViewOverhang, bounds().size.width,
                     area->size.height + 2 * kContainerViewOverhang};
}

void QVTextContainerView::setLayout(std::shared_ptr<QVTextLayout> layout) {
    if (layout == layout_) return;
    auto before = std::move(layout_);
    layout_ = std::move(layout);
    attachmentChanged_ = true;
    auto area = attachmentViews_.empty() ? changedArea(before.get(), layout_.get()) : std::nullopt;
    if (!area) {
        setNeedsDisplay();
    } else {
        // The picture is made again whole; only the rows that changed are put on screen again.
        setNeedsDisplayInRect(area->isEmpty() ? gfx::Rect{0, 0, 0, 0} : *area);
    }
}

void QVTextContainerView::setLayoutWithFadeDuration(std::shared_ptr<QVTextLayout> layout, double duration) {
    setContentsFadeDuration(duration);
    setLayout(std::move(layout));
}

void QVTextContainerView::setContentsFadeDuration(double duration) { contentsFadeDuration_ = duration; }

gfx::Point QVTextContainerView::drawingPoint(const QVTextLayout* layout, gfx::Size bounds,
                                             QVTextVerticalAlignment alignment) {
    gfx::Point point{0, 0};
    if (!layout) return point;
    auto size = layout->textBoundingSize();
    bool vertical = layout->container() && layout->container()->isVerticalForm();
    if (alignment == QVTextVerticalAlignmentCenter) {
        if (vertical) point.x = (bounds.width - size.width) * -0.5;
        else point.y = (bounds.height - size.height) * 0.5;
    } else if (alignment == QVTextVerticalAlignmentBottom) {
        if (vertical) point.x = -(bounds.width - size.width);
        else point.y = bounds.height - size.height;
    }
    return point;
}

gfx::Point QVTextContainerView::drawingPoint() const {
    return drawingPoint(layout_.get(), bounds().size, textVerticalAlignment_);
}

void QVTextContainerView::draw(gfx::Context& context, const gfx::Rect&) {
    const auto started = std::chrono::steady_clock::now();
    if (attachmentChanged_) {
        // Contents a client moved elsewhere in the meantime stay where they are.
        for (const auto& weak : attachmentViews_)
            if (auto view = weak.lock(); view && view->superview().get() == this) view->removeFromSuperview();
        attachmentViews_.clear();
    }
    if (layout_) layout_->drawInContext(&context, bounds().size, drawingPoint(), this, debugOption_.get(), {});
    if (attachmentChanged_) {
        attachmentChanged_ = false;
        if (layout_)
            for (const auto& attachment : layout_->attachments())
                if (auto view = std::dynamic_pointer_cast<ui::View>(attachment->content)) attachmentViews_.push_back(view);
    }
    lastDrawSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

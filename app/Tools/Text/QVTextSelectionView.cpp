#include "app/Tools/Text/QVTextSelectionView.h"

#include <algorithm>
#include <cmath>

#include "app/Tools/Text/QVTextUtilities.h"

namespace {

constexpr double kSelectionDotSize = 10;
constexpr double kSelectionGrabberTouchGrow = 14;
constexpr double kSelectionGrabberDotSideGrow = 7;
constexpr double kSelectionBlinkDelay = 0.1;
constexpr double kSelectionBlinkPeriod = 0.5;
constexpr double kSelectionBlinkFade = 0.2;

double selectionPixelRound(double value) {
    const double scale = QVScreenScale();
    return std::round(value * scale) / scale;  // halves away from zero
}

gfx::Rect selectionPixelAligned(const gfx::Rect& rect) {
    gfx::Rect r = rect.standardized();
    const double x = selectionPixelRound(r.origin.x);
    const double y = selectionPixelRound(r.origin.y);
    const double right = selectionPixelRound(r.origin.x + r.size.width);
    const double bottom = selectionPixelRound(r.origin.y + r.size.height);
    return {x, y, right - x, bottom - y};
}

} // namespace

// ---- QVSelectionGrabberDot

std::shared_ptr<QVSelectionGrabberDot> QVSelectionGrabberDot::create(const gfx::Rect& frame) {
    return std::make_shared<QVSelectionGrabberDot>(frame);
}

QVSelectionGrabberDot::QVSelectionGrabberDot(const gfx::Rect& frame) : ui::View(frame), mirror_(ui::View::create()) {
    setUserInteractionEnabled(false);
    mirror_->setUserInteractionEnabled(false);
}

void QVSelectionGrabberDot::setDotColor(const gfx::Color& color) {
    setBackgroundColor(color);
    mirror_->setBackgroundColor(color);
}

void QVSelectionGrabberDot::layoutSubviews() {
    ui::View::layoutSubviews();
    const double radius = std::min(bounds().size.width, bounds().size.height) / 2;
    setCornerRadius(radius);
    mirror_->setBounds(bounds());
    mirror_->setCornerRadius(radius);
}

// ---- QVSelectionGrabber

std::shared_ptr<QVSelectionGrabber> QVSelectionGrabber::create(const gfx::Rect& frame) {
    return std::make_shared<QVSelectionGrabber>(frame);
}

QVSelectionGrabber::QVSelectionGrabber(const gfx::Rect& frame)
    : ui::View(frame), dot_(QVSelectionGrabberDot::create({0, 0, kSelectionDotSize, kSelectionDotSize})) {}

void QVSelectionGrabber::setDotDirection(std::uint64_t direction) {
    dotDirection_ = direction;
    if (dot_->superview().get() != this) addSubview(dot_);
    placeDot();
}

void QVSelectionGrabber::setColor(const gfx::Color& color) {
    setBackgroundColor(color);
    dot_->setDotColor(color);
    color_ = color;
}

void QVSelectionGrabber::layoutSubviews() {
    ui::View::layoutSubviews();
    placeDot();
}

void QVSelectionGrabber::placeDot() {
    gfx::Rect frame = dot_->frame();
    const double w = frame.size.width, h = frame.size.height;
    const double W = bounds().size.width, H = bounds().size.height;
    switch (dotDirection_) {
    case 1: frame.origin = {(W - w) / 2, 0.5 - h}; break;
    case 2: frame.origin = {W - 0.5, (H - h) / 2}; break;
    case 4: frame.origin = {(W - w) / 2, H - 0.5}; break;
    case 8: frame.origin = {0.5 - w, (H - h) / 2}; break;
    default:
        dot_->removeFromSuperview();
        return;
    }
    dot_->setFrame(frame);
}

gfx::Rect QVSelectionGrabber::touchRect() const {
    gfx::Rect rect = frame().insetBy(-kSelectionGrabberTouchGrow, -kSelectionGrabberTouchGrow);
    switch (dotDirection_) {
    case 1:
        rect.origin.y -= kSelectionGrabberDotSideGrow;
        rect.size.height += kSelectionGrabberDotSideGrow;
        break;
    case 2: rect.size.width += kSelectionGrabberDotSideGrow; break;
    case 4: rect.size.height += kSelectionGrabberDotSideGrow; break;
    case 8:
        rect.origin.x -= kSelectionGrabberDotSideGrow;
        rect.size.width += kSelectionGrabberDotSideGrow;
        break;
    default: break;
    }
    return rect;
}

// ---- QVTextSelectionView

std::shared_ptr<QVTextSelectionView> QVTextSelectionView::create(const gfx::Rect& frame) {
    return std::make_shared<QVTextSelectionView>(frame);
}

QVTextSelectionView::QVTextSelectionView(const gfx::Rect& frame)
    : ui::View(frame),
      caretView_(ui::View::create()),
      startGrabber_(QVSelectionGrabber::create()),
      endGrabber_(QVSelectionGrabber::create()) {
    setUserInteractionEnabled(false);
    setClipsToBounds(false);
    caretView_->setHidden(true);
    startGrabber_->setDotDirection(1);
    startGrabber_->setHidden(true);
    endGrabber_->setDotDirection(4);
    endGrabber_->setHidden(true);
    addSubview(startGrabber_);
    addSubview(endGrabber_);
    addSubview(caretView_);
}

QVTextSelectionView::~QVTextSelectionView() {
    if (caretTimer_) caretTimer_->invalidate();
    if (startBlinksRequest_) startBlinksRequest_->invalidate();
}

void QVTextSelectionView::setColor(const gfx::Color& color) {
    color_ = color;
    caretView_->setBackgroundColor(color);
    startGrabber_->setColor(color);
    endGrabber_->setColor(color);
    for (auto& mark : markViews_) mark->setBackgroundColor(color);
}

void QVTextSelectionView::requestStartBlinks() {
    cancelStartBlinks();
    std::weak_ptr<QVTextSelectionView> weakSelf = std::static_pointer_cast<QVTextSelectionView>(shared_from_this());
    startBlinksRequest_ = base::Timer::scheduled(base::fromSeconds(kSelectionBlinkDelay), false, [weakSelf](base::Timer&) {
        if (auto self = weakSelf.lock()) self->_startBlinks();
    });
}

void QVTextSelectionView::cancelStartBlinks() {
    if (startBlinksRequest_) startBlinksRequest_->invalidate();
    startBlinksRequest_.reset();
}

void QVTextSelectionView::setCaretVisible(bool visible) {
    caretVisible_ = visible;
    caretView_->setHidden(!visible);
    caretView_->setAlpha(1);
    cancelStartBlinks();
    if (caretBlinks_) requestStartBlinks();
}

void QVTextSelectionView::setCaretBlinks(bool blinks) {
    if (caretBlinks_ == blinks) return;
    caretView_->setAlpha(1);
    cancelStartBlinks();
    if (blinks) {
        requestStartBlinks();
    } else {
        if (caretTimer_) caretTimer_->invalidate();
        caretTimer_.reset();
    }
    caretBlinks_ = blinks;
}

void QVTextSelectionView::_startBlinks() {
    if (caretTimer_) caretTimer_->invalidate();
    caretTimer_.reset();
    if (!caretVisible_) {
        caretView_->setAlpha(1);
        return;
    }
    // Default mode: the caret holds still while a scroll tracks.
    std::weak_ptr<QVTextSelectionView> weakSelf = std::static_pointer_cast<QVTextSelectionView>(shared_from_this());
    caretTimer_ = base::Timer::scheduled(base::fromSeconds(kSelectionBlinkPeriod), true, [weakSelf](base::Timer& timer) {
        if (auto self = weakSelf.lock())
            self->_doBlink();
        else
            timer.invalidate();
    });
}

void QVTextSelectionView::_doBlink() {
    auto caret = caretView_;
    const double target = caret->alpha() == 1 ? 0 : 1;
    ui::View::animate(kSelectionBlinkFade, 0, ui::AnimationOptions::None, [caret, target] { caret->setAlpha(target); });
}

void QVTextSelectionView::setVerticalForm(bool vertical) {
    if (verticalForm_ == vertical) return;
    verticalForm_ = vertical;
    setCaretRect(caretRect_);
    startGrabber_->setDotDirection(vertical ? 2 : 1);
    endGrabber_->setDotDirection(vertical ? 8 : 4);
}

void QVTextSelectionView::setCaretRect(const gfx::Rect& rect) {
    caretRect_ = rect;
    caretView_->setFrame(_standardCaretRect(rect));
}

gfx::Rect QVTextSelectionView::_standardCaretRect(const gfx::Rect& rect) const {
    gfx::Rect r = rect.standardized();
    const gfx::Size size = bounds().size;
    if (!verticalForm_) {
        if (r.size.width == 0) {
            r.origin.x -= 1;
            r.size.width = 2;
        }
        if (r.origin.x < 0)
            r.origin.x = 0;
        else if (r.origin.x + r.size.width > size.width)
            r.origin.x = size.width - r.size.width;
    } else {
        if (r.size.height == 0) {
            r.origin.y -= 1;
            r.size.height = 2;
        }
        if (r.origin.y < 0)
            r.origin.y = 0;
        else if (r.origin.y + r.size.height > size.height)
            r.origin.y = size.height - r.size.height;
    }
    return selectionPixelAligned(r);
}

void QVTextSelectionView::setSelectionRects(const std::vector<QVTextSelectionRectPtr>& rects) {
    selectionRects_ = rects;
    for (auto& mark : markViews_) mark->removeFromSuperview();
    markViews_.clear();
    startGrabber_->setHidden(true);
    endGrabber_->setHidden(true);
    for (const auto& selection : rects) {
        if (!selection) continue;
        const gfx::Rect rect = selectionPixelAligned(selection->rect);
        if (selection->containsStart || selection->containsEnd) {
            const gfx::Rect caret = _standardCaretRect(rect);
            if (selection->containsStart) {
                startGrabber_->setHidden(false);
                startGrabber_->setFrame(caret);
            }
            if (selection->containsEnd) {
                endGrabber_->setHidden(false);
                endGrabber_->setFrame(caret);
            }
        } else if (rect.size.width > 0 && rect.size.height > 0) {
            auto mark = ui::View::create(rect);
            mark->setBackgroundColor(color_);
            mark->setAlpha(0.2);
            mark->setUserInteractionEnabled(false);
            insertSubview(mark, 0);
            markViews_.push_back(mark);
        }
    }
}

bool QVTextSelectionView::grabberContainsPoint(bool start, gfx::Point point) const {
    const auto& grabber = start ? startGrabber_ : endGrabber_;
    if (grabber->hidden()) return false;
    const gfx::Rect startRect = startGrabber_->touchRect();
    const gfx::Rect endRect = endGrabber_->touchRect();
    if (!startGrabber_->hidden() && !endGrabber_->hidden() && startRect.intersects(endRect)) {
        const auto distance = [point](const gfx::Rect& r) {
            return std::hypot(point.x - r.midX(), point.y - r.midY());
        };
        const bool toStart = distance(startRect) < distance(endRect);  // ties go to the end grabber
        if (toStart != start) return false;
    }
    return (start ? startRect : endRect).contains(point);
}

bool QVTextSelectionView::isGrabberContainsPoint(gfx::Point point) const {
    return isStartGrabberContainsPoint(point) || isEndGrabberContainsPoint(point);
}

bool QVTextSelectionView::isStartGrabberContainsPoint(gfx::Point point) const {
    return grabberContainsPoint(true, point);
}

bool QVTextSelectionView::isEndGrabberContainsPoint(gfx::Point point) const {
    return grabberContainsPoint(false, point);
}

bool QVTextSelectionView::isCaretContainsPoint(gfx::Point point) const {
    if (!caretVisible_) return false;
    return caretRect_.standardized().insetBy(-kSelectionGrabberTouchGrow, -kSelectionGrabberTouchGrow).contains(point);
}

bool QVTextSelectionView::isSelectionRectsContainsPoint(gfx::Point point) const {
    for (const auto& selection : selectionRects_)
        if (selection && selection->rect.standardized().contains(point)) return true;
    return false;
}

#include <algorithm>
#include <cmath>

#include "app/Tools/Text/AttributedStringQVText.h"
#include "app/Tools/Text/PasteboardQVText.h"
#include "app/Tools/Text/QVTextContainerView.h"
#include "app/Tools/Text/QVTextKeyboardManager.h"
#include "app/Tools/Text/QVTextLayout.h"
#include "app/Tools/Text/QVTextLine.h"
#include "app/Tools/Text/QVTextMagnifier.h"
#include "app/Tools/Text/QVTextSelectionView.h"
#include "app/Tools/Text/QVTextUtilities.h"
#include "app/Tools/Text/QVTextView.h"
#include "platform/base/DispatchQueue.h"
#include "platform/typeset/AttributedString.h"
#include "platform/ui/EditMenu.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/TextInputDelegate.h"

namespace {

constexpr double kTextViewAutoScrollTick = 0.1;
constexpr double kTextViewAutoScrollMax = 32;
constexpr double kTextViewMagnifierLift = 6;
constexpr double kTextViewIgnoreTouchAfterMagnifier = 0.15;

std::vector<QVTextSelectionRectPtr> textViewConvertedRects(QVTextView& view,
                                                           std::vector<QVTextSelectionRectPtr> rects) {
    for (auto& rect : rects)
        if (rect) rect->rect = view._convertRectFromLayout(rect->rect);
    return rects;
}

} // namespace

// ---- Conversions and positions

gfx::Rect QVTextView::_convertRectToLayout(gfx::Rect rect) {
    rect.origin = _convertPointToLayout(rect.origin);
    return rect;
}

gfx::Rect QVTextView::_convertRectFromLayout(gfx::Rect rect) {
    rect.origin = _convertPointFromLayout(rect.origin);
    return rect;
}

bool QVTextView::_isTextPositionValid(const QVTextPositionPtr& position) const {
    if (!position) return false;
    auto length = static_cast<std::int64_t>(innerText_->length());
    if (position->offset() < 0 || position->offset() > length) return false;
    if (position->affinity() == QVTextAffinityBackward && (position->offset() == 0 || position->offset() == length))
        return false;
    return true;
}

bool QVTextView::_isTextRangeValid(const QVTextRangePtr& range) const {
    return range && _isTextPositionValid(range->start()) && _isTextPositionValid(range->end());
}

QVTextPositionPtr QVTextView::_correctedTextPosition(const QVTextPositionPtr& position) const {
    if (!position) return nullptr;
    if (_isTextPositionValid(position)) return position;
    auto length = static_cast<std::int64_t>(innerText_->length());
    if (position->offset() <= 0) return QVTextPosition::positionWithOffset(0);
    return QVTextPosition::positionWithOffset(std::min(position->offset(), length));
}

QVTextPositionPtr QVTextView::closestPositionToPoint(gfx::Point point) {
    _updateIfNeeded();
    if (!innerLayout_) return nullptr;
    return _correctedTextPosition(innerLayout_->closestPositionToPoint(_convertPointToLayout(point)));
}

gfx::Rect QVTextView::caretRectForPosition(const QVTextPositionPtr& position) {
    _updateIfNeeded();
    if (!innerLayout_ || !position) return {};
    gfx::Rect rect = innerLayout_->caretRectForPosition(position.get());
    if (QVTextRectIsNull(rect)) return {};
    rect = _convertRectFromLayout(rect).standardized();
    if (rect.size.width == 0) {
        rect.origin.x -= 1;
        rect.size.width = 2;
    }
    const double width = bounds().size.width;
    if (rect.origin.x < 0)
        rect.origin.x = 0;
    else if (rect.origin.x + rect.size.width > width)
        rect.origin.x = width - rect.size.width;
    const double s = QVScreenScale();
    const double x = std::round(rect.origin.x * s) / s, y = std::round(rect.origin.y * s) / s;
    return {x, y, std::round(rect.maxX() * s) / s - x, std::round(rect.maxY() * s) / s - y};
}

// ---- Selection view

void QVTextView::_updateSelectionView() {
    selectionView_->setFrame(containerView_->frame());
    selectionView_->setCaretBlinks(false);
    selectionView_->setCaretVisible(false);
    selectionView_->setSelectionRects({});
    auto effect = QVTextEffectWindow::sharedWindow();
    if (effect) effect->hideSelectionDot(selectionView_);
    if (!innerLayout_) return;

    QVTextRangePtr range = trackingTouch_ && trackingRange_ ? trackingRange_ : selectedTextRange_;
    std::vector<QVTextSelectionRectPtr> rects;
    bool dots = false;
    if (markedTextRange_) {
        rects = textViewConvertedRects(*this, innerLayout_->selectionRectsWithoutStartAndEndForRange(markedTextRange_));
        if (!range->isEmpty()) {
            auto ends = textViewConvertedRects(*this, innerLayout_->selectionRectsWithOnlyStartAndEndForRange(range));
            dots = !ends.empty();
            rects.insert(rects.end(), ends.begin(), ends.end());
        } else {
            selectionView_->setCaretRect(_convertRectFromLayout(innerLayout_->caretRectForPosition(range->end().get())));
            selectionView_->setCaretVisible(true);
            selectionView_->setCaretBlinks(true);
        }
    } else if (range->isEmpty()) {
        if (isFirstResponder() || trackingPreSelect_) {
            selectionView_->setCaretRect(_convertRectFromLayout(innerLayout_->caretRectForPosition(range->end().get())));
            selectionView_->setCaretVisible(true);
            selectionView_->setCaretBlinks(!trackingCaret_ && !trackingPreSelect_);
        }
    } else if ((isFirstResponder() && !deleteConfirm_) || (!isFirstResponder() && selectedWithoutEdit_)) {
        rects = textViewConvertedRects(*this, innerLayout_->selectionRectsForRange(range));
        dots = !rects.empty();
    } else if ((!isFirstResponder() && trackingPreSelect_) || (isFirstResponder() && deleteConfirm_)) {
        rects = textViewConvertedRects(*this, innerLayout_->selectionRectsWithoutStartAndEndForRange(range));
    }
    selectionView_->setSelectionRects(rects);
    if (isFirstResponder()) {
        if (selectionView_->isCaretVisible()) {
            if (auto w = window())
                ui::setTextInputCaretRect(selectionView_->convertRectToView(selectionView_->caretView()->frame(), w.get()));
        } else if (!rects.empty()) {
            if (auto w = window()) ui::setTextInputCaretRect(selectionView_->convertRectToView(rects.back()->rect, w.get()));
        }
    }

    if (dots && !firstShowDot_) {
        firstShowDot_ = true;
        // The first dots show once more when the window has settled.
        auto self = std::static_pointer_cast<QVTextView>(this->self());
        base::DispatchQueue::main().after(base::fromSeconds(0.02), [self] {
            if (auto window = QVTextEffectWindow::sharedWindow()) window->showSelectionDot(self->selectionView_);
            ++self->selectionDotShowCount_;
        });
    }
    if (effect) effect->showSelectionDot(selectionView_);
    if (dots) ++selectionDotShowCount_;
}

// ---- Magnifiers

void QVTextView::_showMagnifierCaret() {
    auto effect = QVTextEffectWindow::sharedWindow();
    if (showingMagnifierRanged_) {
        showingMagnifierRanged_ = false;
        if (effect) effect->hideMagnifier(magnifierRanged_);
    }
    magnifierCaret_->setHostPopoverCenter(trackingPoint_);
    magnifierCaret_->setHostCaptureCenter(trackingPoint_);
    if (!showingMagnifierCaret_) {
        showingMagnifierCaret_ = true;
        if (effect) effect->showMagnifier(magnifierCaret_);
    } else if (effect) {
        effect->moveMagnifier(magnifierCaret_);
    }
}

void QVTextView::_showMagnifierRanged() {
    auto effect = QVTextEffectWindow::sharedWindow();
    if (showingMagnifierCaret_) {
        showingMagnifierCaret_ = false;
        if (effect) effect->hideMagnifier(magnifierCaret_);
    }
    if (!innerLayout_) return;
    QVTextRangePtr range = trackingTouch_ && trackingRange_ ? trackingRange_ : selectedTextRange_;
    QVTextPositionPtr position;
    if (markedTextRange_) {
        position = range->end();
    } else {
        bool start = trackingGrabber_ == 1;
        position = innerLayout_->positionForPoint(
            _convertPointToLayout({trackingPoint_.x, trackingPoint_.y - kTextViewMagnifierLift}),
            start ? range->start() : range->end(), start ? range->end() : range->start());
    }
    if (!position || innerLayout_->lineIndexForPosition(position.get()) >= innerLayout_->lines().size()) return;
    gfx::Point at = _convertPointFromLayout(innerLayout_->linePositionForPosition(position.get()));
    magnifierRanged_->setHostPopoverCenter({at.x, at.y + magnifierRangedOffset_});
    magnifierRanged_->setHostCaptureCenter({at.x, at.y - kTextViewMagnifierLift});
    if (!showingMagnifierRanged_) {
        showingMagnifierRanged_ = true;
        if (effect) effect->showMagnifier(magnifierRanged_);
    } else if (effect) {
        effect->moveMagnifier(magnifierRanged_);
    }
}

void QVTextView::_updateMagnifier() {
    auto effect = QVTextEffectWindow::sharedWindow();
    if (!effect) return;
    if (showingMagnifierCaret_) effect->moveMagnifier(magnifierCaret_);
    if (showingMagnifierRanged_) effect->moveMagnifier(magnifierRanged_);
}

void QVTextView::_hideMagnifier() {
    if (!showingMagnifierCaret_ && !showingMagnifierRanged_) return;
    // Touches right after a drag are left to the scroll view for a moment.
    ignoreTouchBegan_ = true;
    std::weak_ptr<QVTextView> weakSelf = std::static_pointer_cast<QVTextView>(self());
    base::DispatchQueue::main().after(base::fromSeconds(kTextViewIgnoreTouchAfterMagnifier), [weakSelf] {
        if (auto view = weakSelf.lock()) view->ignoreTouchBegan_ = false;
    });
    auto effect = QVTextEffectWindow::sharedWindow();
    if (showingMagnifierCaret_ && effect) effect->hideMagnifier(magnifierCaret_);
    if (showingMagnifierRanged_ && effect) effect->hideMagnifier(magnifierRanged_);
    showingMagnifierCaret_ = showingMagnifierRanged_ = false;
}

double QVTextView::_getMagnifierRangedOffset() {
    if (!innerLayout_) return 0;
    gfx::Point point = _convertPointToLayout(trackingPoint_);
    point.y -= kTextViewMagnifierLift;
    auto position = innerLayout_->closestPositionToPoint(point);
    if (!position) return 0;
    std::size_t index = innerLayout_->lineIndexForPosition(position.get());
    const auto& lines = innerLayout_->lines();
    if (index >= lines.size()) return 0;
    const auto& line = lines[index];
    double y = std::clamp(point.y, line->top(), std::max(line->top(), line->bottom()));
    return y - line->position().y + 4;
}

// ---- Automatic scroll

double QVTextView::_getAutoscrollOffset() const {
    if (!trackingTouch_) return 0;
    const double H0 = bounds().size.height;
    double H = H0;
    auto& manager = QVTextKeyboardManager::defaultManager();
    if (manager.isKeyboardVisible() && window() && superview() && isFirstResponder()) {
        gfx::Rect k = manager.convertRect(manager.keyboardFrame(), this);
        k = k.offsetBy(-contentOffset().x, -contentOffset().y);
        k.origin.y -= extraAccessoryViewHeight_;
        k.size.height += extraAccessoryViewHeight_;
        gfx::Rect cover = k.intersection(gfx::Rect{0, 0, bounds().size.width, H0});
        if (cover.size.width > 1 && cover.size.height > 1 && cover.minY() > 0) H -= cover.size.height;
    }
    const double p = trackingPoint_.y - contentOffset().y;
    const double top = contentInset().top;
    if (p < top) return std::max((p - top - 5) * 0.5, -kTextViewAutoScrollMax);
    if (p > H) return std::min((p - H + 5) * 0.5, kTextViewAutoScrollMax);
    return 0;
}

void QVTextView::_startAutoScrollTimer() {
    if (autoScrollTimer_) return;
    auto self = std::static_pointer_cast<QVTextView>(this->self());
    autoScrollTimer_ = base::Timer::scheduled(base::fromSeconds(kTextViewAutoScrollTick), true, self,
                                              &QVTextView::autoScrollFired, base::RunLoopMode::Common);
}

void QVTextView::autoScrollFired(base::Timer&) { _trackDidTickAutoScroll(); }

void QVTextView::_trackDidTickAutoScroll() {
    if (autoScrollOffset_ == 0) {
        _endAutoScrollTimer();
        return;
    }
    magnifierCaret_->setCaptureDisabled(true);
    magnifierRanged_->setCaptureDisabled(true);
    const double current = contentOffset().y;
    double next = current + autoScrollOffset_;
    if (autoScrollAcceleration_ >= 1) {
        const double a = static_cast<double>(autoScrollAcceleration_);
        next += (autoScrollOffset_ > 0 ? 1 : -1) * a * a * 0.5;
    }
    ++autoScrollAcceleration_;
    next = std::round(next);
    const auto insets = contentInset();
    if (autoScrollOffset_ < 0) {
        next = std::max(next, -insets.top);
    } else {
        next = std::min(next, contentSize().height - bounds().size.height + insets.bottom);
        next = std::max(next, -insets.top);
    }
    if (std::abs(next - current) <= 0.5) {
        _endAutoScrollTimer();  // an edge is reached
        return;
    }
    autoScrollTicked_ = true;
    trackingPoint_.y += next - current;
    auto self = std::static_pointer_cast<QVTextView>(this->self());
    const gfx::Point target{contentOffset().x, next};
    ui::View::animate(
        kTextViewAutoScrollTick, 0,
        ui::AnimationOptions::BeginFromCurrentState | ui::AnimationOptions::AllowUserInteraction |
            ui::AnimationOptions::CurveLinear,
        [self, target] { self->setContentOffset(target); },
        [self](bool) {
            if (!self->trackingTouch_) return;
            if (self->trackingGrabber_) {
                self->_showMagnifierRanged();
                self->_updateTextRangeByTrackingGrabber();
            } else if (self->trackingPreSelect_) {
                self->_showMagnifierCaret();
                self->_updateTextRangeByTrackingPreSelect();
            } else if (self->trackingCaret_) {
                if (self->markedTextRange_)
                    self->_showMagnifierRanged();
                else
                    self->_showMagnifierCaret();
                self->_updateTextRangeByTrackingCaret();
            }
            self->_updateSelectionView();
        });
}

void QVTextView::_endAutoScrollTimer() {
    if (autoScrollTicked_) flashScrollIndicators();
    if (autoScrollTimer_) autoScrollTimer_->invalidate();
    autoScrollTimer_.reset();
    autoScrollOffset_ = 0;
    autoScrollAcceleration_ = 0;
    autoScrollTicked_ = false;
    if (magnifierCaret_->captureDisabled()) {
        magnifierCaret_->setCaptureDisabled(false);
        if (showingMagnifierCaret_) _showMagnifierCaret();
    }
    if (magnifierRanged_->captureDisabled()) {
        magnifierRanged_->setCaptureDisabled(false);
        if (showingMagnifierRanged_) _showMagnifierRanged();
    }
}

// ---- Edit menu

void QVTextView::_showMenu() {
    gfx::Rect rect;
    if (selectionView_->isCaretVisible()) {
        rect = selectionView_->caretView()->frame();
    } else if (!selectionView_->selectionRects().empty()) {
        gfx::Rect all = QVTextRectNull;
        for (const auto& r : selectionView_->selectionRects()) all = QVTextRectUnion(all, r->rect);
        gfx::Rect visible = all.intersection(bounds());
        if (visible.size.height > 1) {
            rect = visible;
        } else {
            rect = {all.origin.x, all.minY() < bounds().minY() ? bounds().minY() : bounds().maxY(), all.size.width, 1};
        }
        auto& manager = QVTextKeyboardManager::defaultManager();
        if (manager.isKeyboardVisible()) {
            gfx::Rect k = manager.convertRect(manager.keyboardFrame(), this);
            gfx::Rect overlap = k.intersection(rect);
            if (overlap.size.width > 1 && overlap.size.height > 1) {
                if (overlap.minY() > rect.minY()) {
                    rect.size.height -= overlap.size.height;
                } else if (overlap.maxY() < rect.maxY()) {
                    rect.origin.y += overlap.size.height;
                    rect.size.height -= overlap.size.height;
                }
            }
        }
    } else {
        rect = selectionView_->bounds();
    }
    if (!isFirstResponder() && !containerView_->isFirstResponder()) containerView_->becomeFirstResponder();
    if (!isFirstResponder() && !containerView_->isFirstResponder()) return;
    auto& menu = ui::EditMenu::shared();
    menu.setTargetRect(rect.standardized(), selectionView_);
    menu.update();
    if (showingMenu_ && menu.isMenuVisible()) return;
    showingMenu_ = true;
    menu.setMenuVisible(true, true);
}

void QVTextView::_hideMenu() {
    if (showingMenu_) {
        showingMenu_ = false;
        ui::EditMenu::shared().setMenuVisible(false, true);
    }
    if (containerView_->isFirstResponder()) {
        ignoreFirstResponder_ = true;
        containerView_->resignFirstResponder();
        ignoreFirstResponder_ = false;
    }
}

bool QVTextView::_isPasteboardContainsValidValue() const {
    auto& pasteboard = ui::Pasteboard::general();
    if (auto text = pasteboard.string(); text && !text->empty()) return true;
    if (allowsPasteAttributedString_) {
        if (auto rich = QVPasteboardAttributedString(pasteboard); rich && rich->length() > 0) return true;
    }
    // Asked whenever the menu is shown: the types are looked at, nothing is decoded.
    if (allowsPasteImage_)
        for (const char* type : {QVPasteboardTypeGIF, QVPasteboardTypePNG, QVPasteboardTypeJPEG, QVPasteboardTypeImage})
            if (pasteboard.containsType(type)) return true;
    return false;
}

bool QVTextView::canPerformEditAction(ui::EditAction action) const {
    auto s = selectedTextRange_->asRange();
    const bool hasText = innerText_->length() > 0;
    if (s.length == 0) {
        switch (action) {
        case ui::EditAction::Select:
        case ui::EditAction::SelectAll: return hasText;
        case ui::EditAction::Paste: return _isPasteboardContainsValidValue();
        default: return false;
        }
    }
    switch (action) {
    case ui::EditAction::Cut: return isFirstResponder() && editable_;
    case ui::EditAction::Copy: return true;
    case ui::EditAction::SelectAll: return s.length < innerText_->length();
    case ui::EditAction::Paste: return isFirstResponder() && editable_ && _isPasteboardContainsValidValue();
    default: return false;
    }
}

void QVTextView::performEditAction(ui::EditAction action) {
    // The shared menu hid itself when the item was chosen; select and select-all show it again.
    showingMenu_ = false;
    switch (action) {
    case ui::EditAction::Cut: cut(); break;
    case ui::EditAction::Copy: copy(); break;
    case ui::EditAction::Paste: paste(); break;
    case ui::EditAction::Select: select(); break;
    case ui::EditAction::SelectAll: selectAll(); break;
    }
}

bool QVTextView::motionEnded(ui::MotionEvent motion) {
    if (motion == ui::MotionEvent::Shake && motionEndedShake()) return true;
    return ui::ScrollView::motionEnded(motion);
}

void QVTextView::select() {
    _endTouchTracking();
    auto s = selectedTextRange_->asRange();
    if (s.length == 0 && innerText_->length() > 0) {
        auto word = _getClosestTokenRangeAtPosition(selectedTextRange_->start());
        if (word && !word->isEmpty()) {
            notifyInput(&ui::TextInputDelegate::selectionWillChange);
            selectedTextRange_ = word;
            notifyInput(&ui::TextInputDelegate::selectionDidChange);
            if (auto delegate = outerDelegate_.lock()) delegate->textViewDidChangeSelection(*this);
        }
    }
    _updateIfNeeded();
    _updateOuterProperties();
    _updateSelectionView();
    _hideMenu();
    _showMenu();
}

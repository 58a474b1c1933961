#include <algorithm>
#include <cmath>

#include "app/Tools/Text/AttributedStringQVText.h"
#include "app/Tools/Text/QVTextAttribute.h"
#include "app/Tools/Text/QVTextAttributeNames.h"
#include "app/Tools/Text/QVTextContainer.h"
#include "app/Tools/Text/QVTextContainerView.h"
#include "app/Tools/Text/QVTextLayout.h"
#include "app/Tools/Text/QVTextSelectionView.h"
#include "app/Tools/Text/QVTextView.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/String.h"
#include "platform/typeset/AttributedString.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TextInputDelegate.h"
#include "platform/ui/Touch.h"
#include "platform/ui/WordTokenizer.h"

namespace {

constexpr double kTextViewTapSlop = 9;
constexpr double kTextViewLongPressDelay = 0.5;
constexpr double kTextViewGrabberLift = 6;
constexpr double kTextViewHighlightFade = 0.15;

QVTextRangePtr textViewSpanOf(const std::vector<QVTextPositionPtr>& positions) {
    QVTextPositionPtr first, last;
    for (const auto& p : positions) {
        if (!p) return nullptr;
        if (!first || p->compare(first) < 0) first = p;
        if (!last || p->compare(last) > 0) last = p;
    }
    return QVTextRange::rangeWithStart(first, last);
}

} // namespace

// ---- Touches

void QVTextView::passTouches(void (ui::ScrollView::*message)(const ui::TouchSet&, const ui::Event&),
                             const ui::TouchSet& touches, const ui::Event& event) {
    if (!swallowTouch_) (this->*message)(touches, event);
}

void QVTextView::setPanEnabled(bool enabled) {
    if (auto pan = panGestureRecognizer()) pan->setEnabled(enabled);
}

void QVTextView::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
    _updateIfNeeded();
    if (touches.empty()) return;
    gfx::Point point = touches.front()->locationInView(containerView_.get());
    trackingPoint_ = touchBeganPoint_ = point;
    trackingRange_ = selectedTextRange_;
    trackingGrabber_ = 0;
    trackingCaret_ = trackingPreSelect_ = false;
    touchMoved_ = QVTextMoveDirectionNone;
    trackingTouch_ = swallowTouch_ = true;
    if (!isFirstResponder() && !selectedWithoutEdit_ && highlightable_) {
        highlight_ = _getHighlightAtPoint(point, &highlightRange_);
        highlightLayout_ = nullptr;
    }
    if ((!selectable_ && !highlight_) || ignoreTouchBegan_) trackingTouch_ = swallowTouch_ = false;
    if (trackingTouch_) {
        _startLongPressTimer();
        if (highlight_) {
            _showHighlightAnimated(false);
        } else if (selectionView_->isGrabberContainsPoint(point)) {
            setPanEnabled(false);
            _hideMenu();
            trackingGrabber_ = selectionView_->isStartGrabberContainsPoint(point) ? 1 : 2;
            magnifierRangedOffset_ = _getMagnifierRangedOffset();
        } else if (selectedTextRange_->isEmpty() && isFirstResponder() && selectionView_->isCaretContainsPoint(point)) {
            trackingCaret_ = true;
            setPanEnabled(false);
        }
        _updateSelectionView();
    }
    passTouches(&ui::ScrollView::touchesBegan, touches, event);
}

void QVTextView::touchesMoved(const ui::TouchSet& touches, const ui::Event& event) {
    _updateIfNeeded();
    if (touches.empty()) return;
    trackingPoint_ = touches.front()->locationInView(containerView_.get());
    if (touchMoved_ == QVTextMoveDirectionNone) {
        touchMoved_ = _getMoveDirection();
        if (touchMoved_ != QVTextMoveDirectionNone) _endLongPressTimer();
    }
    clearsOnInsertionOnce_ = false;
    if (trackingTouch_) {
        if (highlight_) {
            if (_getHighlightAtPoint(trackingPoint_, nullptr) == highlight_)
                _showHighlightAnimated(true);
            else
                _hideHighlightAnimated(true);
            _updateSelectionView();
        } else {
            trackingRange_ = selectedTextRange_;
            if (trackingGrabber_) {
                setPanEnabled(false);
                _hideMenu();
                _updateTextRangeByTrackingGrabber();
                _updateSelectionView();
                _showMagnifierRanged();
            } else if (trackingPreSelect_) {
                _updateTextRangeByTrackingPreSelect();
                _updateSelectionView();
                _showMagnifierCaret();
            } else if ((trackingCaret_ || markedTextRange_ || isFirstResponder()) && touchMoved_) {
                trackingCaret_ = true;
                _hideMenu();
                // A move along the lines keeps the finger; across them the scroll view may take it.
                if (touchMoved_ == QVTextMoveDirectionLeft || touchMoved_ == QVTextMoveDirectionRight) setPanEnabled(false);
                _updateTextRangeByTrackingCaret();
                _updateSelectionView();
                if (markedTextRange_)
                    _showMagnifierRanged();
                else
                    _showMagnifierCaret();
            } else {
                _updateSelectionView();
            }
        }
    }
    double offset = _getAutoscrollOffset();
    if (offset != autoScrollOffset_) {
        if (std::abs(offset) < std::abs(autoScrollOffset_)) autoScrollAcceleration_ /= 2;
        autoScrollOffset_ = offset;
        if (offset != 0 && touchMoved_) _startAutoScrollTimer();
    }
    passTouches(&ui::ScrollView::touchesMoved, touches, event);
}

void QVTextView::touchesEnded(const ui::TouchSet& touches, const ui::Event& event) {
    _updateIfNeeded();
    if (!touches.empty()) trackingPoint_ = touches.front()->locationInView(containerView_.get());
    if (touchMoved_ == QVTextMoveDirectionNone) touchMoved_ = _getMoveDirection();
    if (trackingTouch_) {
        bool grabberOrPreSelect = trackingGrabber_ || trackingPreSelect_;
        if (highlight_) {
            if (showingHighlight_) {
                auto highlight = highlight_;
                auto range = highlightRange_;
                if (highlight->tapAction) {
                    highlight->tapAction(this, innerText_, range, highlightRect());
                } else if (auto delegate = outerDelegate_.lock()) {
                    if (delegate->textViewShouldTapHighlight(*this, *highlight, range))
                        delegate->textViewDidTapHighlight(*this, *highlight, range, highlightRect());
                }
            }
            _removeHighlightAnimated(true);
        } else if (trackingCaret_) {
            if (touchMoved_) {
                _updateTextRangeByTrackingCaret();
                _showMenu();
            } else if (showingMenu_) {
                _hideMenu();
            } else {
                _showMenu();
            }
        } else if (trackingGrabber_) {
            _updateTextRangeByTrackingGrabber();
            _showMenu();
        } else if (trackingPreSelect_) {
            _updateTextRangeByTrackingPreSelect();
            if (trackingRange_ && trackingRange_->isEmpty()) {
                becomeFirstResponderLater();
            } else {
                selectedWithoutEdit_ = true;
                _showMenu();
            }
        } else if (deleteConfirm_ || markedTextRange_) {
            _updateTextRangeByTrackingCaret();
            _hideMenu();
        } else if (touchMoved_) {
        } else if (selectedWithoutEdit_) {
            selectedWithoutEdit_ = false;
            _hideMenu();
        } else if (isFirstResponder()) {
            auto before = trackingRange_;
            _updateTextRangeByTrackingCaret();
            bool same = before && trackingRange_ && before->isEqual(*trackingRange_);
            if (same && !showingMenu_)
                _showMenu();
            else
                _hideMenu();
        } else {
            _hideMenu();
            if (clearsOnInsertionOnce_) {
                clearsOnInsertionOnce_ = false;
                trackingRange_ = QVTextRange::rangeWithRange(base::Range{0, innerText_->length()});
            } else {
                _updateTextRangeByTrackingCaret();
            }
            becomeFirstResponderLater();
        }
        _hideMagnifier();

        if (trackingRange_ && !trackingRange_->isEqual(*selectedTextRange_)) {
            notifyInput(&ui::TextInputDelegate::selectionWillChange);
            selectedTextRange_ = trackingRange_;
            notifyInput(&ui::TextInputDelegate::selectionDidChange);
            // Chosen here: a touch-made selection refreshes the mirrored properties at once, as select() does.
            deleteConfirm_ = false;
            _updateOuterProperties();
            if (auto delegate = outerDelegate_.lock()) delegate->textViewDidChangeSelection(*this);
            if (!grabberOrPreSelect) _scrollRangeToVisible(selectedTextRange_);
        }
        _endTouchTracking();
        // The menu shown above was built before the new selection was taken; it follows it now.
        if (showingMenu_) _showMenu();
    }
    passTouches(&ui::ScrollView::touchesEnded, touches, event);
}

void QVTextView::touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) {
    _endTouchTracking();
    _hideMenu();
    passTouches(&ui::ScrollView::touchesCancelled, touches, event);
}

void QVTextView::becomeFirstResponderLater() {
    std::weak_ptr<QVTextView> weakSelf = std::static_pointer_cast<QVTextView>(self());
    base::DispatchQueue::main().async([weakSelf] {
        if (auto view = weakSelf.lock()) view->becomeFirstResponder();
    });
}

QVTextMoveDirection QVTextView::_getMoveDirection() const {
    double dx = trackingPoint_.x - touchBeganPoint_.x;
    double dy = trackingPoint_.y - touchBeganPoint_.y;
    if (std::abs(dx) > std::abs(dy)) {
        if (std::abs(dx) > kTextViewTapSlop) return dx > 0 ? QVTextMoveDirectionRight : QVTextMoveDirectionLeft;
        return QVTextMoveDirectionNone;
    }
    if (std::abs(dy) > kTextViewTapSlop) return dy > 0 ? QVTextMoveDirectionBottom : QVTextMoveDirectionTop;
    return QVTextMoveDirectionNone;
}

// ---- Long press

void QVTextView::_startLongPressTimer() {
    _endLongPressTimer();
    auto self = std::static_pointer_cast<QVTextView>(this->self());
    longPressTimer_ = base::Timer::scheduled(
        base::fromSeconds(kTextViewLongPressDelay), false, self,
        &QVTextView::longPressFired, base::RunLoopMode::Common);
}

void QVTextView::longPressFired(base::Timer&) { _trackDidLongPress(); }

void QVTextView::_endLongPressTimer() {
    if (longPressTimer_) longPressTimer_->invalidate();
    longPressTimer_.reset();
}

void QVTextView::_trackDidLongPress() {
    _endLongPressTimer();
    if (showingHighlight_) {
        _hideMenu();
        auto highlight = highlight_;
        auto range = highlightRange_;
        if (highlight->longPressAction) {
            highlight->longPressAction(this, innerText_, range, highlightRect());
            _endTouchTracking();
            return;
        }
        auto delegate = outerDelegate_.lock();
        if (delegate && delegate->textViewShouldLongPressHighlight(*this, *highlight, range) &&
            delegate->textViewDidLongPressHighlight(*this, *highlight, range, highlightRect())) {
            _endTouchTracking();
            return;
        }
    }
    _removeHighlightAnimated(false);
    if (!trackingTouch_) return;
    if (trackingGrabber_) {
        setPanEnabled(false);
        _hideMenu();
        _showMagnifierRanged();
    } else if (isFirstResponder()) {
        setPanEnabled(false);
        selectionView_->setCaretBlinks(false);
        trackingCaret_ = true;
        if (auto position = _correctedTextPosition(innerLayout_ ? innerLayout_->closestPositionToPoint(
                                                                      _convertPointToLayout(trackingPoint_))
                                                                : nullptr)) {
            position = clampedToMarked(position);
            trackingRange_ = QVTextRange::rangeWithRange(
                base::Range{static_cast<std::size_t>(position->offset()), 0}, position->affinity());
            _updateSelectionView();
        }
        _hideMenu();
        if (markedTextRange_)
            _showMagnifierRanged();
        else
            _showMagnifierCaret();
    } else if (selectable_) {
        setPanEnabled(false);
        selectedWithoutEdit_ = false;
        trackingPreSelect_ = true;
        _updateTextRangeByTrackingPreSelect();
        _updateSelectionView();
        _showMagnifierCaret();
    }
}

// ---- Tracking updates

QVTextPositionPtr QVTextView::clampedToMarked(const QVTextPositionPtr& position) const {
    if (!markedTextRange_ || !position) return position;
    if (position->compare(markedTextRange_->start()) < 0) return markedTextRange_->start();
    if (position->compare(markedTextRange_->end()) > 0) return markedTextRange_->end();
    return position;
}

void QVTextView::_updateTextRangeByTrackingCaret() {
    if (!trackingTouch_ || !innerLayout_) return;
    auto position = _correctedTextPosition(innerLayout_->closestPositionToPoint(_convertPointToLayout(trackingPoint_)));
    if (!position) return;
    position = clampedToMarked(position);
    trackingRange_ = QVTextRange::rangeWithRange(base::Range{static_cast<std::size_t>(position->offset()), 0},
                                                 position->affinity());
}

void QVTextView::_updateTextRangeByTrackingGrabber() {
    if (!trackingTouch_ || !trackingGrabber_ || !innerLayout_) return;
    bool start = trackingGrabber_ == 1;
    gfx::Point point{trackingPoint_.x, trackingPoint_.y - kTextViewGrabberLift};
    const auto& moving = start ? selectedTextRange_->start() : selectedTextRange_->end();
    const auto& fixed = start ? selectedTextRange_->end() : selectedTextRange_->start();
    auto position = innerLayout_->positionForPoint(_convertPointToLayout(point), moving, fixed);
    if (!position) return;
    position = _correctedTextPosition(position);
    auto length = static_cast<std::int64_t>(innerText_->length());
    if (position->offset() > length) position = QVTextPosition::positionWithOffset(length);
    trackingRange_ = start ? QVTextRange::rangeWithStart(position, selectedTextRange_->end())
                           : QVTextRange::rangeWithStart(selectedTextRange_->start(), position);
}

void QVTextView::_updateTextRangeByTrackingPreSelect() {
    if (!trackingTouch_) return;
    trackingRange_ = _getClosestTokenRangeAtPoint(trackingPoint_);
}

// ---- Word ranges

QVTextRangePtr QVTextView::_getClosestTokenRangeAtPoint(gfx::Point point) {
    _updateIfNeeded();
    QVTextRangePtr range;
    if (innerLayout_) range = _correctedTextRange(innerLayout_->closestTextRangeAtPoint(_convertPointToLayout(point)));
    if (range) {
        const auto& text = innerText_->utf16();
        auto before = ui::WordTokenizer::rangeEnclosingPosition(
            text, static_cast<std::size_t>(range->end()->offset()), ui::WordTokenizer::Direction::Backward);
        auto after = ui::WordTokenizer::rangeEnclosingPosition(
            text, static_cast<std::size_t>(range->start()->offset()), ui::WordTokenizer::Direction::Forward);
        if (before && after) {
            range = textViewSpanOf({QVTextPosition::positionWithOffset(before->location),
                                    QVTextPosition::positionWithOffset(before->end()),
                                    QVTextPosition::positionWithOffset(after->location),
                                    QVTextPosition::positionWithOffset(after->end())});
        }
        auto a = innerLayout_->textRangeByExtendingPosition(range->start());
        auto b = innerLayout_->textRangeByExtendingPosition(range->end());
        if (a && b) range = textViewSpanOf({a->start(), a->end(), b->start(), b->end()});
    } else {
        range = QVTextRange::defaultRange();
    }
    if (innerText_->length() > 0 && range->isEmpty())
        range = QVTextRange::rangeWithRange(base::Range{0, innerText_->length()});
    return range;
}

QVTextRangePtr QVTextView::_getClosestTokenRangeAtPosition(const QVTextPositionPtr& given) {
    _updateIfNeeded();
    auto position = _correctedTextPosition(given);
    if (!position) return nullptr;
    const auto& text = innerText_->utf16();
    auto offset = static_cast<std::size_t>(position->offset());
    auto word = ui::WordTokenizer::rangeEnclosingPosition(text, offset, ui::WordTokenizer::Direction::Forward);
    if (!word || word->length == 0)
        word = ui::WordTokenizer::rangeEnclosingPosition(text, offset, ui::WordTokenizer::Direction::Backward);
    QVTextRangePtr range;
    if (word && word->length > 0) {
        range = QVTextRange::rangeWithRange(*word);
        if (innerLayout_) {
            auto a = innerLayout_->textRangeByExtendingPosition(range->start());
            auto b = innerLayout_->textRangeByExtendingPosition(range->end());
            if (a && b) range = textViewSpanOf({a->start(), a->end(), b->start(), b->end()});
        }
        range = _correctedTextRange(range);
    } else if (innerLayout_) {
        range = _correctedTextRange(innerLayout_->textRangeByExtendingPosition(position, QVTextLayoutDirectionRight, 1));
        if (!range || range->isEmpty())
            range = _correctedTextRange(innerLayout_->textRangeByExtendingPosition(position, QVTextLayoutDirectionLeft, 1));
    }
    range = _correctedTextRange(range);
    if (!range || range->isEmpty()) range = QVTextRange::rangeWithRange(base::Range{0, innerText_->length()});
    return _correctedTextRange(range);
}

// ---- Highlights

std::shared_ptr<const QVTextHighlight> QVTextView::_getHighlightAtPoint(gfx::Point point, base::Range* rangeOut) {
    if (!highlightable_ || !innerLayout_ || !innerLayout_->containsHighlight()) return nullptr;
    auto range = _correctedTextRange(innerLayout_->textRangeAtPoint(_convertPointToLayout(point)));
    if (!range) return nullptr;
    std::size_t length = innerText_->length();
    auto index = static_cast<std::size_t>(range->start()->offset());
    if (index == length) {
        if (length == 0) return nullptr;
        --index;
    }
    const typeset::AttributedString& source = delectedText_ ? *delectedText_ : *innerText_;
    base::Range found;
    auto highlight = std::dynamic_pointer_cast<const QVTextHighlight>(
        source.attribute(QVTextHighlightAttributeName, index, &found, base::Range{0, std::min(length, source.length())}));
    if (!highlight) return nullptr;
    if (!highlight->tapAction && !highlight->longPressAction) {
        bool tap = true, longPress = true;
        if (auto delegate = outerDelegate_.lock()) {
            tap = delegate->textViewShouldTapHighlight(*this, *highlight, found);
            longPress = delegate->textViewShouldLongPressHighlight(*this, *highlight, found);
        }
        if (!tap && !longPress) return nullptr;
    }
    if (rangeOut) *rangeOut = found;
    return highlight;
}

gfx::Rect QVTextView::highlightRect() {
    if (!innerLayout_) return {};
    return _convertRectFromLayout(innerLayout_->rectForRange(QVTextRange::rangeWithRange(highlightRange_)));
}

void QVTextView::_showHighlightAnimated(bool animated) {
    if (!highlight_) return;
    if (!highlightLayout_) {
        auto text = std::make_shared<typeset::AttributedString>(delectedText_ ? *delectedText_ : *innerText_);
        if (auto attributes = highlight_->attributes()) {
            attributes->enumerateKeysAndObjects([&](const base::ObjectPtr& key, const base::ObjectPtr& value, bool&) {
                if (auto name = std::dynamic_pointer_cast<const base::String>(key))
                    QVTextSetAttribute(*text, name->utf8(), value, highlightRange_);
            });
        }
        highlightLayout_ = QVTextLayout::layoutWithContainer(innerContainer_, text);
        if (!highlightLayout_) {
            highlight_ = nullptr;
            return;
        }
    }
    if (!showingHighlight_) {
        showingHighlight_ = true;
        containerView_->setLayoutWithFadeDuration(highlightLayout_, animated ? kTextViewHighlightFade : 0);
    }
}

void QVTextView::_hideHighlightAnimated(bool animated) {
    if (!showingHighlight_) return;
    showingHighlight_ = false;
    containerView_->setLayoutWithFadeDuration(innerLayout_, animated ? kTextViewHighlightFade : 0);
}

void QVTextView::_removeHighlightAnimated(bool animated) {
    _hideHighlightAnimated(animated);
    highlight_ = nullptr;
    highlightLayout_ = nullptr;
}

// ---- End of tracking

void QVTextView::_endTouchTracking() {
    if (!trackingTouch_) return;
    trackingGrabber_ = 0;
    trackingCaret_ = trackingPreSelect_ = trackingTouch_ = false;
    touchMoved_ = QVTextMoveDirectionNone;
    deleteConfirm_ = false;
    clearsOnInsertionOnce_ = false;
    trackingRange_ = nullptr;
    selectionView_->setCaretBlinks(true);
    _removeHighlightAnimated(true);
    _hideMagnifier();
    _endLongPressTimer();
    _endAutoScrollTimer();
    _updateSelectionView();
    setPanEnabled(scrollEnabled());
}

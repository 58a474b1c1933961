#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/Tools/Text/QVTextInput.h"
#include "platform/base/Timer.h"
#include "platform/gfx/Color.h"
#include "platform/ui/View.h"

// The round dot on a grabber; its mirror is what the effect window shows
// when the dot itself is clipped away.
class QVSelectionGrabberDot : public ui::View {
public:
    static std::shared_ptr<QVSelectionGrabberDot> create(const gfx::Rect& frame = {});
    explicit QVSelectionGrabberDot(const gfx::Rect& frame = {});
    const std::shared_ptr<ui::View>& mirror() const { return mirror_; }
    void setDotColor(const gfx::Color& color);
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::View> mirror_;
};

// A caret-sized bar at one end of a selection with a dot on one side
// (edge values 1 top, 2 right, 4 bottom, 8 left).
class QVSelectionGrabber : public ui::View {
public:
    static std::shared_ptr<QVSelectionGrabber> create(const gfx::Rect& frame = {});
    explicit QVSelectionGrabber(const gfx::Rect& frame = {});
    const std::shared_ptr<QVSelectionGrabberDot>& dot() const { return dot_; }
    std::uint64_t dotDirection() const { return dotDirection_; }
    void setDotDirection(std::uint64_t direction);
    gfx::Color color() const { return color_; }
    void setColor(const gfx::Color& color);
    void layoutSubviews() override;
    // The frame grown by 14 points, and 7 more on the dot's side.
    gfx::Rect touchRect() const;

private:
    void placeDot();
    std::shared_ptr<QVSelectionGrabberDot> dot_;
    std::uint64_t dotDirection_ = 0;
    gfx::Color color_;
};

// The overlay showing the caret, the marked rectangles and the grabbers; it
// takes no touches, the text view asks it for hits instead.
class QVTextSelectionView : public ui::View {
public:
    static std::shared_ptr<QVTextSelectionView> create(const gfx::Rect& frame = {});
    explicit QVTextSelectionView(const gfx::Rect& frame = {});
    ~QVTextSelectionView() override;

    std::shared_ptr<ui::View> hostView() const { return hostView_.lock(); }
    void setHostView(std::weak_ptr<ui::View> host) { hostView_ = std::move(host); }
    gfx::Color color() const { return color_; }
    void setColor(const gfx::Color& color);
    bool isCaretBlinks() const { return caretBlinks_; }
    void setCaretBlinks(bool blinks);
    bool isCaretVisible() const { return caretVisible_; }
    void setCaretVisible(bool visible);
    bool isVerticalForm() const { return verticalForm_; }
    void setVerticalForm(bool vertical);
    gfx::Rect caretRect() const { return caretRect_; }
    void setCaretRect(const gfx::Rect& rect);
    const std::vector<QVTextSelectionRectPtr>& selectionRects() const { return selectionRects_; }
    void setSelectionRects(const std::vector<QVTextSelectionRectPtr>& rects);

    const std::shared_ptr<ui::View>& caretView() const { return caretView_; }
    const std::shared_ptr<QVSelectionGrabber>& startGrabber() const { return startGrabber_; }
    const std::shared_ptr<QVSelectionGrabber>& endGrabber() const { return endGrabber_; }
    const std::vector<std::shared_ptr<ui::View>>& markViews() const { return markViews_; }
    bool isBlinkTimerRunning() const { return caretTimer_ && caretTimer_->isValid(); }

    bool isGrabberContainsPoint(gfx::Point point) const;
    bool isStartGrabberContainsPoint(gfx::Point point) const;
    bool isEndGrabberContainsPoint(gfx::Point point) const;
    bool isCaretContainsPoint(gfx::Point point) const;
    bool isSelectionRectsContainsPoint(gfx::Point point) const;

    gfx::Rect _standardCaretRect(const gfx::Rect& rect) const;

private:
    bool grabberContainsPoint(bool start, gfx::Point point) const;
    void requestStartBlinks();
    void cancelStartBlinks();
    void _startBlinks();
    void _doBlink();

    std::weak_ptr<ui::View> hostView_;
    gfx::Color color_;
    bool caretBlinks_ = false;
    bool caretVisible_ = false;
    bool verticalForm_ = false;
    gfx::Rect caretRect_;
    std::vector<QVTextSelectionRectPtr> selectionRects_;
    std::shared_ptr<ui::View> caretView_;
    std::shared_ptr<QVSelectionGrabber> startGrabber_;
    std::shared_ptr<QVSelectionGrabber> endGrabber_;
    std::shared_ptr<base::Timer> caretTimer_;
    std::shared_ptr<base::Timer> startBlinksRequest_;
    std::vector<std::shared_ptr<ui::View>> markViews_;
};

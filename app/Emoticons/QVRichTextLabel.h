#pragma once

// Draws a ready QVRichTextLayout on the main thread: text, inline images
// (animated ones as image views), inline views, an optional line limit whose
// last line ends in "…", and touches that light the link under the finger and
// report link taps, link holds, plain taps and long presses.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/gfx/EdgeInsets.h"
#include "platform/ui/View.h"

namespace base {
class Timer;
}
class QVRichTextLayout;

class QVRichTextLabel : public ui::View {
public:
    using LinkAction = std::function<void(QVRichTextLabel& label, const std::string& link)>;
    using Action = std::function<void(QVRichTextLabel& label)>;

    static constexpr double kHoldSeconds = 0.6;
    static constexpr double kTapSeconds = 0.3;
    static constexpr double kTouchSlop = 40;

    static std::shared_ptr<QVRichTextLabel> create(const gfx::Rect& frame = {});
    static std::shared_ptr<QVRichTextLabel> labelWithLayout(std::shared_ptr<QVRichTextLayout> layout);
    explicit QVRichTextLabel(const gfx::Rect& frame = {});
    ~QVRichTextLabel() override;

    const std::vector<std::shared_ptr<ui::View>>& attachedViews() const { return attachedViews_; }
    const std::vector<std::shared_ptr<ui::View>>& touchHighlightViews() const { return touchHighlightViews_; }
    gfx::EdgeInsets contentInsets() const { return contentInsets_; }
    void setContentInsets(const gfx::EdgeInsets& insets) { contentInsets_ = insets; }
    std::size_t maxLineCount() const { return maxLineCount_; }
    void setMaxLineCount(std::size_t count);
    const std::shared_ptr<QVRichTextLayout>& layout() const { return layout_; }
    void setLayout(std::shared_ptr<QVRichTextLayout> layout);
    void setSizeAndLayout(std::shared_ptr<QVRichTextLayout> layout);
    void adjustSizeForLayout();

    LinkAction linkTapAction;
    LinkAction linkHoldAction;
    Action tapAction;
    Action longPressAction;

    void setFrame(const gfx::Rect& frame);
    void draw(gfx::Context& context, const gfx::Rect& rect) override;
    std::string displayedText() const override;

    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) override;
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;

    void showTouchLinkHighlight();
    void hideTouchLinkHighlight();
    void longPressTouch();
    // The link the current touch is on, if any.
    const std::optional<std::string>& currentLink() const { return currentLink_; }

private:
    void stopHoldTimer();
    void drawLines(gfx::Context& context);
    void placeInlineObjects(gfx::Context& context);

    std::vector<std::shared_ptr<ui::View>> attachedViews_;
    std::vector<std::shared_ptr<ui::View>> touchHighlightViews_;
    gfx::EdgeInsets contentInsets_;
    std::size_t maxLineCount_ = 0;
    std::shared_ptr<QVRichTextLayout> layout_;

    gfx::Point firstPoint_;
    base::TimePoint firstTime_{};
    bool tracking_ = false;
    std::optional<std::string> currentLink_;
    std::shared_ptr<base::Timer> holdTimer_;
    bool highlightShown_ = false;
};

#pragma once

// A horizontal slider with titled stops for choosing one of a few values:
// a track with one dot per stop, a round handle that follows a drag or jumps
// to a tapped stop, and a title under each stop. Stops at or beyond
// `titlesAvailable` are grey and cannot be chosen. Reports through control
// events: touch down (handle touched), touch drag inside (highlight moved),
// value changed (selection), touch up inside (tap, pan step or release).
// A control with fewer than two titles keeps every stop at x 35. Main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Control.h"

namespace ui {
class Button;
class Label;
}

class FilterControl : public ui::Control {
public:
    static constexpr double kHeight = 70;
    static constexpr double kMargin = 35;
    static constexpr std::int64_t kLabelTag = 50;

    // The frame's height becomes 70.
    static std::shared_ptr<FilterControl> initWithFrameTitles(const gfx::Rect& frame, std::vector<std::string> titles);
    static std::shared_ptr<FilterControl> initWithFrame(const gfx::Rect& frame);
    explicit FilterControl(const gfx::Rect& frame);

    // Only while no titles are set: labels (kept in lbls), stop 0 chosen.
    void build(std::vector<std::string> titles);
    void setFrame(const gfx::Rect& frame);

    const std::vector<std::string>& titlesArr() const { return titles_; }
    double oneSlotSize() const { return oneSlotSize_; }
    std::int64_t titlesAvailable() const { return titlesAvailable_; }
    void setTitlesAvailable(std::int64_t available);
    const std::vector<std::shared_ptr<ui::Label>>& lbls() const { return lbls_; }
    std::int64_t selectedIndex() const { return selectedIndex_; }
    std::int64_t selectingIndex() const { return selectingIndex_; }
    const gfx::Color& progressColor() const { return progressColor_; }
    const std::shared_ptr<ui::Button>& handler() const { return handler_; }

    void setSelectedIndex(std::int64_t index);
    gfx::Point getCenterPointForIndex(std::int64_t index) const;
    std::int64_t getSelectedTitleInPoint(gfx::Point point) const;
    gfx::Point fixFinalPoint(gfx::Point origin) const;
    void animateTitlesToIndex(std::int64_t index);
    void animateHandlerToIndex(std::int64_t index);

    // The handle's touches (location in the control's coordinates).
    void handleTouchDown(gfx::Point location);
    void handleDrag(gfx::Point location);
    void handleRelease();
    // A tap or pan step on the control.
    void itemSelectedAt(gfx::Point location);

    void draw(gfx::Context& context, const gfx::Rect& rect) override;
    std::string dumpClassName() const override { return "FilterControl"; }

private:
    void addRecognizers(bool withPan);
    void makeHandler(double side);
    std::shared_ptr<ui::Label> makeLabel(std::size_t index);
    void placeLabel(ui::Label& label, std::size_t index) const;
    std::size_t stopCount() const { return titles_.size(); }

    std::vector<std::string> titles_;
    double oneSlotSize_ = 0;
    std::int64_t titlesAvailable_ = 0;
    std::vector<std::shared_ptr<ui::Label>> lbls_;
    std::int64_t selectedIndex_ = 0;
    std::int64_t selectingIndex_ = 0;
    gfx::Color progressColor_;
    std::shared_ptr<ui::Button> handler_;
    gfx::Point diffPoint_;
};

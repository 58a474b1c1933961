#pragma once

// The check-in calendar's header: this month's grid, the check-in button and
// yesterday's line over a grey ground whose bottom 40 points hold the rank
// lists' tab strip; with the button and the horizontal-only pan they use.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/gfx/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/View.h"

namespace base {
class Calendar;
}
namespace gfx {
class Image;
}
namespace ui {
class Label;
class MonthCalendarView;
} // namespace ui

// A button with an unchecked and a checked look (title, background, image,
// title colour), applied for the normal state on layout.
class QVCheckinButton : public ui::Button {
public:
    static std::shared_ptr<QVCheckinButton> checkinButtonWithType(std::uint64_t type);
    QVCheckinButton(const gfx::Rect& frame, std::uint64_t type);

    std::uint64_t checkinButtonType = 0;
    std::string uncheckTitle;
    std::string checkedTitle;
    std::shared_ptr<gfx::Image> uncheckBackgroundImage;
    std::shared_ptr<gfx::Image> checkedBackgroundImage;
    std::shared_ptr<gfx::Image> uncheckImage;
    std::shared_ptr<gfx::Image> checkedImage;
    gfx::Color uncheckTitleColor;
    gfx::Color checkedTitleColor;

    bool isChecked() const { return checked_; }
    void setChecked(bool checked);
    void setCheckedTitle(std::string title);
    void layoutSubviews() override;

private:
    void configureButton();
    bool checked_ = false;
};

// A pan that fails as soon as it moves at least as much vertically as
// horizontally; its translation has no vertical part.
class QVHorizontalPanGestureRecognizer : public ui::PanGestureRecognizer {
public:
    gfx::Point origLoc;
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event& event) override;
    gfx::Point translationInView(const ui::View* view) const;
};

class QVCheckInCalendarView : public ui::View {
public:
    static constexpr double kHeight = 440;
    static constexpr double kCalendarHeight = 280;

    static std::shared_ptr<QVCheckInCalendarView> create(const gfx::Rect& frame,
                                                         std::shared_ptr<base::Calendar> calendar);
    QVCheckInCalendarView(const gfx::Rect& frame, std::shared_ptr<base::Calendar> calendar);

    std::shared_ptr<ui::MonthCalendarView> calendarView;
    std::shared_ptr<ui::Label> promptLabel; // yesterday's line
    std::shared_ptr<QVCheckinButton> checkinButton;

    void layoutSubviews() override;

private:
    void build();
    std::shared_ptr<base::Calendar> calendar_;
};

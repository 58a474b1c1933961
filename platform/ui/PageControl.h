#pragma once

#include "platform/ui/Control.h"

namespace ui {

// A row of dots, one per page, the current one highlighted. A tap on the
// right half goes to the next page and on the left half to the previous one,
// sending value changed.
class PageControl : public Control {
public:
    static constexpr double kDotSize = 7;
    static constexpr double kDotPitch = 16;  // from one dot's start to the next

    static std::shared_ptr<PageControl> create(const gfx::Rect& frame = {});
    explicit PageControl(const gfx::Rect& frame = {});

    int numberOfPages() const { return pages_; }
    void setNumberOfPages(int pages);
    // Clamped to the pages.
    int currentPage() const { return current_; }
    void setCurrentPage(int page);
    bool hidesForSinglePage() const { return hidesForSinglePage_; }
    void setHidesForSinglePage(bool hides);

    gfx::Color pageIndicatorTintColor() const { return dot_; }
    void setPageIndicatorTintColor(const gfx::Color& color);
    gfx::Color currentPageIndicatorTintColor() const { return currentDot_; }
    void setCurrentPageIndicatorTintColor(const gfx::Color& color);

    // What the dots of `pages` pages need.
    static gfx::Size sizeForNumberOfPages(int pages);
    gfx::Size sizeThatFits(gfx::Size size) const override;

    void endTracking(const Touch* touch, const Event* event) override;
    void draw(gfx::Context& context, const gfx::Rect& rect) override;

private:
    void updateVisibility();

    int pages_ = 0;
    int current_ = 0;
    bool hidesForSinglePage_ = false;
    gfx::Color dot_ = gfx::Color::fromWhite(1, 0.35);
    gfx::Color currentDot_ = gfx::Color::whiteColor();
};

} // namespace ui

#pragma once

// The wall's first-visit guide: three swipeable cards (the viewer's arrival
// number, the anchor's first show and audience, a call to check in) with a
// close button on each, dots, and "跳过" except on a 480-point-high screen.
// Main thread only; its blocks are called only when set.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

namespace ui {
class Button;
class PageControl;
} // namespace ui
class QVFGPromptInfo;

class QVFGPromptView : public ui::View, public ui::ScrollViewDelegate {
public:
    using Block = std::function<void(QVFGPromptView&)>;

    // Only the F1F1F1 background without a head address and info.
    static std::shared_ptr<QVFGPromptView> create(const gfx::Rect& frame);
    static std::shared_ptr<QVFGPromptView> create(const gfx::Rect& frame, const std::string& headUrl,
                                                  const std::shared_ptr<QVFGPromptInfo>& info);
    explicit QVFGPromptView(const gfx::Rect& frame);
    ~QVFGPromptView() override;

    void setUp(const gfx::Rect& frame, const std::string& headUrl, const std::shared_ptr<QVFGPromptInfo>& info);
    void addCloseButton(const std::shared_ptr<ui::View>& card);
    void closeButtonClicked();
    // A card on a 480-point-high portrait screen: 5 from the top, 45 higher.
    void setShortScreen(const std::shared_ptr<ui::View>& card);
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

    Block closeBlock;
    Block checkinBlock;
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ui::PageControl>& pageControl() const { return pageControl_; }
    const std::vector<std::shared_ptr<ui::View>>& cards() const { return cards_; }
    const std::shared_ptr<ui::Button>& skipButton() const { return skipButton_; }

private:
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::PageControl> pageControl_;
    std::vector<std::shared_ptr<ui::View>> cards_;
    std::shared_ptr<ui::Button> skipButton_;
};

#pragma once
// A horizontal, scrollable row of text tabs with an underline under the
// selected one; it follows a paging scroll view while the user swipes pages
// (beginUpdates, setIndexProgress per scroll step, endUpdates).

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

namespace ui {
class Button;
class GradientView;
}  // namespace ui

class QVNavTabbar : public ui::View, public ui::ScrollViewDelegate {
public:
    using SelectedAction = std::function<void(std::size_t index, const std::string& item)>;

    static constexpr double kIndicatorHeight = 3.5;
    static constexpr double kTitleFontSize = 15;
    static constexpr double kTitlePadding = 20;
    static constexpr double kDimmedAlpha = 0.5;
    static constexpr double kAnimationSeconds = 0.3;

    static std::shared_ptr<QVNavTabbar> create(const gfx::Rect& frame);
    explicit QVNavTabbar(const gfx::Rect& frame);  // use create()

    // When the size really changes, the row takes the new size.
    void setFrame(const gfx::Rect& frame);
    void adjustScrollSize();
    const std::vector<std::string>& items() const { return items_; }
    void setItems(std::vector<std::string> items);
    std::size_t selectedIndex() const { return selectedIndex_; }
    void setSelectedIndex(std::size_t index);

    void beginUpdates();
    void setIndexProgress(double progress);
    void endUpdates();
    bool isUpdating() const { return updating_; }

    void buttonTapped(ui::Button& button);
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void displayCurrendIndex();

    const SelectedAction& selectedAction() const { return selectedAction_; }
    void setSelectedAction(SelectedAction action) { selectedAction_ = std::move(action); }

    // Its parts, for those who place things beside them.
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ui::View>& indicator() const { return indicator_; }
    const std::vector<std::shared_ptr<ui::Button>>& buttons() const { return buttons_; }
    const std::shared_ptr<ui::View>& scrollContainer() const { return container_; }
    const std::shared_ptr<ui::GradientView>& gradientMask() const { return mask_; }

private:
    void setUp();
    void updateMask();

    std::shared_ptr<ui::View> container_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::View> indicator_;
    std::shared_ptr<ui::GradientView> mask_;
    std::vector<std::shared_ptr<ui::Button>> buttons_;
    std::vector<std::string> items_;
    std::size_t selectedIndex_ = 0;
    std::size_t lastIndexProgress_ = 0;
    bool updating_ = false;
    SelectedAction selectedAction_;
};

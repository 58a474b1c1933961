#pragma once

// A horizontal strip of text tabs over an orange selection bar. Tabs share the
// width unless a title needs more, and the strip scrolls when they are wider
// than it. The owner hears accepted clicks through a block and moves the
// selection itself when its content changes otherwise. Kind 0 carries a small
// badge on the second tab that the owner fills. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

namespace typeset {
class Font;
}
namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui
class QVScrollView;

class QVPresentTabView : public ui::View, public ui::ScrollViewDelegate {
public:
    static std::shared_ptr<QVPresentTabView> create(const gfx::Rect& frame);
    explicit QVPresentTabView(const gfx::Rect& frame);
    ~QVPresentTabView() override;

    const std::vector<std::string>& titleArray() const { return titleArray_; }
    // Rebuilds the tabs (and the badge in kind 0) and lays them out.
    void setTitleArray(std::vector<std::string> titles);
    std::int64_t type = 0;
    std::shared_ptr<const typeset::Font> titleFont;
    std::function<void(std::int64_t index)> tabClickBlock;
    std::function<bool()> isRefreshing;
    bool isMoving = false;
    std::int64_t toastNum = 0;

    const std::shared_ptr<ui::Label>& tabRankToast() const { return tabRankToast_; }
    const std::shared_ptr<QVScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ui::ImageView>& indicatorImView() const { return indicatorImView_; }
    const std::vector<std::shared_ptr<ui::Button>>& buttonArray() const { return buttonArray_; }
    const std::vector<std::shared_ptr<ui::View>>& lineArray() const { return lineArray_; }
    std::int64_t selectedIndex() const { return selectedIndex_; }

    void resetTab();
    void layout();
    void tabButtonClick(std::int64_t index);
    void switchTabIndex(std::int64_t index, std::function<void()> finished);
    void displayCurrendIndex();

    // Selection driven by a continuous page position.
    void beginUpdates();
    void setIndexProgress(double progress);
    void endUpdates();
    bool isUpdating() const { return updating_; }

    static gfx::Color selectedColor();
    static gfx::Color normalColor();

private:
    void build();
    std::shared_ptr<const typeset::Font> fontInUse() const;
    void colorTitle(std::int64_t index, bool selected);
    void moveIndicatorTo(std::int64_t index);

    std::vector<std::string> titleArray_;
    std::shared_ptr<ui::Label> tabRankToast_;
    std::shared_ptr<QVScrollView> scrollView_;
    std::shared_ptr<ui::ImageView> indicatorImView_;
    std::vector<std::shared_ptr<ui::Button>> buttonArray_;
    std::vector<std::shared_ptr<ui::View>> lineArray_;
    std::int64_t selectedIndex_ = 0;
    std::size_t progressIndex_ = 0;
    bool updating_ = false;
};

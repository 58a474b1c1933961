#pragma once

// The column of section tabs at the left of the landscape gift area: one tab
// per section, the first selected; a tap on another tab selects it, brings it
// fully into view and reports (section, index). Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/BaseUI/QVScrollView.h"

namespace ui {
class Button;
}
class GiftsSectionObject;

class QVLandscapeGiftHeaderView : public QVScrollView {
public:
    static constexpr std::int64_t kTagBase = 1000;

    static std::shared_ptr<QVLandscapeGiftHeaderView> initWithFrame(
        const gfx::Rect& frame, std::vector<std::shared_ptr<GiftsSectionObject>> sections);
    explicit QVLandscapeGiftHeaderView(const gfx::Rect& frame);

    const std::vector<std::shared_ptr<GiftsSectionObject>>& dataArray() const { return dataArray_; }
    void setDataArray(std::vector<std::shared_ptr<GiftsSectionObject>> sections);
    std::function<void(const std::shared_ptr<GiftsSectionObject>& section, std::int64_t index)> selectBlock;
    std::int64_t selectIndex() const { return selectIndex_; }
    // Selects without reporting.
    void setSelectIndex(std::int64_t index);
    double singButtonHeight() const { return singButtonHeight_; }
    void reloadData();
    void tapButton(const std::shared_ptr<ui::Button>& button);
    void setSelectButton(const std::shared_ptr<ui::Button>& button);
    void clearSelectStatus();
    void layoutContentOffset(const ui::Button& button);
    std::shared_ptr<ui::Button> tabAt(std::int64_t index) const;

    std::string dumpClassName() const override { return "QVLandscapeGiftHeaderView"; }

private:
    std::vector<std::shared_ptr<GiftsSectionObject>> dataArray_;
    std::vector<std::shared_ptr<ui::Button>> tabs_;
    std::int64_t selectIndex_ = 0;
    double singButtonHeight_ = 0;
};

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace ui {
class Button;
class ImageView;
} // namespace ui
class QVComunityTabContentView;

// The two tabs of the medal rank lists ("消费排行", "活跃排行") with the
// selected tab's underline. Main thread.
class QVCommunityMedalHeaderView : public ui::View {
public:
    static std::shared_ptr<QVCommunityMedalHeaderView> create(const gfx::Rect& frame);
    explicit QVCommunityMedalHeaderView(const gfx::Rect& frame);

    std::int64_t selectIndex() const { return selectIndex_; }
    // 0 or 1 moves the underline and recolours the titles over 0.2 s; other values are only stored.
    void setSelectIndex(std::int64_t index);
    void goldRankBtnClick();
    void activeRankBtnClick();

    std::function<void()> goldRankAction;
    std::function<void()> activeRankAction;
    const std::shared_ptr<ui::Button>& goldRankBtn() const { return goldRankBtn_; }
    const std::shared_ptr<ui::Button>& activeRankBtn() const { return activeRankBtn_; }
    const std::shared_ptr<ui::ImageView>& bottomView() const { return bottomView_; }

    static std::shared_ptr<ui::Button> createRankBtn(const std::string& title);

private:
    void buildViews();

    std::shared_ptr<QVComunityTabContentView> goldRankBtnContentView_;
    std::shared_ptr<QVComunityTabContentView> activeRanBtnContentView_;
    std::shared_ptr<ui::Button> goldRankBtn_;
    std::shared_ptr<ui::Button> activeRankBtn_;
    std::shared_ptr<ui::ImageView> bottomView_;
    std::int64_t selectIndex_ = -1;
};

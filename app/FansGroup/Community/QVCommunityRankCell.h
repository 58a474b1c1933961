#pragma once
// The level circles row of the community panel: the "我的社团等级" header
// with its link to the level rank list, and the consume and active circles
// side by side; a tapped circle shows its toast in a dark popover.

#include <memory>

#include "app/FansGroup/Community/QVCommunityCell.h"
#include "platform/ui/View.h"

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui
class QVCircleProgressView;
class QVComunityRankCircleObject;
class QVWebImageView;

// A small ring with the medal in it and two text lines beside it.
class QVCommunityRankCircleView2 : public ui::View {
public:
    static std::shared_ptr<QVCommunityRankCircleView2> create(const gfx::Rect& frame);
    explicit QVCommunityRankCircleView2(const gfx::Rect& frame);

    const std::shared_ptr<QVComunityRankCircleObject>& rankObject() const { return rankObject_; }
    void setRankObject(std::shared_ptr<QVComunityRankCircleObject> circle);
    // A missing circle shows the empty state.
    void reloadCircleView();

    const std::shared_ptr<QVCircleProgressView>& progressView() const { return progressView_; }
    const std::shared_ptr<ui::Label>& textLabel() const { return textLabel_; }
    const std::shared_ptr<ui::Label>& rankLabel() const { return rankLabel_; }

private:
    void buildViews();

    std::shared_ptr<QVComunityRankCircleObject> rankObject_;
    std::shared_ptr<QVCircleProgressView> progressView_;
    std::shared_ptr<QVWebImageView> iconView_;
    std::shared_ptr<ui::Label> textLabel_;
    std::shared_ptr<ui::Label> rankLabel_;
};

class QVCommunityLevelRankView : public ui::View {
public:
    static std::shared_ptr<QVCommunityLevelRankView> create(const gfx::Rect& frame);
    explicit QVCommunityLevelRankView(const gfx::Rect& frame);

    std::shared_ptr<ui::Label> textLabel() const { return textLabel_.lock(); }
    std::shared_ptr<ui::Button> rankingButton() const { return rankingButton_.lock(); }

private:
    void buildViews();

    std::weak_ptr<ui::Label> textLabel_;
    std::weak_ptr<ui::Button> rankingButton_;
};

class QVCommunityRankCell : public QVCommunityCell {
    QV_CLASS(QVCommunityRankCell, QVCommunityCell)
public:
    explicit QVCommunityRankCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                 std::string reuseIdentifier = {});
    static double tableViewRowHeightForObject(ui::TableView* tableView, const base::ObjectPtr& object);
    void setObject(base::ObjectPtr object) override;
    void levelRankClicked();
    void consumeTapped();
    void activeTapped();

    const std::shared_ptr<QVCommunityLevelRankView>& levelRankView() const { return levelRankView_; }
    const std::shared_ptr<QVCommunityRankCircleView2>& consumeView() const { return consumeView_; }
    const std::shared_ptr<QVCommunityRankCircleView2>& activeView() const { return activeView_; }

private:
    void buildViews();
    void showToast(const std::shared_ptr<QVCommunityRankCircleView2>& circle, const char* event);

    std::shared_ptr<ui::View> circleInnerView_;
    std::shared_ptr<ui::View> lineView_;
    std::shared_ptr<QVCommunityLevelRankView> levelRankView_;
    std::shared_ptr<QVCommunityRankCircleView2> consumeView_;
    std::shared_ptr<QVCommunityRankCircleView2> activeView_;
};

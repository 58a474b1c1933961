#pragma once
// The task section's rows: a personal task with its claim button, the
// section's closing note, and the personal / team selector with red dots.

#include <memory>

#include "app/FansGroup/Community/QVCommunityCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
class View;
} // namespace ui
class QVCommunityTaskClaim;

class QVCommunityTaskCell : public QVCommunityCell {
    QV_CLASS(QVCommunityTaskCell, QVCommunityCell)
public:
    explicit QVCommunityTaskCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                 std::string reuseIdentifier = {});
    ~QVCommunityTaskCell() override;
    static double tableViewRowHeightForObject(ui::TableView* tableView, const base::ObjectPtr& object);
    void setObject(base::ObjectPtr object) override;
    void reloadTableViewCell();
    // One claim per tap: the button refuses taps until the reply.
    void rightButtonClicked();
    void prepareForReuse() override;

    const std::shared_ptr<ui::ImageView>& iconImageView() const { return iconImageView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Button>& rightButton() const { return rightButton_; }
    std::shared_ptr<ui::Label> fromLabel() const;

private:
    void buildViews();

    std::shared_ptr<ui::ImageView> iconImageView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Button> rightButton_;
    std::shared_ptr<QVCommunityTaskClaim> claim_;
};

class QVCommunityTaskBottomCell : public QVCommunityCell {
    QV_CLASS(QVCommunityTaskBottomCell, QVCommunityCell)
public:
    explicit QVCommunityTaskBottomCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                       std::string reuseIdentifier = {});
    static double tableViewRowHeightForObject(ui::TableView* tableView, const base::ObjectPtr& object);
    void setObject(base::ObjectPtr object) override;
    const std::shared_ptr<ui::Label>& descLabel() const { return descLabel_; }

private:
    std::shared_ptr<ui::Label> descLabel_;
    std::shared_ptr<ui::View> bottomView_;
};

class QVCommunityTaskSelectorCell : public QVCommunityCell {
    QV_CLASS(QVCommunityTaskSelectorCell, QVCommunityCell)
public:
    explicit QVCommunityTaskSelectorCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                         std::string reuseIdentifier = {});
    static double tableViewRowHeightForObject(ui::TableView* tableView, const base::ObjectPtr& object);
    void setObject(base::ObjectPtr object) override;
    void reload();
    void tapPersonalTaskBtn();
    void tapTeamTaskBtn();

    const std::shared_ptr<ui::Button>& personalTaskBtn() const { return personalTaskBtn_; }
    const std::shared_ptr<ui::Button>& teamTaskBtn() const { return teamTaskBtn_; }
    const std::shared_ptr<ui::View>& personalBadgeView() const { return personalBadgeView_; }
    const std::shared_ptr<ui::View>& teamBadgeView() const { return teamBadgeView_; }

private:
    void buildViews();

    std::shared_ptr<ui::ImageView> segView_;
    std::shared_ptr<ui::Button> personalTaskBtn_;
    std::shared_ptr<ui::Button> teamTaskBtn_;
    std::shared_ptr<ui::View> lineView_;
    std::shared_ptr<ui::View> personalBadgeView_;
    std::shared_ptr<ui::View> teamBadgeView_;
};

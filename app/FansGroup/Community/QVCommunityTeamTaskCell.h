#pragma once

#include <memory>

#include "app/FansGroup/Community/QVCommunityCell.h"

namespace ui {
class Button;
class Label;
class View;
} // namespace ui
class QVCommunityTaskClaim;

// A team task: its name with today's openings, description, the countdown
// or state line, the anchor's own reward and the claim button; its height
// follows its texts. Main thread.
class QVCommunityTeamTaskCell : public QVCommunityCell {
    QV_CLASS(QVCommunityTeamTaskCell, QVCommunityCell)
public:
    explicit QVCommunityTeamTaskCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                     std::string reuseIdentifier = {});
    ~QVCommunityTeamTaskCell() override;
    static double tableViewRowHeightForObject(ui::TableView* tableView, const base::ObjectPtr& object);
    void setObject(base::ObjectPtr object) override;
    void reload();
    void rightButtonClicked();
    void prepareForReuse() override;

    bool isLastCell = false;
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& taskDescLabel() const { return taskDescLabel_; }
    const std::shared_ptr<ui::Label>& taskStatusLabel() const { return taskStatusLabel_; }
    const std::shared_ptr<ui::Label>& rewardDescLabel() const { return rewardDescLabel_; }
    const std::shared_ptr<ui::Button>& rightButton() const { return rightButton_; }
    const std::shared_ptr<ui::View>& splitView() const { return splitView_; }
    std::shared_ptr<ui::Label> fromLabel() const;

private:
    void buildViews();

    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> taskDescLabel_;
    std::shared_ptr<ui::Label> taskStatusLabel_;
    std::shared_ptr<ui::Label> rewardDescLabel_;
    std::shared_ptr<ui::Button> rightButton_;
    std::shared_ptr<ui::View> splitView_;
    std::shared_ptr<QVCommunityTaskClaim> claim_;
};

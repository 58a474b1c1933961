#pragma once

#include <memory>
#include <string>

#include "app/BaseUI/BaseTableViewCell.h"

namespace ui {
class Button;
class Label;
class View;
} // namespace ui
class QVWebImageView;
class QVActiveMedalImageView;

// One row of a medal ranking, 35 high: place (an icon for the top three),
// name, the consume medal or the active badge, and the amount. Main thread.
class QVCommunityMedalCell : public BaseTableViewCell {
    QV_CLASS(QVCommunityMedalCell, BaseTableViewCell)
public:
    static constexpr double kRowHeight = 35;

    explicit QVCommunityMedalCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                  std::string reuseIdentifier = {});
    static double tableViewRowHeightForObject(ui::TableView* tableView, const base::ObjectPtr& object);
    void setObject(base::ObjectPtr object) override;

    const std::shared_ptr<ui::Button>& levelButton() const { return levelButton_; }
    const std::shared_ptr<ui::Label>& userName() const { return userName_; }
    const std::shared_ptr<QVWebImageView>& medalImageView() const { return medalImageView_; }
    const std::shared_ptr<QVActiveMedalImageView>& activeMedalImageView() const { return activeMedalImageView_; }
    const std::shared_ptr<ui::Label>& experienceLabel() const { return experienceLabel_; }

private:
    void buildViews();

    std::shared_ptr<ui::Button> levelButton_;
    std::shared_ptr<ui::Label> userName_;
    std::shared_ptr<QVWebImageView> medalImageView_;
    std::shared_ptr<QVActiveMedalImageView> activeMedalImageView_;
    std::shared_ptr<ui::Label> experienceLabel_;
    std::shared_ptr<ui::View> lineView_;
};

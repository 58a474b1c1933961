#pragma once
// The community table's simple rows: section titles, the sign-in prompt,
// the community level and the anchor's bounty-task heading.

#include <memory>

#include "app/FansGroup/Community/QVCommunityCell.h"
#include "platform/base/Object.h"

namespace ui {
class Button;
class ImageView;
class Label;
class View;
} // namespace ui

// Marks where the anchor's own team tasks begin.
class QVCommutnityAnchorTaskTitleObject : public base::Object {
    QV_CLASS(QVCommutnityAnchorTaskTitleObject, base::Object)
};

class QVCommunityTitleCell : public QVCommunityCell {
    QV_CLASS(QVCommunityTitleCell, QVCommunityCell)
public:
    explicit QVCommunityTitleCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                  std::string reuseIdentifier = {});
    static double tableViewRowHeightForObject(ui::TableView* tableView, const base::ObjectPtr& object);
    void setObject(base::ObjectPtr object) override;
    void reloadTableViewCell();
    void rightButtonAction();
    void layoutSubviews() override;

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Button>& rightButton() const { return rightButton_; }
    std::shared_ptr<ui::View> lineView() const { return lineView_.lock(); }

private:
    void buildViews();

    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Button> rightButton_;
    std::weak_ptr<ui::View> lineView_;
};

class QVCommunityLoginCell : public QVCommunityCell {
    QV_CLASS(QVCommunityLoginCell, QVCommunityCell)
public:
    explicit QVCommunityLoginCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                  std::string reuseIdentifier = {});
    static double tableViewRowHeightForObject(ui::TableView* tableView, const base::ObjectPtr& object);
    void setObject(base::ObjectPtr object) override;
    // The prompt's button: the panel holds the sign-in action, so the row does nothing.
    void loginButtonClicked() {}
    const std::shared_ptr<ui::Button>& loginButton() const { return loginButton_; }

private:
    void buildViews();
    std::shared_ptr<ui::Button> loginButton_;
};

class QVCommunityLevelCell : public QVCommunityCell {
    QV_CLASS(QVCommunityLevelCell, QVCommunityCell)
public:
    explicit QVCommunityLevelCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                  std::string reuseIdentifier = {});
    static double tableViewRowHeightForObject(ui::TableView* tableView, const base::ObjectPtr& object);
    void setObject(base::ObjectPtr object) override;
    void reload();
    void reloadWithObject(const base::ObjectPtr& object);
    void layoutSubviews() override;

    const std::shared_ptr<ui::Label>& levelLabel() const { return levelLabel_; }
    const std::shared_ptr<ui::Label>& honorLabel() const { return honorLabel_; }
    const std::shared_ptr<ui::Label>& upgradeLabel() const { return upgradeLabel_; }

private:
    void buildViews();

    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::ImageView> levelIcon_;
    std::shared_ptr<ui::Label> levelLabel_;
    std::shared_ptr<ui::Label> honorLabel_;
    std::shared_ptr<ui::Label> upgradeLabel_;
    std::shared_ptr<ui::View> lineView_;
};

class QVCommutnityAnchorTaskTitleCell : public QVCommunityCell {
    QV_CLASS(QVCommutnityAnchorTaskTitleCell, QVCommunityCell)
public:
    explicit QVCommutnityAnchorTaskTitleCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                             std::string reuseIdentifier = {});
    static double tableViewRowHeightForObject(ui::TableView* tableView, const base::ObjectPtr& object);
    void setObject(base::ObjectPtr object) override;
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }

private:
    std::shared_ptr<ui::Label> titleLabel_;
};

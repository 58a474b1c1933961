#pragma once
// The treasury row ("社团小金库": the pond, the viewer's own red packets and
// "发红包" for those who may send) and the notice row with its edit button.

#include <memory>

#include "app/FansGroup/Community/QVCommunityCell.h"

namespace ui {
class Button;
class Label;
class View;
} // namespace ui

class QVCommunityWealthCell : public QVCommunityCell {
    QV_CLASS(QVCommunityWealthCell, QVCommunityCell)
public:
    static constexpr const char* kExplanation = "本场播主和高级管理员可以使用社团财富给大家发红包哦!";

    explicit QVCommunityWealthCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                   std::string reuseIdentifier = {});
    static double tableViewRowHeightForObject(ui::TableView* tableView, const base::ObjectPtr& object);
    // The explanation's height within the view's width less 30.
    static double _wealthDescriptionHeightWithView(const ui::View* view);
    void setObject(base::ObjectPtr object) override;
    void layoutSubviews() override;
    void sendButtonClicked();

    const std::shared_ptr<ui::Button>& sendButton() const { return sendButton_; }
    const std::shared_ptr<ui::Label>& wealthLabel() const { return wealthLabel_; }
    const std::shared_ptr<ui::Label>& paperDescLabel() const { return paperDescLabel_; }
    const std::shared_ptr<ui::View>& lineView() const { return lineView_; }

private:
    void buildViews();

    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Button> sendButton_;
    std::shared_ptr<ui::Label> wealthLabel_;
    std::shared_ptr<ui::Label> wealthDescLabel_;
    std::shared_ptr<ui::View> lineView_;
    std::shared_ptr<ui::Label> paperDescLabel_;
};

class QVCommunityNoticeCell : public QVCommunityCell {
    QV_CLASS(QVCommunityNoticeCell, QVCommunityCell)
public:
    explicit QVCommunityNoticeCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                   std::string reuseIdentifier = {});
    static double tableViewRowHeightForObject(ui::TableView* tableView, const base::ObjectPtr& object);
    void setObject(base::ObjectPtr object) override;
    void layoutSubviews() override;
    void prepareForReuse() override;
    void editButtonClicked();

    const std::shared_ptr<ui::View>& innerView() const { return innerView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Button>& editButton() const { return editButton_; }

private:
    void buildViews();

    std::shared_ptr<ui::View> innerView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Button> editButton_;
};

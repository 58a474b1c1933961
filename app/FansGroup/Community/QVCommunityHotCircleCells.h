#pragma once
// The hot-circle rows: the claim row (held, tomorrow's, the claim button
// with its rising float, the prompt and the help link) and the send row
// (a free and a paid send button with number badges while the task is open).

#include <functional>
#include <memory>
#include <string>

#include "app/FansGroup/Community/QVCommunityCell.h"
#include "platform/ui/View.h"

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

class QVCommunityHotCricleCell : public QVCommunityCell {
    QV_CLASS(QVCommunityHotCricleCell, QVCommunityCell)
public:
    explicit QVCommunityHotCricleCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                      std::string reuseIdentifier = {});
    static double tableViewRowHeightForObject(ui::TableView* tableView, const base::ObjectPtr& object);
    // The community help page, on the platform's web host.
    static std::string helpURL();
    void setObject(base::ObjectPtr object) override;
    void reload();
    void layoutSubviews() override;
    void _touchUpInside();
    void helpLinkTapped();

    const std::shared_ptr<ui::ImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<ui::Label>& countLabel() const { return countLabel_; }
    const std::shared_ptr<ui::Label>& tomorrowLabel() const { return tomorrowLabel_; }
    const std::shared_ptr<ui::Button>& getButton() const { return getButton_; }
    const std::shared_ptr<ui::Label>& floatLabel() const { return floatLabel_; }
    const std::shared_ptr<ui::Button>& helpLink() const { return helpLink_; }

private:
    void buildViews();
    void _reloadWithObject(const base::ObjectPtr& object);
    void _showGetHotCricleSuccessAnimationCompletion(std::function<void()> completion);

    std::shared_ptr<ui::View> panelView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::ImageView> iconView_;
    std::shared_ptr<ui::Label> countLabel_;
    std::shared_ptr<ui::Label> tomorrowLabel_;
    std::shared_ptr<ui::Button> getButton_;
    std::shared_ptr<ui::Label> floatLabel_;
    std::shared_ptr<ui::Label> promptLabel_;
    std::shared_ptr<ui::Button> helpLink_;
};

// One send button with its title and the "热情度＋1" caption, 60 by 105.
class QVHotCircleSendView : public ui::View {
public:
    static std::shared_ptr<QVHotCircleSendView> create();
    QVHotCircleSendView(); // use create()

    const std::shared_ptr<ui::Button>& hotCircelBtn() const { return hotCircelBtn_; }
    const std::shared_ptr<ui::Label>& title() const { return title_; }
    const std::shared_ptr<ui::Label>& bottomLabel() const { return bottomLabel_; }
    // The number badge on the button, all digits; none when cleared.
    void showBadge(std::uint64_t number);
    void clearBadge();
    const std::shared_ptr<ui::Label>& badge() const { return badge_; }

private:
    void buildViews();

    std::shared_ptr<ui::Button> hotCircelBtn_;
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::Label> bottomLabel_;
    std::shared_ptr<ui::Label> badge_;
};

class QVCommunityHotCircleSendCell : public QVCommunityCell {
    QV_CLASS(QVCommunityHotCircleSendCell, QVCommunityCell)
public:
    explicit QVCommunityHotCircleSendCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                          std::string reuseIdentifier = {});
    static double tableViewRowHeightForObject(ui::TableView* tableView, const base::ObjectPtr& object);
    void setObject(base::ObjectPtr object) override;
    void reload();

    const std::shared_ptr<QVHotCircleSendView>& freeHotCircle() const { return freeHotCircle_; }
    const std::shared_ptr<QVHotCircleSendView>& nonfreeHotCircle() const { return nonfreeHotCircle_; }

private:
    void buildViews();

    std::shared_ptr<QVHotCircleSendView> freeHotCircle_;
    std::shared_ptr<QVHotCircleSendView> nonfreeHotCircle_;
    std::shared_ptr<ui::View> line_;
};

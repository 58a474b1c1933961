#pragma once

// The rows of the day and month check-in lists: the tall row of the first
// three places, the short row of later ones, the dot row standing for the
// places skipped before the viewer's appended row, and the empty filler that
// pads the calendar's lists to the screen. Main thread only.

#include <memory>

#include "app/BaseUI/BaseTableViewCell.h"
#include "app/BaseUI/BaseTableViewItem.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui
class QVFGCheckinUserRank;
class QVWebImageView;

// A blank row of a given height.
class QVUserProfilePlaceholderItem : public BaseTableViewItem {
    QV_CLASS(QVUserProfilePlaceholderItem, BaseTableViewItem)
public:
    double height = 0;
};

// What the tall and the short row share: the name, the time or day count and
// the role and level badges after the name.
class QVFGCheckinRankRow : public BaseTableViewCell {
    QV_CLASS(QVFGCheckinRankRow, BaseTableViewCell)
public:
    using BaseTableViewCell::BaseTableViewCell;

    void setObject(base::ObjectPtr object) override;

    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<ui::ImageView>& roleView() const { return roleView_; }
    const std::shared_ptr<ui::ImageView>& levelView() const { return levelView_; }

    // "签到N天" for the month list, "HH:mm:ss 签到" in the device's zone for the
    // day list, else "快去签到".
    static std::string timeText(const QVFGCheckinUserRank& rank);

protected:
    virtual void buildViews() = 0;
    virtual void showRank(const QVFGCheckinUserRank& rank) = 0;
    // Name, time and badges, the labels already placed.
    void showNameAndTime(const QVFGCheckinUserRank& rank);
    void buildNameAndTime(double rowHeight, double labelHeight, double centreY);

    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::ImageView> roleView_;
    std::shared_ptr<ui::ImageView> levelView_;
};

class QVFGCheckinRankTallCell : public QVFGCheckinRankRow {
    QV_CLASS(QVFGCheckinRankTallCell, QVFGCheckinRankRow)
public:
    static constexpr double kHeight = 54;
    using QVFGCheckinRankRow::QVFGCheckinRankRow;
    static double tableViewRowHeightForObject(ui::TableView*, const base::ObjectPtr&) { return kHeight; }

    const std::shared_ptr<QVWebImageView>& avatarView() const { return avatarView_; }
    const std::shared_ptr<ui::ImageView>& gradeView() const { return gradeView_; }
    const std::shared_ptr<ui::View>& separate() const { return separate_; }

protected:
    void buildViews() override;
    void showRank(const QVFGCheckinUserRank& rank) override;

private:
    std::shared_ptr<QVWebImageView> avatarView_;
    std::shared_ptr<ui::ImageView> gradeView_;
    std::shared_ptr<ui::View> separate_;
};

class QVFGCheckinRankShortCell : public QVFGCheckinRankRow {
    QV_CLASS(QVFGCheckinRankShortCell, QVFGCheckinRankRow)
public:
    static constexpr double kHeight = 26;
    using QVFGCheckinRankRow::QVFGCheckinRankRow;
    static double tableViewRowHeightForObject(ui::TableView*, const base::ObjectPtr&) { return kHeight; }

    const std::shared_ptr<ui::Label>& numLabel() const { return numLabel_; }

protected:
    void buildViews() override;
    void showRank(const QVFGCheckinUserRank& rank) override;

private:
    std::shared_ptr<ui::Label> numLabel_;
};

class QVFGCheckinRankDotCell : public BaseTableViewCell {
    QV_CLASS(QVFGCheckinRankDotCell, BaseTableViewCell)
public:
    static constexpr double kHeight = 26;
    using BaseTableViewCell::BaseTableViewCell;
    static double tableViewRowHeightForObject(ui::TableView*, const base::ObjectPtr&) { return kHeight; }
    void setObject(base::ObjectPtr object) override;
    const std::shared_ptr<ui::Label>& dotLabel() const { return dotLabel_; }

private:
    std::shared_ptr<ui::Label> dotLabel_;
};

class QVUserProfilePlaceholderCell : public BaseTableViewCell {
    QV_CLASS(QVUserProfilePlaceholderCell, BaseTableViewCell)
public:
    using BaseTableViewCell::BaseTableViewCell;
    // The item's height; 0 for anything else.
    static double tableViewRowHeightForObject(ui::TableView*, const base::ObjectPtr& object);
};

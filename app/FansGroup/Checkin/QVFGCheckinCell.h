#pragma once

// Feed row 3: a day's check-in board. Today lists up to ten fans (three big
// entries, then small ones) and the viewer's own entry when the viewer ranks
// below them; an earlier day shows a podium of the first three. Main thread only.

#include <memory>
#include <vector>

#include "app/FansGroup/Cells/QVFGCell.h"

namespace gfx {
class Image;
}
namespace ui {
class ImageView;
class Label;
} // namespace ui
class QVFGCheckinUser;
class QVRichTextLabel;
class QVWebImageView;

// One of the first three fans of today's board.
class QVFGCheckinBigEntry : public ui::View {
public:
    static std::shared_ptr<QVFGCheckinBigEntry> create(const gfx::Rect& frame);
    using ui::View::View;
    void setUser(const QVFGCheckinUser& user);

    std::shared_ptr<QVWebImageView> avatar;
    std::shared_ptr<QVRichTextLabel> nameLabel;
    std::shared_ptr<ui::Label> timeLabel;
    std::shared_ptr<ui::ImageView> rankView;
};

// A later fan, or with no fan the dots standing for skipped places.
class QVFGCheckinSmallEntry : public ui::View {
public:
    static std::shared_ptr<QVFGCheckinSmallEntry> create(const gfx::Rect& frame);
    using ui::View::View;
    void setUser(const QVFGCheckinUser* user);

    std::shared_ptr<ui::Label> rankLabel;
    std::shared_ptr<QVRichTextLabel> nameLabel;
    std::shared_ptr<ui::Label> timeLabel;
};

class QVFGCheckinCell : public QVFGCell {
    QV_CLASS(QVFGCheckinCell, QVFGCell)
public:
    using QVFGCell::QVFGCell;

    void setLayout(std::shared_ptr<QVFGLayout> layout) override;

    // The podium's outlines, made once for the screen width of first use.
    static std::shared_ptr<gfx::Image> borderBackgroundImage();
    // "HH:mm 签到" in the device's zone.
    static std::string checkTime(std::int64_t milliseconds);

    const std::shared_ptr<ui::Label>& topLeftLabel() const { return topLeftLabel_; }
    const std::shared_ptr<ui::Label>& topRightLabel() const { return topRightLabel_; }
    const std::vector<std::shared_ptr<ui::View>>& userViews() const { return userViews_; }
    const std::shared_ptr<ui::View>& boardView() const { return boardView_; }
    const std::vector<std::shared_ptr<ui::ImageView>>& borderHeaderViews() const { return borderHeaderViews_; }
    const std::vector<std::shared_ptr<ui::Label>>& borderNameLabels() const { return borderNameLabels_; }

protected:
    void buildViews() override;

private:
    std::shared_ptr<ui::Label> topLeftLabel_;
    std::shared_ptr<ui::Label> topRightLabel_;
    std::vector<std::shared_ptr<ui::View>> userViews_;
    std::shared_ptr<ui::View> boardView_;
    std::shared_ptr<ui::ImageView> boardBackground_;
    std::vector<std::shared_ptr<ui::ImageView>> borderHeaderViews_;
    std::vector<std::shared_ptr<ui::Label>> borderNameLabels_;
};

#pragma once

// The mood post row (row type 2): the header, then a grey panel with the
// poster's avatar under the mood icon and the mood text. In the detail style
// the row ends in a source line "来自…的动态" naming the anchor (fromButton),
// which the post detail may wire to the anchor's older wall; lists show none.
// Main thread only.

#include <memory>

#include "app/FansGroup/Cells/QVFGCell.h"

namespace ui {
class Button;
} // namespace ui
class QVFGFeedAvatarInfoView;
class QVWebImageView;

class QVFGFeedModeCell : public QVFGCell {
    QV_CLASS(QVFGFeedModeCell, QVFGCell)
public:
    static constexpr double kDetailShorter = 11;

    using QVFGCell::QVFGCell;

    void setLayout(std::shared_ptr<QVFGLayout> layout) override;
    // The poster's avatar or name: reports the poster unless the post has none.
    void didTapAvatar();

    const std::shared_ptr<QVFGFeedAvatarInfoView>& avatarInfo() const { return avatarInfo_; }
    const std::shared_ptr<ui::View>& containerView() const { return containerView_; }
    const std::shared_ptr<QVWebImageView>& avatarView() const { return avatarView_; }
    const std::shared_ptr<QVWebImageView>& moodView() const { return moodView_; }
    const std::shared_ptr<ui::Button>& fromButton() const { return fromButton_; }
    // The source line's text as drawn ("来自" + anchor name + "的动态").
    static std::string sourceLineText(const std::string& anchorName);

protected:
    void buildViews() override;

private:
    void showSourceLine(const std::string& anchorName);

    std::shared_ptr<QVFGFeedAvatarInfoView> avatarInfo_;
    std::shared_ptr<ui::View> containerView_;
    std::shared_ptr<QVWebImageView> avatarView_;
    std::shared_ptr<QVWebImageView> moodView_;
    std::shared_ptr<ui::Button> fromButton_;
};

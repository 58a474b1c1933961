#pragma once

// The photo/text post row (row type 1): the header, the text folded to three
// lines with "查看全部" in lists (whole in the detail), and one picture or a
// grid of up to nine. The nine picture views and their buttons are made once;
// showing a post only hides, places and reloads them. Main thread only.

#include <memory>
#include <vector>

#include "app/FansGroup/Cells/QVFGCell.h"

namespace ui {
class Button;
} // namespace ui
class QVFGFeedAvatarInfoView;
class QVWebImageView;

class QVFGFeedNormalCell : public QVFGCell {
    QV_CLASS(QVFGFeedNormalCell, QVFGCell)
public:
    static constexpr std::size_t kMaxPictures = 9;

    using QVFGCell::QVFGCell;

    void setLayout(std::shared_ptr<QVFGLayout> layout) override;
    // The poster's avatar or name: reports the poster unless the post has none.
    void didTapAvatar();

    const std::shared_ptr<QVFGFeedAvatarInfoView>& avatarInfo() const { return avatarInfo_; }
    const std::vector<std::shared_ptr<QVWebImageView>>& images() const { return images_; }
    const std::vector<std::shared_ptr<ui::Button>>& imageButtons() const { return imageButtons_; }
    const std::shared_ptr<ui::Button>& seeMoreButton() const { return seeMoreButton_; }
    // Never given a button: nothing shows there.
    const std::shared_ptr<ui::Button>& fromButton() const { return fromButton_; }

protected:
    void buildViews() override;

private:
    std::shared_ptr<QVFGFeedAvatarInfoView> avatarInfo_;
    std::vector<std::shared_ptr<QVWebImageView>> images_;
    std::vector<std::shared_ptr<ui::Button>> imageButtons_;
    std::shared_ptr<ui::Button> seeMoreButton_;
    std::shared_ptr<ui::Button> fromButton_;
};

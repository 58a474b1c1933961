#pragma once

// The sponsor line under a post in a list (row type 6): "赞助榜(n): " and the
// first four sponsors as "name[lollipop]Xcount" separated by "，". A tap opens
// the post. Main thread only.

#include <memory>
#include <string>

#include "app/FansGroup/Cells/QVFGCell.h"

namespace typeset {
class AttributedString;
}
namespace ui {
class ImageView;
class Label;
class TapGestureRecognizer;
} // namespace ui

class QVFGRewardLabelCell : public QVFGCell {
    QV_CLASS(QVFGRewardLabelCell, QVFGCell)
public:
    static constexpr std::size_t kShownSponsors = 4;

    using QVFGCell::QVFGCell;

    void setLayout(std::shared_ptr<QVFGLayout> layout) override;
    // Scripts read the row as "赞助榜(n)", the title and the count it shows.
    std::string displayedText() const override;

    const std::shared_ptr<ui::Label>& labelTitle() const { return labelTitle_; }
    const std::shared_ptr<ui::Label>& labelCount() const { return labelCount_; }
    // The sponsors' line, drawn with its inline lollipops, cut at the tail.
    const std::shared_ptr<QVRichTextLabel>& labelRank() const { return labelRank_; }
    // Declared, never made.
    const std::shared_ptr<ui::ImageView>& labelIcon() const { return labelIcon_; }

protected:
    void buildViews() override;

private:
    std::shared_ptr<ui::Label> labelTitle_;
    std::shared_ptr<ui::Label> labelCount_;
    std::shared_ptr<QVRichTextLabel> labelRank_;
    std::shared_ptr<ui::ImageView> labelIcon_;
    std::shared_ptr<ui::TapGestureRecognizer> tap_;
};

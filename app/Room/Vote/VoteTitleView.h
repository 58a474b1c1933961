#pragma once
// The header of one vote on the vote page: number, badge, title, arrow (or a
// spinner while options load) and, when open, a dotted line into its rows.
// Its tag is the vote id; a tap opens or closes the vote. Main thread only.

#include <memory>

#include "platform/ui/View.h"

namespace ui {
class ActivityIndicatorView;
class Button;
class ImageView;
class Label;
class TableView;
}
class VoteInfoObject;

class VoteTitleView : public ui::View {
public:
    static constexpr double kHeight = 50;

    explicit VoteTitleView(const gfx::Rect& frame);
    // Adds the parts and the tap handler once the header is owned.
    void didCreate();
    void setUI(const std::shared_ptr<VoteInfoObject>& vote, std::int64_t index);
    void setVoteStatus(const std::shared_ptr<VoteInfoObject>& vote);
    void handleTapGesture();
    void loadOptionData(const std::shared_ptr<VoteInfoObject>& vote, const std::shared_ptr<ui::TableView>& table);
    void showWaitingView(bool show);
    void drawDashLineImageView();

    bool isExpand() const { return isExpand_; }
    void setIsExpand(bool expand) { isExpand_ = expand; }

    const std::shared_ptr<ui::View>& mainView() const { return mainView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::ImageView>& expandImageView() const { return expandImageView_; }
    const std::shared_ptr<ui::Label>& numberLabel() const { return numberLabel_; }
    const std::shared_ptr<ui::ImageView>& dashLinesImageView() const { return dashLinesImageView_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& waitingView() const { return waitingView_; }
    const std::shared_ptr<ui::Button>& statusButton() const { return statusButton_; }
    std::string statusText() const;

private:
    std::shared_ptr<ui::View> mainView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::ImageView> expandImageView_;
    std::shared_ptr<ui::Label> numberLabel_;
    std::shared_ptr<ui::ImageView> dashLinesImageView_;
    std::shared_ptr<ui::ActivityIndicatorView> waitingView_;
    std::shared_ptr<ui::Button> statusButton_;
    bool isExpand_ = false;
    std::string statusText_;
};

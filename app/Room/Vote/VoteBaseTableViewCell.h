#pragma once
// The option rows of the vote page: the common row (image or letter, text,
// the share bar and count when results show, the vote button and the price)
// with the hold counter and pop-up every row carries for paid votes, and the
// free row that casts one vote. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "app/BaseUI/BaseTableViewCell.h"

namespace base {
class Timer;
}
namespace ui {
class Button;
class Label;
class TableView;
}
class QVProgressView;
class VoteInfoObject;
class VoteMainView;
class VoteOptionsInfoObject;

class VoteBaseTableViewCell : public BaseTableViewCell {
    QV_CLASS(VoteBaseTableViewCell, BaseTableViewCell)
public:
    static constexpr double kRowHeight = 68;

    explicit VoteBaseTableViewCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                   std::string reuseIdentifier = {});
    ~VoteBaseTableViewCell() override;
    static double tableViewRowHeightForObject(ui::TableView*, const base::ObjectPtr&) { return kRowHeight; }
    // Wires the button once the row is owned.
    virtual void didCreate() {}

    void setSectionObject(std::shared_ptr<VoteInfoObject> vote) { sectionObject_ = std::move(vote); }
    const std::shared_ptr<VoteInfoObject>& sectionObject() const { return sectionObject_; }
    void setObject(base::ObjectPtr object) override;
    // 0: a plain refresh; 1: the viewer's own free vote was just counted.
    void setCurrentStatus(int flag);
    void initialForReuse();
    void setVoteStatusInProgress(int flag);
    void setVoteStatusEnd();
    void showAnimation(bool animated);
    void setHeaderImageFromUrl(const std::string& url);
    void layoutSubviews() override;

    // ---- The hold counter (paid votes)
    void openTimer();
    void startTimer();
    void stopTimer();
    void closeTimer();
    void handleTimer();
    void showPopView();
    void closePopView();
    // The row's table (its superview, or that one's) and the page that is its delegate.
    std::shared_ptr<ui::TableView> getSuperView() const;
    std::shared_ptr<VoteMainView> votePage() const;

    std::shared_ptr<VoteOptionsInfoObject> option() const;
    const std::shared_ptr<ui::View>& mainView() const { return mainView_; }
    const std::shared_ptr<ui::Button>& avatarButton() const { return avatarButton_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& countLabel() const { return countLabel_; }
    const std::shared_ptr<ui::Button>& voteButton() const { return voteButton_; }
    const std::shared_ptr<ui::View>& bottomLineView() const { return bottomLineView_; }
    const std::shared_ptr<ui::Label>& coinLabel() const { return coinLabel_; }
    const std::shared_ptr<QVProgressView>& progressView() const { return progressView_; }
    const std::shared_ptr<ui::View>& popView() const { return popView_; }
    const std::shared_ptr<ui::Label>& popLabel() const { return popLabel_; }
    std::int64_t countOfPerson() const { return countOfPerson_; }
    std::int64_t coinNumber() const { return coinNumber_; }
    double timeInterval() const { return timeInterval_; }
    bool timerRunning() const;
    const std::string& avatarTitle() const { return avatarTitle_; }
    const std::string& voteButtonTitle() const { return buttonTitle_; }
    bool voteButtonTakesTouches() const;

protected:
    void setButtonTitle(const std::string& title);
    void showLetter();
    static std::string letterForRow(std::int64_t row);
    double boxWidth() const;

    std::shared_ptr<ui::View> mainView_;
    std::shared_ptr<ui::View> leftLine_;
    std::shared_ptr<ui::View> rightLine_;
    std::shared_ptr<ui::Button> avatarButton_;
    std::shared_ptr<ui::View> popView_;
    std::shared_ptr<ui::Label> popLabel_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> countLabel_;
    std::shared_ptr<ui::Button> voteButton_;
    std::shared_ptr<ui::View> bottomLineView_;
    std::shared_ptr<ui::Label> coinLabel_;
    std::shared_ptr<QVProgressView> progressView_;
    std::shared_ptr<VoteInfoObject> sectionObject_;
    std::shared_ptr<base::Timer> timer_;
    double timeInterval_ = 1.0;
    std::int64_t countOfPerson_ = 0;
    std::int64_t coinNumber_ = 0;
    std::string buttonTitle_;
    std::string avatarTitle_;
    double barWidth_ = 0;
};

class VoteFreeTableViewCell : public VoteBaseTableViewCell {
    QV_CLASS(VoteFreeTableViewCell, VoteBaseTableViewCell)
public:
    explicit VoteFreeTableViewCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                   std::string reuseIdentifier = {});
    void didCreate() override;
    void voteBtnClipBtnUp();
};

#pragma once

// The rows of the live-house fan list: one user (avatar, name, badges on one
// line, medals, location; a long press offers "管理" to a viewer with room
// rights), the online-users header with the stealth toggle, the ranking
// board, the loading row and an empty banner row. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

class LiveHouseGiftBoardView;
class QVActiveMedalImageView;
class QVWebImageView;
class UserHeadImageView;
namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// White, with a 1-wide #d1d3d4 line along the bottom from x 5 (the user row's ground).
class LHFanTableViewCelllView : public ui::View {
public:
    using ui::View::View;
    void draw(gfx::Context& context, const gfx::Rect& rect) override;
};

// The header row draws the same ground.
class LHFansListLabelTableViewCellView : public LHFanTableViewCelllView {
public:
    using LHFanTableViewCelllView::LHFanTableViewCelllView;
};

// White with a 6-point #ededed band along the top and the bottom.
class LHRankingListCellView : public ui::View {
public:
    using ui::View::View;
    void draw(gfx::Context& context, const gfx::Rect& rect) override;
};

class LHBannerCellTableViewCellView : public ui::View {
public:
    using ui::View::View;
};

class LHFanTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kAdminAction = "doAdmin:";
    using AdminHandler = std::function<void(const std::string& uid, const std::string& name, const std::string& roomId,
                                            std::uint64_t rights)>;

    explicit LHFanTableViewCell(std::string reuseIdentifier);
    void build();

    std::string uid;
    std::string roomId;
    std::uint64_t roomUserRight = 0;
    const std::shared_ptr<UserHeadImageView>& userAvatarImgView() const { return userAvatarImgView_; }
    const std::shared_ptr<ui::Label>& userNameLbl() const { return userNameLbl_; }
    const std::shared_ptr<ui::Label>& userLocationLbl() const { return userLocationLbl_; }
    const std::shared_ptr<ui::ImageView>& userLevelImgView() const { return userLevelImgView_; }
    const std::shared_ptr<ui::ImageView>& actorLevelImgView() const { return actorLevelImgView_; }
    const std::shared_ptr<QVWebImageView>& goldMedalImageView() const { return goldMedalImageView_; }
    const std::shared_ptr<ui::ImageView>& userYingImgView() const { return userYingImgView_; }
    const std::shared_ptr<ui::ImageView>& userHonorImgView() const { return userHonorImgView_; }
    const std::shared_ptr<ui::ImageView>& userGenderImgView() const { return userGenderImgView_; }
    const std::shared_ptr<QVActiveMedalImageView>& activeMedalImageView() const { return activeMedalImageView_; }
    bool showsBadges() const;

    void layoutSubviews() override;
    // The administration menu of a began long press.
    void handleLongPress();
    bool canBecomeFirstResponder() const override { return true; }
    bool canPerformMenuAction(std::string_view action) const override;
    void performMenuAction(std::string_view action) override;
    // Where "管理" goes (the room's administration sheet by default).
    static void setAdminHandler(AdminHandler handler);
    std::string dumpClassName() const override { return "LHFanTableViewCell"; }

private:
    std::shared_ptr<LHFanTableViewCelllView> background_;
    std::shared_ptr<UserHeadImageView> userAvatarImgView_;
    std::shared_ptr<ui::Label> userNameLbl_;
    std::shared_ptr<ui::Label> userLocationLbl_;
    std::shared_ptr<ui::ImageView> userLevelImgView_;
    std::shared_ptr<ui::ImageView> actorLevelImgView_;
    std::shared_ptr<QVWebImageView> goldMedalImageView_;
    std::shared_ptr<ui::ImageView> userYingImgView_;
    std::shared_ptr<ui::ImageView> userHonorImgView_;
    std::shared_ptr<ui::ImageView> userGenderImgView_;
    std::shared_ptr<QVActiveMedalImageView> activeMedalImageView_;
};

class LHFansListLabelTableViewCellDelegate {
public:
    virtual ~LHFansListLabelTableViewCellDelegate() = default;
    virtual void tapYingButton() {}
};

class LHFansListLabelTableViewCell : public ui::TableViewCell {
public:
    explicit LHFansListLabelTableViewCell(std::string reuseIdentifier);
    void build();
    std::weak_ptr<LHFansListLabelTableViewCellDelegate> delegate;
    const std::shared_ptr<ui::Label>& label() const { return label_; }
    const std::shared_ptr<ui::ImageView>& icon() const { return icon_; }
    const std::shared_ptr<ui::Button>& btnYing() const { return btnYing_; }
    void setYingIsOn(bool on);
    void hidenYing(bool hidden);
    void yingButtonClick();
    void layoutSubviews() override;

private:
    std::shared_ptr<LHFansListLabelTableViewCellView> background_;
    std::shared_ptr<ui::Label> label_;
    std::shared_ptr<ui::ImageView> icon_;
    std::shared_ptr<ui::Button> btnYing_;
};

class LHFansRankingListCell : public ui::TableViewCell {
public:
    explicit LHFansRankingListCell(std::string reuseIdentifier);
    void build();
    const std::shared_ptr<LiveHouseGiftBoardView>& liveHouseComponentView() const { return board_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<LHRankingListCellView> background_;
    std::shared_ptr<LiveHouseGiftBoardView> board_;
};

class LHLoadingFansTableViewCell : public ui::TableViewCell {
public:
    explicit LHLoadingFansTableViewCell(std::string reuseIdentifier);
    void build();
    const std::shared_ptr<ui::Label>& loadingLabel() const { return loadingLabel_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> loadingLabel_;
};

class LHBannerCellTableViewCell : public ui::TableViewCell {
public:
    explicit LHBannerCellTableViewCell(std::string reuseIdentifier);
};

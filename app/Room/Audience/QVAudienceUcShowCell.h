#pragma once
// The online users of an ordinary show room: one row per user (kind 3) with
// avatar, name, level badges, the presence mark and the city, whose long
// press offers "管理" to viewers with rights; the title row (kind 2) with the
// online count and the presence button; the empty row of a live house
// without ranks (kind 5). Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "app/Room/Audience/QVBaseAudienceCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
class LongPressGestureRecognizer;
}
class QVWebImageView;
class QVAudienceUcShowCell;

// The online row's background: white with a line along the bottom. It
// takes the menu's focus for its row.
class QVAudienceUcShowCellView : public ui::View {
public:
    std::weak_ptr<QVAudienceUcShowCell> cell;
    void draw(gfx::Context& context, const gfx::Rect& rect) override;
    bool canBecomeFirstResponder() const override { return true; }
    bool canPerformMenuAction(std::string_view action) const override;
    void performMenuAction(std::string_view action) override;
};

class QVAudienceUcShowCell : public QVBaseAudienceCell {
    QV_CLASS(QVAudienceUcShowCell, QVBaseAudienceCell)
public:
    static constexpr double kRowHeight = 50;

    explicit QVAudienceUcShowCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                  std::string reuseIdentifier = {});
    void didCreate() override;
    void setModels(base::ObjectPtr models) override;
    void layoutSubviews() override;

    // A guardian of the room has this id.
    bool isPatronus(std::int64_t userId) const;
    void handleLongPress(ui::LongPressGestureRecognizer& recognizer);
    // Offered only with a user, a name, a room and rights.
    bool canDoAdmin() const;
    void doAdmin();

    std::string uid;
    std::uint64_t roomUserRight = 0;
    std::string roomId;
    std::shared_ptr<base::Object> onlineUserObject;

    const std::shared_ptr<QVAudienceUcShowCellView>& rowView() const { return rowView_; }
    const std::shared_ptr<QVWebImageView>& userAvatarImgView() const { return userAvatarImgView_; }
    const std::shared_ptr<ui::ImageView>& actorLevelImgView() const { return actorLevelImgView_; }
    const std::shared_ptr<ui::ImageView>& userLevelImgView() const { return userLevelImgView_; }
    const std::shared_ptr<ui::ImageView>& userYingImgView() const { return userYingImgView_; }
    const std::shared_ptr<ui::ImageView>& userGenderImgView() const { return userGenderImgView_; }
    const std::shared_ptr<ui::Label>& userNameLbl() const { return userNameLbl_; }
    const std::shared_ptr<ui::Label>& userLocationLbl() const { return userLocationLbl_; }

private:
    std::shared_ptr<QVAudienceUcShowCellView> rowView_;
    std::shared_ptr<ui::ImageView> userGenderImgView_;
    std::shared_ptr<ui::ImageView> actorLevelImgView_;
    std::shared_ptr<ui::ImageView> userLevelImgView_;
    std::shared_ptr<ui::ImageView> userYingImgView_;
    std::shared_ptr<QVWebImageView> userAvatarImgView_;
    std::shared_ptr<ui::Label> userNameLbl_;
    std::shared_ptr<ui::Label> userLocationLbl_;
};

class QVAudienceTitleCell : public QVBaseAudienceCell {
    QV_CLASS(QVAudienceTitleCell, QVBaseAudienceCell)
public:
    static constexpr double kRowHeight = 44;

    explicit QVAudienceTitleCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                 std::string reuseIdentifier = {});
    void didCreate() override;
    void setModels(base::ObjectPtr /*models*/) override {}
    // Shows "(N)" until the next layout, which shows the room's count again.
    void setOnlineNum(std::int64_t number);
    void layoutSubviews() override;

    const std::shared_ptr<ui::Label>& headerTitleLabel() const { return headerTitleLabel_; }
    const std::shared_ptr<ui::Label>& headerOnlineNumLabel() const { return headerOnlineNumLabel_; }
    const std::shared_ptr<ui::Button>& btnYing() const { return btnYing_; }

private:
    std::shared_ptr<ui::View> leftImageView_;
    std::shared_ptr<ui::Label> headerTitleLabel_;
    std::shared_ptr<ui::Label> headerOnlineNumLabel_;
    std::shared_ptr<ui::Button> btnYing_;
};

class QVAudienceNullCell : public QVBaseAudienceCell {
    QV_CLASS(QVAudienceNullCell, QVBaseAudienceCell)
public:
    explicit QVAudienceNullCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                std::string reuseIdentifier = {});
    void layoutSubviews() override;

    const std::shared_ptr<ui::ImageView>& nullImageView() const { return nullImageView_; }
    const std::shared_ptr<ui::Label>& nullLabel() const { return nullLabel_; }

private:
    std::shared_ptr<ui::ImageView> nullImageView_;
    std::shared_ptr<ui::Label> nullLabel_;
};

#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/Room/Views/QVLHChatViewCell.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
class LongPressGestureRecognizer;
} // namespace ui
class EmotionLabel;
class MatchParser;
class UserHeadImageView;
class LHMessageCellTableViewCell;

// The earlier row's drawing background: white when highlighted, else light
// grey, with a line along the bottom edge. It takes the menu's focus for its cell.
class LHMessageCellTableViewCellView : public ui::View {
public:
    explicit LHMessageCellTableViewCellView(const gfx::Rect& frame = {}) : ui::View(frame) {}
    bool isHighLight = false;
    std::weak_ptr<LHMessageCellTableViewCell> cell;
    void draw(gfx::Context& context, const gfx::Rect& rect) override;
    bool canBecomeFirstResponder() const override { return true; }
    bool canPerformMenuAction(std::string_view action) const override;
    void performMenuAction(std::string_view action) override;
};

// An earlier live-house chat row built from separate views (avatar, badges,
// nickname, message), laid out per message type. Nothing in the app makes it.
class LHMessageCellTableViewCell : public ui::TableViewCell {
public:
    static std::shared_ptr<LHMessageCellTableViewCell> create(const std::string& reuseIdentifier);
    explicit LHMessageCellTableViewCell(const std::string& reuseIdentifier);

    void needHighLight(bool highlight);
    float getMessageHeight() const;
    ~LHMessageCellTableViewCell() override;
    // Hides TableViewCell::setSelected: a selection tells the delegate.
    void setSelected(bool selected, bool animated);
    void layoutSubviews() override;
    void handleLongPressGesture(ui::LongPressGestureRecognizer& recognizer);

    void atTa();
    void copyText();
    void report();
    void doAdmin();
    bool canBecomeFirstResponder() const override { return true; }
    bool canPerformMenuAction(std::string_view action) const override;
    void performMenuAction(std::string_view action) override;

    bool usedAvatarImgView = false;
    bool enableQuotesMark = false;
    bool enableGuiZuEmotion = false;
    std::string uid;
    std::string nickname;
    std::int64_t messageType = 0;
    std::string roomId;
    std::weak_ptr<QVLHChatViewCellDelegate> delegate;

    const std::shared_ptr<LHMessageCellTableViewCellView>& drawingView() const { return contentView_; }
    const std::shared_ptr<ui::ImageView>& userGenderImgView() const { return userGenderImgView_; }
    const std::shared_ptr<ui::ImageView>& userHonorImgView() const { return userHonorImgView_; }
    const std::shared_ptr<ui::ImageView>& userLevelImgView() const { return userLevelImgView_; }
    const std::shared_ptr<ui::ImageView>& actorLevelImgView() const { return actorLevelImgView_; }
    const std::shared_ptr<UserHeadImageView>& userAvatarImgView() const { return userAvatarImgView_; }
    const std::shared_ptr<ui::ImageView>& messageSuffixImgView() const { return messageSuffixImgView_; }
    const std::shared_ptr<ui::Label>& userNameLbl() const { return userNameLbl_; }
    const std::shared_ptr<EmotionLabel>& messageLbl() const { return messageLbl_; }
    const std::shared_ptr<ui::Label>& welcomeLbl() const { return welcomeLbl_; }
    const std::shared_ptr<MatchParser>& match() const { return match_; }

private:
    void build();
    void commonMessageLayout(bool parse);
    void giftMessageLayout();
    void badgeRowLayout(const char* welcome, double startX);
    // Avatar, badges at y 6 and the nickname; the nickname's x.
    double headLayout();

    std::shared_ptr<LHMessageCellTableViewCellView> contentView_;
    std::shared_ptr<ui::ImageView> userGenderImgView_;
    std::shared_ptr<ui::ImageView> userHonorImgView_;
    std::shared_ptr<ui::ImageView> userLevelImgView_;
    std::shared_ptr<ui::ImageView> actorLevelImgView_;
    std::shared_ptr<UserHeadImageView> userAvatarImgView_;
    std::shared_ptr<ui::ImageView> messageSuffixImgView_;
    std::shared_ptr<ui::Label> userNameLbl_;
    std::shared_ptr<EmotionLabel> messageLbl_;
    std::shared_ptr<MatchParser> match_;
    std::shared_ptr<ui::Label> welcomeLbl_;
};

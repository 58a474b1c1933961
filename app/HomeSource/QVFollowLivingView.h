#pragma once

// The drop-down of followed anchors who are live now: one panel for the
// process, sliding down from the top of the window over a dimmed screen, with
// a horizontal strip of cards (a table turned a quarter round) whose middle
// card is full size and the others shrink and fade with their distance. A
// card closes the panel and enters the anchor's room; a tap below the panel
// or a swipe up closes it. States: loading, list, nobody live (or signed
// out), failure with "刷新一下". Hiding cancels the request in flight.
// Main thread only.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class ActivityIndicatorView;
class Button;
class ImageView;
class Label;
} // namespace ui
namespace base {
struct Notification;
} // namespace base
class BaseRequest;
class QVFollowLivingUser;
class QVMQTTEventLivingBeginItem;
class QVPopoverView;
class QVWebImageView;

class QVFollowLivingViewCell : public ui::TableViewCell {
public:
    static std::shared_ptr<QVFollowLivingViewCell> create(const std::string& reuseIdentifier);
    explicit QVFollowLivingViewCell(std::string reuseIdentifier);

    void setUser(std::shared_ptr<QVFollowLivingUser> user);
    const std::shared_ptr<QVFollowLivingUser>& user() const { return user_; }
    // Turns the card upright and scales it.
    void setScale(double scale);
    double scale() const { return scale_; }
    const std::shared_ptr<ui::View>& container() const { return container_; }
    const std::shared_ptr<ui::Button>& coverButton() const { return coverButton_; }
    const std::shared_ptr<QVWebImageView>& coverImage() const { return coverImage_; }
    const std::shared_ptr<ui::Label>& onlineLabel() const { return onlineLabel_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    void layoutSubviews() override;

private:
    void build();

    std::shared_ptr<QVFollowLivingUser> user_;
    double scale_ = 1;
    std::shared_ptr<ui::View> container_;
    std::shared_ptr<ui::Button> coverButton_;
    std::shared_ptr<QVWebImageView> coverImage_;
    std::shared_ptr<ui::ImageView> maskView_;
    std::shared_ptr<ui::Label> onlineLabel_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
};

class QVFollowLivingView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr double kPanelHeight = 168;
    static constexpr double kCardSide = 118;

    static const std::shared_ptr<QVFollowLivingView>& sharedInstance();
    explicit QVFollowLivingView(const gfx::Rect& frame);

    bool showing() const { return showing_; }
    void setShowing(bool showing);
    void dismiss() { setShowing(false); }
    void startLoading();
    void stopLoading();
    // Opens a card's room: only the app's own room link with a decimal room id.
    static void openLink(const QVFollowLivingUser& user);

    const std::vector<std::shared_ptr<QVFollowLivingUser>>& users() const { return users_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::View>& emptyView() const { return emptyView_; }
    const std::shared_ptr<ui::View>& reloadView() const { return reloadView_; }
    const std::shared_ptr<ui::Button>& reloadButton() const { return reloadButton_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& indicator() const { return indicator_; }
    bool loadingRequest() const { return request_ != nullptr; }
    // The card scales for the visible cards.
    void rescale();

    int numberOfRowsInSection(ui::TableView&, int) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kCardSide; }
    bool shouldHighlightRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return false; }
    void scrollViewDidScroll(ui::ScrollView&) override { rescale(); }

private:
    void build();
    void loaded(std::vector<std::shared_ptr<QVFollowLivingUser>> users);
    void failed();

    bool showing_ = false;
    bool beforeStatusVisible_ = true;
    std::vector<std::shared_ptr<QVFollowLivingUser>> users_;
    std::shared_ptr<BaseRequest> request_;
    std::shared_ptr<ui::View> backgroundView_;
    std::shared_ptr<ui::View> gestureView_;
    std::shared_ptr<ui::View> contentView_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::View> emptyView_;
    std::shared_ptr<ui::ActivityIndicatorView> indicator_;
    std::shared_ptr<ui::View> reloadView_;
    std::shared_ptr<ui::Button> reloadButton_;
};

// The small "开播啦" tip over the top right corner: an anchor who went live,
// shown for 3 s; a tap opens the drop-down. Nothing in the app announces to
// it yet, so it is only ever told to hide.
class QVFollowLivingPopTip {
public:
    static constexpr std::chrono::milliseconds kAutoHide{3000};

    static QVFollowLivingPopTip& sharedInstance();
    // A went-live notification: shows its anchor's name and hides it 3 s later.
    void newLivingItem(const base::Notification& notification);
    const std::shared_ptr<QVMQTTEventLivingBeginItem>& item() const { return item_; }
    void setName(const std::string& name);
    const std::string& name() const { return name_; }
    void setShowing(bool showing);
    bool showing() const;
    void autoHide() { setShowing(false); }
    const std::shared_ptr<QVPopoverView>& popover() const { return popover_; }
    // The tip's box: the name over "开播啦".
    static std::shared_ptr<ui::View> contentForName(const std::string& name);

private:
    std::shared_ptr<QVMQTTEventLivingBeginItem> item_;
    std::string name_;
    std::shared_ptr<QVPopoverView> popover_;
};

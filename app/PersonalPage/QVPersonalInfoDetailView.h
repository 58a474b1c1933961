#pragma once

// The details block of a personal page's header: the round avatar with its
// gender mark, then on the own page the "编辑资料" pill, on another's page the
// "直播中" pill while live, the age and city line and the signature, and at
// the bottom the follow and fans counts. It shows the entry record the header
// hands it and reports taps through its two blocks; the owner wires the live
// pill and the counts' buttons. Main thread; the big avatar's download hands
// its picture over on the main queue, and not after the view has gone.

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace gfx {
class Image;
}
namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui
namespace webimage {
class ImageLoad;
}
class QVFGEnterInfo;
class QVWebImageView;

class QVPersonalInfoDetailView : public ui::View {
public:
    static constexpr double kHeight = 161;
    static constexpr double kLiveRowHeight = 38;
    static constexpr double kNavigationHeight = 64;

    // (0, 64, screen width, 161), every view in place.
    static std::shared_ptr<QVPersonalInfoDetailView> createDetailView();
    QVPersonalInfoDetailView();
    ~QVPersonalInfoDetailView() override;

    const std::shared_ptr<QVFGEnterInfo>& enterInfo() const { return enterInfo_; }
    // Stores the record, then setterHeight and updateLayout.
    void setEnterInfo(std::shared_ptr<QVFGEnterInfo> info);
    // 199 for a live subject seen by another user, else 161.
    void setterHeight();
    // Fills and places every field from the record.
    void updateLayout();
    // Centres the view and its rows on the screen (not used by the page).
    void lastLayout();
    // Asks whether the room is live, then opens it (or says the viewer was kicked out).
    void goRoom(const std::string& roomId, const std::string& cover);

    // Given the avatar's picture (none when the big one failed to load).
    std::function<void(const std::shared_ptr<gfx::Image>&)> imgBlock;
    // Given the subject's id.
    std::function<void(const std::string&)> editBlock;

    void didClickImgBtn();
    void didClickEditBtn();

    // Whether the record is the signed-in user's own.
    static bool isOwnPage(const QVFGEnterInfo* info);

    const std::shared_ptr<ui::View>& headContainerView() const { return headContainerView_; }
    const std::shared_ptr<QVWebImageView>& headImageView() const { return headImageView_; }
    const std::shared_ptr<ui::Button>& headImageBtn() const { return headImageBtn_; }
    const std::shared_ptr<ui::ImageView>& sexImageView() const { return sexImageView_; }
    const std::shared_ptr<ui::View>& editView() const { return editView_; }
    const std::shared_ptr<ui::Label>& editLabel() const { return editLabel_; }
    const std::shared_ptr<ui::Button>& editBtn() const { return editBtn_; }
    const std::shared_ptr<ui::Button>& infoDetailBtn() const { return infoDetailBtn_; }
    const std::shared_ptr<ui::View>& playingContainerView() const { return playingContainerView_; }
    const std::shared_ptr<ui::ImageView>& playingImageView() const { return playingImageView_; }
    const std::shared_ptr<ui::Label>& playingLabel() const { return playingLabel_; }
    const std::shared_ptr<ui::Button>& playingBtn() const { return playingBtn_; }
    const std::shared_ptr<ui::View>& acContainerView() const { return acContainerView_; }
    const std::shared_ptr<ui::Label>& ageLabel() const { return ageLabel_; }
    const std::shared_ptr<ui::Label>& cityLabel() const { return cityLabel_; }
    const std::shared_ptr<ui::Label>& signLabel() const { return signLabel_; }
    const std::shared_ptr<ui::View>& ffContainerView() const { return ffContainerView_; }
    const std::shared_ptr<ui::Label>& followLabel() const { return followLabel_; }
    const std::shared_ptr<ui::Label>& fansLabel() const { return fansLabel_; }
    const std::shared_ptr<ui::Button>& followBtn() const { return followBtn_; }
    const std::shared_ptr<ui::Button>& fansBtn() const { return fansBtn_; }

private:
    void loadElements();
    std::weak_ptr<QVPersonalInfoDetailView> weakSelf();

    std::shared_ptr<QVFGEnterInfo> enterInfo_;
    std::shared_ptr<webimage::ImageLoad> bigAvatarLoad_;
    std::shared_ptr<ui::View> headContainerView_;
    std::shared_ptr<QVWebImageView> headImageView_;
    std::shared_ptr<ui::Button> headImageBtn_;
    std::shared_ptr<ui::ImageView> sexImageView_;
    std::shared_ptr<ui::View> editView_;
    std::shared_ptr<ui::ImageView> editIconImageView_;
    std::shared_ptr<ui::Label> editLabel_;
    std::shared_ptr<ui::Button> editBtn_;
    std::shared_ptr<ui::Button> infoDetailBtn_;
    std::shared_ptr<ui::View> playingContainerView_;
    std::shared_ptr<ui::ImageView> playingImageView_;
    std::shared_ptr<ui::Label> playingLabel_;
    std::shared_ptr<ui::Button> playingBtn_;
    std::shared_ptr<ui::View> acContainerView_;
    std::shared_ptr<ui::Label> ageLabel_;
    std::shared_ptr<ui::Label> cityLabel_;
    std::shared_ptr<ui::Label> signLabel_;
    std::shared_ptr<ui::View> ffContainerView_;
    std::shared_ptr<ui::Label> followLabel_;
    std::shared_ptr<ui::Label> fansLabel_;
    std::shared_ptr<ui::Button> followBtn_;
    std::shared_ptr<ui::Button> fansBtn_;
    std::shared_ptr<ui::View> separatorView_;
};

#pragma once

// The 175-point block at the top of the anchor feed panel: round avatar with
// gender badge, name with anchor and noble badges, the star-bean progress to
// the next anchor level, star and fans counts, a medal strip, age, sign,
// birthday and city, and the room notice over a grey band. Read from the
// open room and the anchor's fans-group record; sends nothing.
// Main thread only. It follows the anchor's follow changes (only those about
// the shown anchor) and the level notification of its own room; observers are
// removed when it goes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/base/ObserverToken.h"
#include "platform/ui/View.h"

namespace gfx {
class Image;
}
namespace ui {
class ImageView;
class Label;
class ScrollView;
}
class QVFGEnterInfo;
class QVWebImageView;
class RoomObject;

class QVActorInfoPersonalDataView : public ui::View {
public:
    static constexpr double kHeight = 175;
    static constexpr double kTrackWidth = 133;

    static std::shared_ptr<QVActorInfoPersonalDataView> create();
    QVActorInfoPersonalDataView();
    ~QVActorInfoPersonalDataView() override;

    const std::shared_ptr<RoomObject>& liveHouseObject() const { return liveHouseObject_; }
    void setLiveHouseObject(std::shared_ptr<RoomObject> room);
    const std::shared_ptr<QVFGEnterInfo>& enterInfo() const { return enterInfo_; }
    void setEnterInfo(std::shared_ptr<QVFGEnterInfo> enterInfo);
    bool isAttention() const { return isAttention_; }
    void setIsAttention(bool attention);

    // A medal picture of the strip arrived (the image loads call this).
    void medalImageArrived(std::size_t index, const std::shared_ptr<gfx::Image>& image);

    // ---- Views, for the panel and tests
    const std::shared_ptr<QVWebImageView>& faceImageView() const { return faceImageView_; }
    const std::shared_ptr<ui::View>& genderIconBgView() const { return genderIconBgView_; }
    const std::shared_ptr<ui::ImageView>& genderIconImageView() const { return genderIconImageView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::ImageView>& levelImageView() const { return levelImageView_; }
    const std::shared_ptr<ui::ImageView>& anchorLevelImageView() const { return anchorLevelImageView_; }
    const std::shared_ptr<ui::View>& progressBgView() const { return progressBgView_; }
    const std::shared_ptr<ui::View>& progressFillView() const { return progressFillView_; }
    const std::shared_ptr<ui::Label>& upgradeDistanceLabel() const { return upgradeDistanceLabel_; }
    const std::shared_ptr<ui::Label>& starNumLabel() const { return starNumLabel_; }
    const std::shared_ptr<ui::Label>& fansNumLabel() const { return fansNumLabel_; }
    const std::shared_ptr<ui::Label>& ageLabel() const { return ageLabel_; }
    const std::shared_ptr<ui::Label>& constellationLabel() const { return constellationLabel_; }
    const std::shared_ptr<ui::Label>& birthdayLabel() const { return birthdayLabel_; }
    const std::shared_ptr<ui::Label>& cityLabel() const { return cityLabel_; }
    const std::shared_ptr<ui::ScrollView>& medalScrollView() const { return medalScrollView_; }
    const std::shared_ptr<ui::Label>& announcementLabel() const { return announcementLabel_; }
    const std::shared_ptr<ui::View>& lineBottomView() const { return lineBottomView_; }
    // The strip's medal views in list order (shown once their picture arrived).
    const std::vector<std::shared_ptr<QVWebImageView>>& levelImageViewArr() const { return levelImageViewArr_; }

private:
    void createViewElements();
    void registerNotification();
    void loadLayout();
    void buildMedals();
    void cityHandle();
    bool isShownAnchor(const std::shared_ptr<base::Object>& object) const;

    std::shared_ptr<RoomObject> liveHouseObject_;
    std::shared_ptr<QVFGEnterInfo> enterInfo_;
    bool isAttention_ = false;
    // The anchor whose medals the strip shows; a new anchor rebuilds it.
    std::optional<std::string> medalsAnchorId_;
    bool medalsBuilt_ = false;
    std::vector<std::shared_ptr<QVWebImageView>> levelImageViewArr_;
    std::vector<base::ObserverToken> observers_;

    std::shared_ptr<ui::View> faceBgView_;
    std::shared_ptr<QVWebImageView> faceImageView_;
    std::shared_ptr<ui::View> genderIconBgView_;
    std::shared_ptr<ui::ImageView> genderIconImageView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::ImageView> levelImageView_;
    std::shared_ptr<ui::ImageView> anchorLevelImageView_;
    std::shared_ptr<ui::View> progressBgView_;
    std::shared_ptr<ui::View> progressFillView_;
    std::shared_ptr<ui::Label> upgradeDistanceLabel_;
    std::shared_ptr<ui::ImageView> starIconImageView_;
    std::shared_ptr<ui::Label> starNumLabel_;
    std::shared_ptr<ui::ImageView> fansIconImageView_;
    std::shared_ptr<ui::Label> fansNumLabel_;
    std::shared_ptr<ui::Label> ageLabel_;
    std::shared_ptr<ui::Label> constellationLabel_;
    std::shared_ptr<ui::Label> birthdayLabel_;
    std::shared_ptr<ui::Label> cityLabel_;
    std::shared_ptr<ui::ScrollView> medalScrollView_;
    std::shared_ptr<ui::Label> announcementLabel_;
    std::shared_ptr<ui::View> lineBottomView_;
};

#pragma once
// The contribution rank card (kind 1): ten places of givers with the
// segments "本场" (55) and "总榜" (56); in an ordinary room also the room's
// hotness, in a live house the board's title and description. Its rows are
// QVrankThreeCell. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "app/Room/Audience/QVBaseAudienceCell.h"
#include "platform/ui/TableView.h"

namespace ui {
class Button;
class ImageView;
class Label;
}
class QVLiveHouseAllContributeRankModel;
class QVWebImageView;

class QVrankThreeCell : public QVBaseAudienceCell {
    QV_CLASS(QVrankThreeCell, QVBaseAudienceCell)
public:
    explicit QVrankThreeCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                             std::string reuseIdentifier = {});
    std::string numberStr;
    bool isFace = false;
    const base::ObjectPtr& model() const { return model_; }
    // An ordinary-room entry or a live-house entry; anything else is none.
    void setModel(const base::ObjectPtr& model);
    void layoutSubviews() override;

    const std::shared_ptr<ui::Label>& numLabel() const { return numLabel_; }
    const std::shared_ptr<QVWebImageView>& faceImageView() const { return faceImageView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<ui::ImageView>& levelMedalIcon() const { return levelMedalIcon_; }

private:
    base::ObjectPtr model_;
    std::shared_ptr<ui::Label> numLabel_;
    std::shared_ptr<QVWebImageView> faceImageView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> priceLabel_;
    std::shared_ptr<ui::View> bottomLineView_;
    std::shared_ptr<ui::ImageView> levelMedalIcon_;
};

class QVAudienceFansRankShowCell : public QVBaseAudienceCell,
                                   public QVAudienceHotValueShowing,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate {
    QV_CLASS(QVAudienceFansRankShowCell, QVBaseAudienceCell)
public:
    static constexpr int kPlaces = 10;
    static constexpr std::int64_t kCurrentTag = 55;
    static constexpr std::int64_t kAllTag = 56;

    explicit QVAudienceFansRankShowCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                        std::string reuseIdentifier = {});
    void didCreate() override;
    void setModels(base::ObjectPtr models) override;
    void setHotStr(const std::string& hot) override;
    void layoutSubviews() override;
    void tapSeg(std::int64_t tag);

    // Whether the network is there; the default asks about the web host.
    void setNetworkStatus(std::function<std::int64_t()> status) { networkStatus_ = std::move(status); }

    const std::shared_ptr<base::Array>& modelArr() const { return modelArr_; }
    const std::shared_ptr<QVLiveHouseAllContributeRankModel>& lhModel() const { return lhModel_; }
    const std::shared_ptr<ui::TableView>& myTableView() const { return myTableView_; }
    const std::shared_ptr<ui::View>& headerView() const { return headerView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& hotNumLabel() const { return hotNumLabel_; }
    const std::shared_ptr<ui::Label>& desLabel() const { return desLabel_; }
    const std::shared_ptr<ui::Button>& curBtn() const { return curBtn_; }
    const std::shared_ptr<ui::Button>& allBtn() const { return allBtn_; }

    // ---- Its list
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 44; }
    std::optional<double> heightForFooterInSection(ui::TableView&, int) override { return 5; }
    std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView&, int) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override;

private:
    bool segmentAll() const;

    base::ObjectPtr datas_;
    std::shared_ptr<base::Array> modelArr_;
    std::shared_ptr<QVLiveHouseAllContributeRankModel> lhModel_;
    std::shared_ptr<ui::TableView> myTableView_;
    std::shared_ptr<ui::View> headerView_;
    std::shared_ptr<ui::View> titleView_;
    std::shared_ptr<ui::View> leftView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> hotNumLabel_;
    std::shared_ptr<ui::Label> desLabel_;
    std::shared_ptr<ui::ImageView> segView_;
    std::shared_ptr<ui::Button> curBtn_;
    std::shared_ptr<ui::Button> allBtn_;
    std::shared_ptr<ui::View> linView_;
    double headerHeight_ = 74;
    std::function<std::int64_t()> networkStatus_;
};

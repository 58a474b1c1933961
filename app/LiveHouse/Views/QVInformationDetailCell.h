#pragma once

// The anchor detail card of the information page: avatar, name, anchor and
// noble badges, the progress to the next anchor level, stars and fans, and
// the notice on a dashed board that a long press copies. Main thread.

#include <memory>

#include "app/LiveHouse/Views/QVBaseInformationCell.h"

class NoticeBoardView;
class QVWebImageView;
namespace gfx {
class Image;
}
namespace ui {
class ImageView;
class Label;
} // namespace ui

// A flat bar: the empty colour, then the filled part; fixed 13 high.
class QVInformationProgressView : public ui::View {
public:
    explicit QVInformationProgressView(const gfx::Rect& frame);
    double progress() const { return progress_; }
    void setProgress(double progress);
    void draw(gfx::Context& context, const gfx::Rect& rect) override;

private:
    double progress_ = 0;
};

class QVInformationDetailCell : public QVBaseInformationCell {
public:
    QVInformationDetailCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

    void setLayout(std::shared_ptr<QVInformationLayout> layout) override;
    // Re-places the star and fan parts after a count changed.
    void layoutCoinAndAttent();
    // One device pixel wide, 23 high: the shared vertical separator.
    static std::shared_ptr<gfx::Image> vLineImage();

    const std::shared_ptr<QVWebImageView>& avatarView() const { return avatarView_; }
    const std::shared_ptr<ui::ImageView>& actorLevelImgView() const { return actorLevelImgView_; }
    const std::shared_ptr<ui::ImageView>& userLevelImgView() const { return userLevelImgView_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<QVInformationProgressView>& progressView() const { return progressView_; }
    const std::shared_ptr<ui::Label>& upgradeLabel() const { return upgradeLabel_; }
    const std::shared_ptr<ui::ImageView>& coinImageView() const { return coinImageView_; }
    const std::shared_ptr<ui::Label>& coinLabel() const { return coinLabel_; }
    const std::shared_ptr<ui::ImageView>& segmentLine() const { return segmentLine_; }
    const std::shared_ptr<ui::ImageView>& attentImageView() const { return attentImageView_; }
    const std::shared_ptr<ui::Label>& attentLabel() const { return attentLabel_; }
    const std::shared_ptr<NoticeBoardView>& noBoardView() const { return noBoardView_; }
    const std::shared_ptr<ui::View>& longGestureView() const { return longGestureView_; }

    // The upgrade line of beans still needed ("差1,234,567星豆升级").
    static std::string upgradeText(std::int64_t needBeans);
    std::string dumpClassName() const override { return "QVInformationDetailCell"; }

private:
    std::shared_ptr<QVWebImageView> avatarView_;
    std::shared_ptr<ui::ImageView> actorLevelImgView_;
    std::shared_ptr<ui::ImageView> userLevelImgView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<QVInformationProgressView> progressView_;
    std::shared_ptr<ui::Label> upgradeLabel_;
    std::shared_ptr<ui::ImageView> coinImageView_;
    std::shared_ptr<ui::Label> coinLabel_;
    std::shared_ptr<ui::ImageView> segmentLine_;
    std::shared_ptr<ui::ImageView> attentImageView_;
    std::shared_ptr<ui::Label> attentLabel_;
    std::shared_ptr<NoticeBoardView> noBoardView_;
    std::shared_ptr<ui::View> longGestureView_;
};

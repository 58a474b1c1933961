#pragma once
// One board row of the honor roll: rank (coloured for the first three),
// avatar, name, a medal under the name on the all-time boards, and the
// user's value on the right, whose label is as wide as its text. Rows after
// the last user show the vacant placeholder. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "app/BaseUI/BaseTableCell.h"
#include "platform/base/String.h"
#include "platform/gfx/EdgeInsets.h"

namespace ui {
class ImageView;
}
class HRUserInfoObject;
class QVActiveMedalImageView;
class QVLabel;
class QVWebImageView;

class HRHonorUserTableCell : public BaseTableCell {
    QV_CLASS(HRHonorUserTableCell, BaseTableCell)
public:
    enum : std::int64_t { kVacant = 0, kCoins = 1, kActive = 2 };
    explicit HRHonorUserTableCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                  std::string reuseIdentifier = {});
    static double getCellHeight() { return 73; }
    static gfx::Color rankColor(std::int64_t rank);
    static std::string formatCoinsWithCoins(const std::shared_ptr<base::String>& coins);
    static std::string formatActiveValueWithExp(const std::shared_ptr<base::String>& exp);

    std::int64_t expType() const { return expType_; }
    std::int64_t nameAlign() const { return nameAlign_; }
    void setNameAlign(std::int64_t align);
    const std::shared_ptr<QVLabel>& rankLabel();
    const std::shared_ptr<QVLabel>& nameLabel();
    const std::shared_ptr<QVLabel>& coinLabel();
    const std::shared_ptr<QVWebImageView>& avatarView();
    const std::shared_ptr<QVWebImageView>& actorLevelImgView();
    const std::shared_ptr<QVActiveMedalImageView>& activeMedalImgView();
    gfx::EdgeInsets padding();

    void displayCellWithHonorUserInfo(const std::shared_ptr<HRUserInfoObject>& info, std::int64_t index,
                                      std::int64_t expType);
    void displayCellWithHonorUserInfo(const std::shared_ptr<HRUserInfoObject>& info);
    void displayEmptyCell();
    void updateMetalImagesConstraints();
    double coinLabelWidth() const { return coinWidth_; }
    void layoutSubviews() override;

private:
    std::int64_t expType_ = kVacant;
    std::int64_t nameAlign_ = 0;
    double coinWidth_ = 0;
    bool medalsPlaced_ = false;
    std::shared_ptr<QVLabel> rankLabel_;
    std::shared_ptr<QVLabel> nameLabel_;
    std::shared_ptr<QVLabel> coinLabel_;
    std::shared_ptr<QVWebImageView> avatarView_;
    std::shared_ptr<QVWebImageView> actorLevelImgView_;
    std::shared_ptr<QVActiveMedalImageView> activeMedalImgView_;
    std::shared_ptr<ui::View> separator_;
    gfx::EdgeInsets padding_;
};

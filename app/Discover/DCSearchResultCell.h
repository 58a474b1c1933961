#pragma once

// A row of the search view (results and visited anchors): the avatar, the
// name with the anchor's level badge, the fans and "直播中" or the next show.
// Its data is a DCAnchorViewModel.

#include <memory>

#include "app/BaseUI/BaseTableCell.h"

class QVWebImageView;
namespace ui {
class ImageView;
class Label;
}  // namespace ui

class DCSearchResultCell : public BaseTableCell {
public:
    static constexpr const char* kReuseIdentifier = "DCSearchResultCell";
    static constexpr double kHeight = 64;

    explicit DCSearchResultCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                std::string reuseIdentifier = kReuseIdentifier);

    void loadCell() override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::ImageView>& levelView() const { return level_; }
    const std::shared_ptr<ui::Label>& statusLabel() const { return status_; }

private:
    std::shared_ptr<QVWebImageView> avatar_;
    std::shared_ptr<ui::ImageView> level_;
    std::shared_ptr<ui::Label> name_, fans_, status_;
};

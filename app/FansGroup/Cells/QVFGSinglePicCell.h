#pragma once

// Picture mode of a fans wall: one grid row of up to three square tiles
// (QVFGSinglePicCell) and the placeholder shown when the anchor has posted no
// pictures (QVFGSinglePicEmptyCell). Plain table cells, outside the feed rows'
// registry. The tile size and the placeholder picture are made once per
// process; a row makes its three tiles once and afterwards only shows, hides
// and reloads them. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "platform/base/ClassDeclaration.h"
#include "platform/gfx/Size.h"
#include "platform/ui/TableViewCell.h"

namespace gfx {
class Image;
}
class QVFGSinglePicItem;
class QVWebImageView;

class QVFGSinglePicCellDelegate {
public:
    virtual ~QVFGSinglePicCellDelegate() = default;
    virtual void cellDidClickSinglePicItem(const std::shared_ptr<QVFGSinglePicItem>& item) = 0;
};

class QVFGSinglePicCell : public ui::TableViewCell {
    QV_CLASS(QVFGSinglePicCell, ui::TableViewCell)
public:
    static constexpr std::size_t kTiles = 3;

    static std::shared_ptr<QVFGSinglePicCell> create(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                                     const std::string& reuseIdentifier = "QVFGSinglePicCell");
    QVFGSinglePicCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

    // The tile: a third of the screen wide, that rounded up high.
    static gfx::Size tileSize();
    // "qv_crazymodulebackground" filling a tile.
    static const std::shared_ptr<gfx::Image>& placeholderImage();

    const std::vector<std::shared_ptr<QVFGSinglePicItem>>& items() const { return items_; }
    // At most three; tiles without an item are cleared and hidden.
    void setItems(std::vector<std::shared_ptr<QVFGSinglePicItem>> items);
    std::shared_ptr<QVFGSinglePicCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QVFGSinglePicCellDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::vector<std::shared_ptr<QVWebImageView>>& tiles() const { return tiles_; }

    // A tap on tile `index`: the item there, if any, goes to the delegate.
    void didTapTile(std::size_t index);

private:
    void buildViews();

    std::vector<std::shared_ptr<QVWebImageView>> tiles_;
    std::vector<std::shared_ptr<QVFGSinglePicItem>> items_;
    std::weak_ptr<QVFGSinglePicCellDelegate> delegate_;
};

class QVFGSinglePicEmptyCell : public ui::TableViewCell {
    QV_CLASS(QVFGSinglePicEmptyCell, ui::TableViewCell)
public:
    static constexpr const char* kEmptyText = "播客还没发图片动态哦，看看其他的吧！";

    static std::shared_ptr<QVFGSinglePicEmptyCell> create(
        ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
        const std::string& reuseIdentifier = "QVFGSinglePicEmptyCell");
    QVFGSinglePicEmptyCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

    const std::shared_ptr<ui::View>& imageView() const { return imageView_; }
    const std::shared_ptr<ui::View>& textView() const { return textView_; }
    void layoutSubviews() override;

private:
    void buildViews();

    std::shared_ptr<ui::View> imageView_;
    std::shared_ptr<ui::View> textView_;
};

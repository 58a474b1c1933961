#include "tests/toolkit/DemoList.h"

#include <array>
#include <cmath>
#include <string>

#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageContext.h"
#include "platform/gfx/Path.h"
#include "platform/typeset/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace demo {

std::shared_ptr<gfx::Image> coverImage(int index) {
    static std::array<std::shared_ptr<gfx::Image>, kCoverCount> covers;
    index = ((index % kCoverCount) + kCoverCount) % kCoverCount;
    auto& cover = covers[std::size_t(index)];
    if (cover) return cover;
    gfx::ImageContext canvas({60, 60}, true, ui::Screen::main().scale());
    auto& c = canvas.context();
    // A hue of its own, a lighter disc and as many bars as the index says (mod 7).
    double hue = double((index * 37) % kCoverCount) / kCoverCount;  // neighbours far apart on the wheel
    c.setFillColor(gfx::Color::fromHsb(hue, 0.55, 0.85));
    c.fillRect({0, 0, 60, 60});
    c.setFillColor(gfx::Color::fromHsb(hue + 0.5, 0.35, 0.98));
    double radius = 10 + (index % 5) * 3;
    c.fillEllipse({30 - radius, 24 - radius, radius * 2, radius * 2});
    c.setFillColor(gfx::Color(1, 1, 1, 0.85));
    int bars = 1 + index % 7;
    for (int b = 0; b < bars; ++b) c.fillRect({6 + b * 7.0, 48, 5, 7});
    cover = canvas.image();
    return cover;
}

CoverCell::CoverCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : TableViewCell(style, std::move(reuseIdentifier)) {
    cover_ = ui::ImageView::create();
    cover_->setCornerRadius(6);
    cover_->setClipsToBounds(true);
    title_ = ui::Label::create();
    title_->setFont(typeset::Font::systemFont(15));
    subtitle_ = ui::Label::create();
    subtitle_->setFont(typeset::Font::systemFont(12));
    subtitle_->setTextColor(gfx::Color::fromRgb(0x8E8E93));
    setSeparatorInset({0, 90, 0, 0});
}

void CoverCell::show(int row) {
    if (!added_) {
        added_ = true;
        for (const auto& view : {std::static_pointer_cast<ui::View>(cover_), std::static_pointer_cast<ui::View>(title_),
                                 std::static_pointer_cast<ui::View>(subtitle_)}) {
            view->setUserInteractionEnabled(false);
            contentView()->addSubview(view);
        }
    }
    cover_->setImage(coverImage(row % kCoverCount));
    title_->setText("第 " + std::to_string(row) + " 行");
    subtitle_->setText("副标题 " + std::to_string(row));
}

void CoverCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    double width = bounds().size.width;
    cover_->setFrame({15, 10, 60, 60});
    title_->setFrame({90, 16, width - 105, 22});
    subtitle_->setFrame({90, 44, width - 105, 18});
}

std::shared_ptr<ui::TableViewCell> CoverList::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    auto cell = std::static_pointer_cast<CoverCell>(table.dequeueReusableCell(CoverCell::kReuseIdentifier, path));
    cell->show(path.row);
    return cell;
}

void CoverList::scrollViewDidEndDragging(ui::ScrollView& view, bool decelerate) {
    if (!decelerate && onRest) onRest(view.contentOffset().y);
}

void CoverList::scrollViewDidEndDecelerating(ui::ScrollView& view) {
    if (onRest) onRest(view.contentOffset().y);
}

void CoverList::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRowAtIndexPath(path, true);
    if (onSelect) onSelect(path.row);
}

std::shared_ptr<ui::TableView> makeCoverTable(const gfx::Rect& frame, const std::shared_ptr<CoverList>& source) {
    auto table = ui::TableView::create(frame);
    table->setRowHeight(kListRowHeight);
    table->registerCellClass<CoverCell>(CoverCell::kReuseIdentifier, ui::TableViewCellStyle::Default);
    table->setDataSource(source);
    table->setDelegate(source);
    return table;
}

} // namespace demo

#include "tests/toolkit/WebCoverList.h"

#include "app/Tools/QVWebImageView.h"
#include "platform/gfx/ImageContext.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace demo {
namespace {

// A plain grey card while the cover loads.
std::shared_ptr<gfx::Image> webCoverPlaceholder() {
    static std::shared_ptr<gfx::Image> placeholder = [] {
        gfx::ImageContext canvas({60, 60}, true, ui::Screen::main().scale());
        canvas.context().setFillColor(gfx::Color::fromRgb(0xE5E5EA));
        canvas.context().fillRect({0, 0, 60, 60});
        return canvas.image();
    }();
    return placeholder;
}

} // namespace

std::string webCoverURL(const std::string& baseUrl, int row) {
    return baseUrl + "img/cover/" + std::to_string(row % kCoverCount) + ".png?w=120&h=120";
}

WebCoverCell::WebCoverCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : TableViewCell(style, std::move(reuseIdentifier)) {
    cover_ = QVWebImageView::create();
    cover_->setCornerRadius(6);
    cover_->setClipsToBounds(true);
    cover_->setPlaceHolderImage(webCoverPlaceholder());
    title_ = ui::Label::create();
    title_->setFont(typeset::Font::systemFont(15));
    subtitle_ = ui::Label::create();
    subtitle_->setFont(typeset::Font::systemFont(12));
    subtitle_->setTextColor(gfx::Color::fromRgb(0x8E8E93));
    setSeparatorInset({0, 90, 0, 0});
}

void WebCoverCell::show(const std::string& baseUrl, int row) {
    if (!added_) {
        added_ = true;
        for (const auto& view : {std::static_pointer_cast<ui::View>(cover_), std::static_pointer_cast<ui::View>(title_),
                                 std::static_pointer_cast<ui::View>(subtitle_)}) {
            view->setUserInteractionEnabled(false);
            contentView()->addSubview(view);
        }
    }
    cover_->setImageWithURL(webCoverURL(baseUrl, row));
    title_->setText("封面 " + std::to_string(row % kCoverCount));
    subtitle_->setText("第 " + std::to_string(row) + " 行 · 网络图片");
}

void WebCoverCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    double width = bounds().size.width;
    cover_->setFrame({15, 10, 60, 60});
    title_->setFrame({90, 16, width - 105, 22});
    subtitle_->setFrame({90, 44, width - 105, 18});
}

std::shared_ptr<ui::TableViewCell> WebCoverList::cellForRowAtIndexPath(ui::TableView& table,
                                                                       const ui::IndexPath& path) {
    auto cell = std::static_pointer_cast<WebCoverCell>(table.dequeueReusableCell(WebCoverCell::kReuseIdentifier, path));
    cell->show(baseUrl_, path.row);
    return cell;
}

std::shared_ptr<ui::TableView> makeWebCoverTable(const gfx::Rect& frame, const std::shared_ptr<WebCoverList>& source) {
    auto table = ui::TableView::create(frame);
    table->setRowHeight(kListRowHeight);
    table->registerCellClass<WebCoverCell>(WebCoverCell::kReuseIdentifier, ui::TableViewCellStyle::Default);
    table->setDataSource(source);
    table->setDelegate(source);
    return table;
}

} // namespace demo

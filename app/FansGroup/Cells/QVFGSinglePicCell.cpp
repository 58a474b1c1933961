#include "app/FansGroup/Cells/QVFGSinglePicCell.h"

#include <cmath>

#include "app/FansGroup/Cells/QVFGCell.h"
#include "app/FansGroup/Feed/QVFGSinglePicItem.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/gfx/Image.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/URL.h"
#include "platform/typeset/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/webimage/ImageLoadRegistry.h"

QV_REGISTER_CLASS(QVFGSinglePicCell)
QV_REGISTER_CLASS(QVFGSinglePicEmptyCell)

// ---- Grid row

gfx::Size QVFGSinglePicCell::tileSize() {
    static const gfx::Size size = [] {
        const double width = QVFGCell::screenWidth();
        return gfx::Size{width / 3, std::ceil(width / 3)};
    }();
    return size;
}

const std::shared_ptr<gfx::Image>& QVFGSinglePicCell::placeholderImage() {
    static const std::shared_ptr<gfx::Image> image = [] {
        const auto size = tileSize();
        auto background = ImageResource::imageForKey("qv_crazymodulebackground");
        return ImageQVAdd::imageWithSize(size, [background, size](gfx::Context& context) {
            if (background)
                ImageQVAdd::drawInRect(*background, context, {0, 0, size.width, size.height},
                                       ui::ContentMode::ScaleAspectFill, false);
        });
    }();
    return image;
}

std::shared_ptr<QVFGSinglePicCell> QVFGSinglePicCell::create(ui::TableViewCellStyle style,
                                                             const std::string& reuseIdentifier) {
    auto cell = std::make_shared<QVFGSinglePicCell>(style, reuseIdentifier);
    cell->buildViews();
    return cell;
}

QVFGSinglePicCell::QVFGSinglePicCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {}

void QVFGSinglePicCell::buildViews() {
    const double width = QVFGCell::screenWidth();
    const auto tile = tileSize();
    setBackgroundColor(gfx::Color::clearColor());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setFrame({0, 0, width, tile.height});
    contentView()->setBackgroundColor(gfx::Color::clearColor());
    contentView()->setFrame(bounds());
    contentView()->setClipsToBounds(true);
    std::weak_ptr<QVFGSinglePicCell> weak = std::static_pointer_cast<QVFGSinglePicCell>(shared_from_this());
    for (std::size_t i = 0; i < kTiles; ++i) {
        auto view = QVWebImageView::create({static_cast<double>(i) * width / 3, 0, tile.width, tile.height});
        view->setContentMode(ui::ContentMode::ScaleAspectFill);
        view->setClipsToBounds(true);
        view->setBorderWidth(1 / ui::Screen::main().scale());
        view->setBorderColor(gfx::Color::whiteColor());
        view->setUserInteractionEnabled(true);
        auto tap = std::make_shared<ui::TapGestureRecognizer>();
        tap->addHandler([weak, i](ui::GestureRecognizer& recognizer) {
            if (recognizer.state() != ui::kGestureRecognized) return;
            if (auto cell = weak.lock()) cell->didTapTile(i);
        });
        view->addGestureRecognizer(tap);
        contentView()->addSubview(view);
        tiles_.push_back(view);
    }
}

void QVFGSinglePicCell::setItems(std::vector<std::shared_ptr<QVFGSinglePicItem>> items) {
    if (items.size() > kTiles) items.resize(kTiles);
    items_ = std::move(items);
    for (std::size_t i = 0; i < kTiles; ++i) {
        auto& tile = tiles_[i];
        if (i < items_.size() && items_[i]) {
            tile->setHidden(false);
            const auto& url = items_[i]->picURL;
            tile->setImageWithURL(url ? url->absoluteString() : std::string(), placeholderImage(), placeholderImage());
        } else {
            webimage::cancelImageLoad(*tile, webimage::kImageViewImageLoadKey);
            tile->setImage(nullptr);
            tile->setHidden(true);
        }
    }
}

void QVFGSinglePicCell::didTapTile(std::size_t index) {
    if (index >= items_.size() || !items_[index]) return;
    QVAnalytics::shared().logEvent("v30_click_userpage_picmodeclickpic");
    if (auto screen = delegate()) screen->cellDidClickSinglePicItem(items_[index]);
}

// ---- Placeholder row

std::shared_ptr<QVFGSinglePicEmptyCell> QVFGSinglePicEmptyCell::create(ui::TableViewCellStyle style,
                                                                       const std::string& reuseIdentifier) {
    auto cell = std::make_shared<QVFGSinglePicEmptyCell>(style, reuseIdentifier);
    cell->buildViews();
    return cell;
}

QVFGSinglePicEmptyCell::QVFGSinglePicEmptyCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {}

void QVFGSinglePicEmptyCell::buildViews() {
    const double width = QVFGCell::screenWidth();
    const double height = QVFGCell::screenHeight() - 100;
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setFrame({0, 0, width, height});
    contentView()->setFrame(bounds());
    contentView()->setBackgroundColor(gfx::Color::fromWhite(0.929));

    auto image = ui::ImageView::create(ImageResource::imageForKey("notContent"));
    image->sizeToFit();
    contentView()->addSubview(image);
    imageView_ = image;

    auto label = ui::Label::create({0, 0, 300, 20});
    label->setFont(typeset::Font::systemFont(13));
    label->setText(kEmptyText);
    label->setTextColor(gfx::Color::fromWhite(0.529));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setBackgroundColor(gfx::Color::clearColor());
    contentView()->addSubview(label);
    textView_ = label;
    layoutSubviews();
}

void QVFGSinglePicEmptyCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    if (!imageView_ || !textView_) return;
    // Both stay centred across the row, the picture 60 points down.
    const double width = contentView()->bounds().width();
    auto image = imageView_->frame();
    image.origin = {(width - image.width()) / 2, 60};
    imageView_->setFrame(image);
    textView_->setCenter({width / 2, image.maxY() + 15});
}

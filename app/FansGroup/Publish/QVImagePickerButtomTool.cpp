#include "app/FansGroup/Publish/QVImagePickerButtomTool.h"

#include <fmt/format.h>

#include "app/FansGroup/PhotoPicker/QVPhotoPickerProtocols.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace {
constexpr gfx::Color kButtomToolOrange = gfx::Color::fromRgb(0xFFA000);
constexpr double kButtomToolRightMargin = 49;
constexpr double kButtomToolLabelGap = 100;
constexpr double kButtomToolLabelWidth = 95;
}  // namespace

std::shared_ptr<QVImagePickerButtomTool> QVImagePickerButtomTool::create(const gfx::Rect& frame) {
    auto bar = std::make_shared<QVImagePickerButtomTool>(frame);
    bar->build();
    return bar;
}

QVImagePickerButtomTool::QVImagePickerButtomTool(const gfx::Rect& frame) : ui::View(frame) {}

void QVImagePickerButtomTool::build() {
    setBackgroundColor(gfx::Color::fromWhite(1, 0.1));
    const double W = bounds().width();
    const double H = bounds().height();
    confirmBtn_ = ui::Button::create(ui::ButtonType::Custom, {W - kButtomToolRightMargin, 0, kButtonWidth, H});
    confirmBtn_->setTitle("确定", ui::ControlState::Normal);
    confirmBtn_->setTitleColor(kButtomToolOrange, ui::ControlState::Normal);
    confirmBtn_->setTitleColor(gfx::Color::grayColor(), ui::ControlState::Disabled);
    confirmBtn_->titleLabel()->setFont(typeset::Font::systemFont(14));
    confirmBtn_->setEnabled(false);
    std::weak_ptr<QVImagePickerButtomTool> weak = std::static_pointer_cast<QVImagePickerButtomTool>(sharedView());
    confirmBtn_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        auto bar = weak.lock();
        if (!bar) return;
        if (auto delegate = bar->delegate_.lock()) delegate->requestToConfirm();
    });
    addSubview(confirmBtn_);

    countLabel_ = ui::Label::create({confirmBtn_->frame().minX() - kButtomToolLabelGap, 0, kButtomToolLabelWidth, H});
    countLabel_->setBackgroundColor(gfx::Color::clearColor());
    countLabel_->setTextAlignment(ui::TextAlignment::Right);
    countLabel_->setFont(typeset::Font::systemFont(14));
    countLabel_->setTextColor(kButtomToolOrange);
    addSubview(countLabel_);
    setSelectedCount(0);
}

void QVImagePickerButtomTool::setSelectedCount(std::int64_t count) {
    selectedCount_ = count;
    confirmBtn_->setEnabled(count > 0);
    countLabel_->setText(fmt::format("{}/{}", count, maxSelectCount_));
}

#include "app/FansGroup/Publish/QVImagePreViewTopTool.h"

#include <fmt/format.h>

#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/LUtility.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

std::shared_ptr<QVImagePreViewTopTool> QVImagePreViewTopTool::create(const gfx::Rect& frame) {
    auto bar = std::make_shared<QVImagePreViewTopTool>(frame);
    bar->build();
    return bar;
}

QVImagePreViewTopTool::QVImagePreViewTopTool(const gfx::Rect& frame) : ui::View(frame) {}

void QVImagePreViewTopTool::build() {
    setBackgroundColor(gfx::Color::fromRgb(0xF2F2F2));
    const double W = bounds().width();
    std::weak_ptr<QVImagePreViewTopTool> weak = std::static_pointer_cast<QVImagePreViewTopTool>(sharedView());
    auto button = [&](const char* image, double x, Block QVImagePreViewTopTool::*block) {
        auto made = ui::Button::create(ui::ButtonType::Custom, {x, 0, kButtonSide, kButtonSide});
        made->setImage(ImageResource::imageForKey(image), ui::ControlState::Normal);
        made->addHandler(ui::ControlEvent::TouchUpInside, [weak, block](ui::Control&) {
            auto bar = weak.lock();
            if (!bar) return;
            // A copy: the block may pop the screen that holds this bar.
            Block run = (*bar).*block;
            if (run) run();
        });
        addSubview(made);
        return made;
    };
    backBtn_ = button("titlebar_back", 0, &QVImagePreViewTopTool::backBtnClickBlock_);
    selectBtn_ = button("sendPhoto_select", W - kButtonSide, &QVImagePreViewTopTool::selectBtnClickBlock_);
    deleteBtn_ = button("titlebar_delete", W - kButtonSide, &QVImagePreViewTopTool::deleteBtnClickBlock_);
    deleteBtn_->setHidden(true);

    countLabel_ = ui::Label::create({deleteBtn_->frame().minX() - kLabelWidth, 0, kLabelWidth, kHeight});
    countLabel_->setBackgroundColor(gfx::Color::clearColor());
    countLabel_->setTextAlignment(ui::TextAlignment::Right);
    countLabel_->setFont(typeset::Font::systemFont(14));
    countLabel_->setTextColor(gfx::Color::fromRgb(0x424448));
    countLabel_->setHidden(true);
    addSubview(countLabel_);
}

void QVImagePreViewTopTool::setIsSelected(bool selected, bool animated) {
    isSelected_ = selected;
    selectBtn_->setImage(ImageResource::imageForKey(selected ? "sendPhoto_select" : "sendPhoto_unselect"),
                         ui::ControlState::Normal);
    if (!animated) return;
    if (auto pop = LUtility::selectAnimation()) selectBtn_->addAnimation(*pop, "heartbeat");
}

void QVImagePreViewTopTool::setDeletePreViewTar(bool deleting) {
    if (!deleting) return;
    selectBtn_->setHidden(true);
    countLabel_->setHidden(false);
    countLabel_->setTextAlignment(ui::TextAlignment::Center);
    gfx::Rect frame = countLabel_->frame();
    frame.origin.x = (DeviceQVAdd::screenSize().width - frame.width()) / 2;
    countLabel_->setFrame(frame);
    deleteBtn_->setHidden(false);
}

void QVImagePreViewTopTool::setCurrentPage(std::int64_t page, std::int64_t pageCount) {
    countLabel_->setText(fmt::format("{}/{}", page, pageCount));
}

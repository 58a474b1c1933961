#include "app/FansGroup/Publish/QVReleaseContainerView.h"

#include <string_view>

#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace {

constexpr double kStripHeight = 140;
constexpr double kCancelHeight = 40;
constexpr double kGap = 30;
constexpr double kButtonSide = 74;

struct KindInfo {
    std::uint64_t bit;
    const char* text;
    const char* image;
};
constexpr KindInfo kKinds[] = {
    {QVReleaseContainerView::Album, "相册", "dynamic_new_photograph"},
    {QVReleaseContainerView::Camera, "拍摄", "dynamic_new_shoot"},
    {QVReleaseContainerView::Mood, "心情", "dynamic_new_mood"},
};

gfx::Color hex(std::string_view text, double alpha = 1) {
    return ColorQVAdd::colorWithHexString(text, alpha).value_or(gfx::Color::blackColor());
}

} // namespace

QVActorPostViewCell::QVActorPostViewCell() : ui::View({0, 0, kWidth, kHeight}) {}

std::shared_ptr<QVReleaseContainerView> QVReleaseContainerView::initWithFrame(const gfx::Rect& frame) {
    return initWithFrame(frame, DeviceQVAdd::screenSize().height);
}

std::shared_ptr<QVReleaseContainerView> QVReleaseContainerView::initWithFrame(const gfx::Rect& frame,
                                                                              double screenHeight) {
    return std::make_shared<QVReleaseContainerView>(frame, screenHeight);
}

QVReleaseContainerView::QVReleaseContainerView(const gfx::Rect& frame, double screenHeight)
    : ui::View(frame), screenHeight_(screenHeight) {}

void QVReleaseContainerView::setTypes(std::uint64_t types) {
    if (types == types_) return;
    types_ = types;
    if (!built_) build();
}

void QVReleaseContainerView::tapButton(const std::shared_ptr<ui::Button>& button) {
    if (button && postAction_) postAction_(static_cast<std::uint64_t>(button->tag()));
}

void QVReleaseContainerView::build() {
    built_ = true;
    const double width = bounds().width();
    componentBgView_ = ui::View::create({0, 0, width, scaled(kStripHeight)});
    componentBgView_->setBackgroundColor(hex("f1f1f1", 0.9));
    addSubview(componentBgView_);

    cancelView_ = ui::View::create({0, componentBgView_->frame().maxY(), width, scaled(kCancelHeight)});
    cancelView_->setBackgroundColor(gfx::Color::whiteColor());
    auto cancelLabel = ui::Label::create(cancelView_->bounds());
    cancelLabel->setText("取消");
    cancelLabel->setFont(typeset::Font::systemFont(18));
    cancelLabel->setTextAlignment(ui::TextAlignment::Center);
    cancelLabel->setTextColor(hex("2d2d2d"));
    cancelView_->addSubview(cancelLabel);
    cancelBtn_ = ui::Button::create(ui::ButtonType::Custom, cancelView_->bounds());
    cancelView_->addSubview(cancelBtn_);
    addSubview(cancelView_);

    std::weak_ptr<QVReleaseContainerView> weak = std::static_pointer_cast<QVReleaseContainerView>(sharedView());
    for (const auto& kind : kKinds) {
        if (!(types_ & kind.bit)) continue;
        auto cell = std::make_shared<QVActorPostViewCell>();
        auto button = ui::Button::create(
            ui::ButtonType::Custom,
            {(QVActorPostViewCell::kWidth - kButtonSide) / 2, (QVActorPostViewCell::kHeight - kButtonSide) / 2,
             kButtonSide, kButtonSide});
        button->setTag(static_cast<std::int64_t>(kind.bit));
        button->setExclusiveTouch(true);
        button->setImage(ImageResource::imageForKey(kind.image));
        std::weak_ptr<ui::Button> weakButton = button;
        button->addHandler(ui::ControlEvent::TouchUpInside, [weak, weakButton](ui::Control&) {
            if (auto menu = weak.lock()) menu->tapButton(weakButton.lock());
        });
        cell->addSubview(button);
        auto label = ui::Label::create({0, QVActorPostViewCell::kHeight + 10 - 14, QVActorPostViewCell::kWidth, 14});
        label->setText(kind.text);
        label->setFont(typeset::Font::systemFont(12));
        label->setTextColor(hex("828282"));
        label->setTextAlignment(ui::TextAlignment::Center);
        cell->addSubview(label);
        cell->button_ = button;
        cell->label_ = label;
        componentBgView_->addSubview(cell);
        cells_.push_back(cell);
    }
    const double n = static_cast<double>(cells_.size());
    const double w = QVActorPostViewCell::kWidth;
    const double gap = scaled(kGap);
    const double left = (width - n * w - (n - 1) * gap) / 2;
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        auto frame = cells_[i]->frame();
        frame.origin.x = left + static_cast<double>(i) * (gap + w);
        frame.origin.y = (componentBgView_->bounds().height() - frame.height()) / 2;
        cells_[i]->setFrame(frame);
    }
}

void QVReleaseContainerView::layoutSubviews() {
    if (cancelBtn_ && cancelView_) cancelBtn_->setFrame(cancelView_->bounds());
}

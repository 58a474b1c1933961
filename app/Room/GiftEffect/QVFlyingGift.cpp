#include "app/Room/GiftEffect/QVFlyingGift.h"

#include "app/Tools/Category/DeviceQVAdd.h"

std::shared_ptr<QVFlyingGift> QVFlyingGift::create(std::shared_ptr<gfx::Image> image) {
    auto gift = std::make_shared<QVFlyingGift>();
    gift->setImage(std::move(image));
    return gift;
}

QVFlyingGift::QVFlyingGift(const gfx::Rect& frame) : ui::ImageView(frame) {
    maxTime_ = DeviceQVAdd::machineModel().starts_with("iPhone3") ? 4 : 10;
    setUserInteractionEnabled(false);
}

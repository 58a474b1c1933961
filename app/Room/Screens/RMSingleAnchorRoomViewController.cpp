#include "app/Room/Screens/RMSingleAnchorRoomViewController.h"

#include "app/Tools/Category/ImageResource.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Number.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"

RM_ROOM_CLASS(RMSingleAnchorRoomViewController, 0, 8);

namespace {
constexpr double kRMLiveCloseSize = 44;
constexpr double kRMLiveCloseTop = 20;

std::shared_ptr<base::Dictionary> singleAnchorLiveContext(const std::shared_ptr<base::Dictionary>& context) {
    return context ? context->objectForKeyAs<base::Dictionary>(kRMRoomLiveStreamKey) : nullptr;
}
} // namespace

RMSingleAnchorRoomViewController::RMSingleAnchorRoomViewController() = default;
RMSingleAnchorRoomViewController::~RMSingleAnchorRoomViewController() = default;

bool RMSingleAnchorRoomViewController::isLiveStream() const { return singleAnchorLiveContext(context()) != nullptr; }

bool RMSingleAnchorRoomViewController::editPhoto() const {
    auto live = singleAnchorLiveContext(context());
    auto value = live ? live->objectForKeyAs<base::Number>("editPhoto") : nullptr;
    return value && value->boolValue();
}

std::int64_t RMSingleAnchorRoomViewController::streamType() const {
    auto live = singleAnchorLiveContext(context());
    auto value = live ? live->objectForKeyAs<base::Number>("RMStreamType") : nullptr;
    return value ? value->longLongValue() : 0;
}

std::vector<std::string> RMSingleAnchorRoomViewController::summaryLines() const {
    if (!isLiveStream()) return RMRoomViewController::summaryLines();
    return {"开播", "类型 " + std::to_string(roomType()), std::string("editPhoto ") + (editPhoto() ? "1" : "0"),
            "RMStreamType " + std::to_string(streamType())};
}

void RMSingleAnchorRoomViewController::viewDidLoad() {
    RMRoomViewController::viewDidLoad();
    if (!isLiveStream()) return;
    // Presented without a bar: this button is the only way back.
    const double width = view()->bounds().width();
    auto close = ui::Button::create(ui::ButtonType::Custom,
                                    {width - kRMLiveCloseSize, kRMLiveCloseTop, kRMLiveCloseSize, kRMLiveCloseSize});
    close->setImage(ImageResource::QVImageNamed("icon_close"));
    std::weak_ptr<RMSingleAnchorRoomViewController> weak =
        std::static_pointer_cast<RMSingleAnchorRoomViewController>(self());
    close->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto me = weak.lock()) me->closeLiveClicked();
    });
    view()->addSubview(close);
}

void RMSingleAnchorRoomViewController::closeLiveClicked() {
    // Taken before the room closes: closing may take it out of its stack.
    std::shared_ptr<ui::ViewController> shown = navigationController();
    if (!shown) shown = std::static_pointer_cast<ui::ViewController>(self());
    closeRoom();
    // The wrapper presents nothing, so it leaves its presenter.
    if (shown->presentingViewController()) shown->dismissViewController(true);
}

#include "app/Room/Screens/RMSingleAnchorRoomViewController.h"

#include "platform/base/Dictionary.h"
#include "platform/base/Number.h"

RM_ROOM_CLASS(RMSingleAnchorRoomViewController, 0, 8);

namespace {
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

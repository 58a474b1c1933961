#include "app/Room/Screens/RMLiveHouseRoomViewController.h"

RM_ROOM_CLASS(RMLiveHouseRoomViewController, 3);

RMLiveHouseRoomViewController::RMLiveHouseRoomViewController() = default;
RMLiveHouseRoomViewController::~RMLiveHouseRoomViewController() = default;

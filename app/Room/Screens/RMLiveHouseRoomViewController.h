#pragma once

// The live-house room (type 3) as a plain screen until the room itself is
// built: it shows the room id, type and cover.

#include "app/Room/Screens/RMRoomViewController.h"

class RMLiveHouseRoomViewController : public RMRoomViewController {
public:
    RMLiveHouseRoomViewController();
    ~RMLiveHouseRoomViewController() override;
};

#pragma once

// The older live-house room screen. What the rest of the app relies on now:
// it is a base screen, and closeController() leaves the room (player,
// pending requests, connection) before the screen is popped. The room itself
// is built elsewhere; until then closing only logs.

#include "app/BaseUI/BaseViewController.h"

class QVRoomViewController : public BaseViewController {
public:
    QVRoomViewController();
    ~QVRoomViewController() override;

    virtual void closeController();
};

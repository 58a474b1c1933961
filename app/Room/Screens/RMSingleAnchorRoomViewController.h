#pragma once

// The single-anchor room (show room, type 0, and phone broadcast, type 8) as
// a plain screen until the room itself is built: it shows the room id, type
// and cover. Given "liveStream" in its context it is the anchor's go-live
// screen and shows whether a new cover is asked ("editPhoto") and the stream
// type ("RMStreamType"), with a close button that ends it and takes the
// presented screen away.

#include "app/Room/Screens/RMRoomViewController.h"

class RMSingleAnchorRoomViewController : public RMRoomViewController {
public:
    RMSingleAnchorRoomViewController();
    ~RMSingleAnchorRoomViewController() override;

    bool isLiveStream() const;
    // The go-live screen's inner context values (false and 0 when absent).
    bool editPhoto() const;
    std::int64_t streamType() const;
    std::vector<std::string> summaryLines() const override;
    void viewDidLoad() override;

    // The go-live screen's close button: closes the room and dismisses the screen.
    void closeLiveClicked();
};

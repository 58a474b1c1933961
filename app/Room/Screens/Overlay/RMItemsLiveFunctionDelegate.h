#pragma once

// What the single-anchor room's overlay asks of the room it lies over. The
// overlay holds its delegate weakly; every method has a default, so a room
// answers only what it does. Main thread.

#include <string>

class RMItemsViewController;

class RMItemsLiveFunctionDelegate {
public:
    virtual ~RMItemsLiveFunctionDelegate() = default;

    // The viewer's close button: the room leaves.
    virtual void rmItemsDidTapClose(RMItemsViewController& items) { (void)items; }
    // The share button (and later a red packet's share-to-grab). The default
    // shows the overlay's own share panel for the room.
    virtual void rmItemsShareRoom(RMItemsViewController& items);
    // The vertical swipe found another living room (a decimal room id).
    virtual void rmItemsExchangeRoom(RMItemsViewController& items, const std::string& roomId) {
        (void)items, (void)roomId;
    }
    // A user's page (the anchor's avatar, a name tapped in the chat). The
    // default opens it through the navigator.
    virtual void rmItemsOpenUserPage(RMItemsViewController& items, const std::string& userId);

    // The anchor's controls (an overlay made with isRecord true).
    virtual void rmItemsEndLive(RMItemsViewController& items) { (void)items; }
    virtual void rmItemsFlipCamera(RMItemsViewController& items) { (void)items; }
    virtual void rmItemsSwitchBeauty(RMItemsViewController& items) { (void)items; }
};

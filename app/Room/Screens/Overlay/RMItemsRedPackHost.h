#pragma once

// The overlay's red-packet host: where the red-packet feature answers the
// red-packet manager and the envelope display for the overlay and keeps the
// room's red-packet button. Until that feature lands the host shows no
// envelope and its button slot stays empty. Main thread.

#include <memory>

#include "platform/base/Object.h"

class RMItemsSlot;
class RoomObject;

class RMItemsRedPackHost : public base::Object {
public:
    RMItemsRedPackHost();
    ~RMItemsRedPackHost() override;

    // The room's red-packet button, in the bottom toolbar.
    const std::shared_ptr<RMItemsSlot>& buttonSlot() const { return buttonSlot_; }
    void setButtonSlot(std::shared_ptr<RMItemsSlot> slot) { buttonSlot_ = std::move(slot); }

    // An envelope is on screen: the overlay's swipes wait meanwhile.
    virtual bool isDisplayingRedEnvelope() const { return false; }
    // The room the overlay shows, or null once it closed.
    virtual void setRoom(const std::shared_ptr<RoomObject>& room) { (void)room; }

private:
    std::shared_ptr<RMItemsSlot> buttonSlot_;
};

#pragma once

#include "app/NetWork/Socket/SocketIO/SocketIORecieveProcess.h"

// Presence events: counts, lists and room states posted directly, red packets
// and room administration passed on as new messages.
class SocketIOPresenceRecieveProcess : public SocketIORecieveProcess {
    QV_CLASS(SocketIOPresenceRecieveProcess, SocketIORecieveProcess)
public:
    using SocketIORecieveProcess::SocketIORecieveProcess;
    void didRecieveMessage(const std::shared_ptr<base::Dictionary>& message, const std::string& typeName) override;
    // Reached by no event; kept for the room information view's warning.
    static void postEnterRoomNotification();
    static void postLiveWarningNotification(const base::ObjectPtr& object, std::string_view roomId);
};

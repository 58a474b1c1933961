#pragma once

#include "app/NetWork/Socket/SocketIO/SocketIORecieveProcess.h"

// Fans-community events, posted as community messages.
class SocketIOCommunityMessageProcess : public SocketIORecieveProcess {
    QV_CLASS(SocketIOCommunityMessageProcess, SocketIORecieveProcess)
public:
    using SocketIORecieveProcess::SocketIORecieveProcess;
    void didRecieveMessage(const std::shared_ptr<base::Dictionary>& message, const std::string& typeName) override;
    static void postNewCommunityMessage(const std::shared_ptr<base::Dictionary>& message, std::string_view typeName);
};

#pragma once

#include "app/NetWork/Socket/SocketIO/SocketIORecieveProcess.h"

// Room notices (entries, follows, shares, votes...), passed on as new messages.
class SocketIONotifyMessageProcess : public SocketIORecieveProcess {
    QV_CLASS(SocketIONotifyMessageProcess, SocketIORecieveProcess)
public:
    using SocketIORecieveProcess::SocketIORecieveProcess;
    void didRecieveMessage(const std::shared_ptr<base::Dictionary>& message, const std::string& typeName) override;
};

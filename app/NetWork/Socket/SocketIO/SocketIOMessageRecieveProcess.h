#pragma once

#include "app/NetWork/Socket/SocketIO/SocketIORecieveProcess.h"

// Ordinary room events (chat, gifts, kicks...) and the "enter" acknowledgement.
class SocketIOMessageRecieveProcess : public SocketIORecieveProcess {
    QV_CLASS(SocketIOMessageRecieveProcess, SocketIORecieveProcess)
public:
    using SocketIORecieveProcess::SocketIORecieveProcess;
    void didRecieveMessage(const std::shared_ptr<base::Dictionary>& message, const std::string& typeName) override;
};

#pragma once

#include "app/NetWork/Socket/SocketIO/SocketIORecieveProcess.h"

// Gift events as new messages; kept for its slot in the core, never created.
class SocketIOGiftMessageProcess : public SocketIORecieveProcess {
    QV_CLASS(SocketIOGiftMessageProcess, SocketIORecieveProcess)
public:
    using SocketIORecieveProcess::SocketIORecieveProcess;
    void didRecieveMessage(const std::shared_ptr<base::Dictionary>& message, const std::string& typeName) override;
};

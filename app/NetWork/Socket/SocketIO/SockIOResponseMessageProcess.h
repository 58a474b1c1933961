#pragma once

#include "app/NetWork/Socket/SocketIO/SocketIORecieveProcess.h"

// Replies to requests ("userlist" and "<event>_response"), for the connection to match.
class SockIOResponseMessageProcess : public SocketIORecieveProcess {
    QV_CLASS(SockIOResponseMessageProcess, SocketIORecieveProcess)
public:
    using SocketIORecieveProcess::SocketIORecieveProcess;
    void didRecieveMessage(const std::shared_ptr<base::Dictionary>& message, const std::string& typeName) override;
    static void postResponseMessageNotification(const std::shared_ptr<base::Dictionary>& message,
                                                std::string_view typeName);
};

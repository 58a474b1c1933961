#include "app/NetWork/Socket/SocketIO/SocketIONotifyMessageProcess.h"

#include "platform/base/ClassRegistration.h"

QV_REGISTER_CLASS(SocketIONotifyMessageProcess)

void SocketIONotifyMessageProcess::didRecieveMessage(const std::shared_ptr<base::Dictionary>& message,
                                                     const std::string& typeName) {
    if (isIncludeType(typeName)) postNewMessageNotification(message, typeName);
}

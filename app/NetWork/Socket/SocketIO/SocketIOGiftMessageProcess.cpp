#include "app/NetWork/Socket/SocketIO/SocketIOGiftMessageProcess.h"

#include "platform/base/ClassRegistration.h"

QV_REGISTER_CLASS(SocketIOGiftMessageProcess)

void SocketIOGiftMessageProcess::didRecieveMessage(const std::shared_ptr<base::Dictionary>& message,
                                                   const std::string& typeName) {
    if (isIncludeType(typeName)) postNewMessageNotification(message, typeName);
}

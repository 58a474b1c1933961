#include "app/NetWork/Socket/SocketIO/SockIOResponseMessageProcess.h"

#include "app/NetWork/Socket/SocketIO/SocketIONotifications.h"
#include "platform/base/ClassRegistration.h"

QV_REGISTER_CLASS(SockIOResponseMessageProcess)

void SockIOResponseMessageProcess::didRecieveMessage(const std::shared_ptr<base::Dictionary>& message,
                                                     const std::string& typeName) {
    if (isIncludeType(typeName)) postResponseMessageNotification(message, typeName);
}

void SockIOResponseMessageProcess::postResponseMessageNotification(const std::shared_ptr<base::Dictionary>& message,
                                                                   std::string_view typeName) {
    postTypedNotification(kSocketIOResponseMessageNotification, message, typeName);
}

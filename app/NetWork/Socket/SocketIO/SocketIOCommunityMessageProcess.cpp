#include "app/NetWork/Socket/SocketIO/SocketIOCommunityMessageProcess.h"

#include "app/NetWork/Socket/SocketIO/SocketIONotifications.h"
#include "platform/base/ClassRegistration.h"

QV_REGISTER_CLASS(SocketIOCommunityMessageProcess)

void SocketIOCommunityMessageProcess::didRecieveMessage(const std::shared_ptr<base::Dictionary>& message,
                                                        const std::string& typeName) {
    if (isIncludeType(typeName)) postNewCommunityMessage(message, typeName);
}

void SocketIOCommunityMessageProcess::postNewCommunityMessage(const std::shared_ptr<base::Dictionary>& message,
                                                              std::string_view typeName) {
    postTypedNotification(kSocketIONewCommunityMessageNotification, message, typeName);
}

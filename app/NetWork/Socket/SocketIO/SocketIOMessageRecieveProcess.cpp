#include "app/NetWork/Socket/SocketIO/SocketIOMessageRecieveProcess.h"

#include "app/NetWork/Socket/SocketIO/SocketIONotifications.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/NetWork/Socket/SocketIO/SocketIOMainThreadPoster.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(SocketIOMessageRecieveProcess)

void SocketIOMessageRecieveProcess::didRecieveMessage(const std::shared_ptr<base::Dictionary>& message,
                                                      const std::string& typeName) {
    if (!isIncludeType(typeName)) return;
    if (typeName == "result") {
        auto command = stringForKey(message, "command");
        if (command && command->utf8() == "enter")
            SocketIOMainThreadPoster::post(std::string(kSocketIOEnterRoomNotification));
        return;
    }
    postNewMessageNotification(message, typeName);
}

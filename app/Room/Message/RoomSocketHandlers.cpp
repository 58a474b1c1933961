#include "app/Room/Message/RoomSocketHandlers.h"

#include <mutex>

#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/NetWork/HomeRequestParameters.h"
#include "app/NetWork/Socket/SocketIO/SocketIOCenter.h"
#include "app/NetWork/Socket/SocketIO/SocketIOModelParsers.h"
#include "app/Room/Audience/OnlineUserObject.h"
#include "app/Room/GiftEffect/RMGiftDropInfo.h"
#include "app/Room/Guardian/QVPatronusDetailObj.h"
#include "app/Tools/Category/QVModel.h"

void installRoomSocketHandlers() {
    static std::once_flag once;
    std::call_once(once, [] {
        SocketIOCenter::getInstance().setDefaultGateLookup(
            [](const std::string& gate, const std::string& roomId,
               std::function<void(std::optional<std::string>)> completion,
               std::function<void(const base::Error&)> failed) {
                return LiveHouseRequestManager::getImAddressByGate(gate, roomId, std::move(completion),
                                                                   std::move(failed));
            });
        SocketIOModelParsers::registerParser("userlist", [](const base::ObjectPtr& list) -> base::ObjectPtr {
            return home_request::listOf<OnlineUserObject>(list);
        });
        SocketIOModelParsers::registerParser("psUpdate", [](const base::ObjectPtr& list) -> base::ObjectPtr {
            return modelArrayWithClassJson(&QVPatronusDetailObj::classObject(), list);
        });
        SocketIOModelParsers::registerParser("praise_winning", [](const base::ObjectPtr& body) -> base::ObjectPtr {
            return RMGiftDropInfo::initWithDic(body);
        });
    });
}

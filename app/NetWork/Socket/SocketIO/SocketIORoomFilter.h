#pragma once

#include <memory>
#include <string_view>

#include "app/NetWork/Socket/SocketIO/SocketIOCenter.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"

// Whether a socket message's data is for the room `roomId` (when empty, the
// room the connection is in): a message that names a room ("roomid", text or
// number) is only for that room; one naming none is for whichever room gets
// it. Any thread.
inline bool socketMessageIsForRoom(const std::shared_ptr<base::Dictionary>& data, std::string_view roomId) {
    auto named = data ? stringForKey(ModelValueDictionary(data), "roomid") : nullptr;
    if (!named) return true;
    if (roomId.empty()) return SocketIOCenter::getInstance().isCurrentLiveHouse(named->utf8());
    return named->utf8() == roomId;
}

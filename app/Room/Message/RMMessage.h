#pragma once

#include <memory>
#include <string_view>

#include "platform/base/Object.h"

namespace base {
class Dictionary;
class String;
} // namespace base
class RoomObject;

// One room message on the bus: its name, the room it belongs to, the payload
// and, for socket events, the event's whole argument.
class RMMessage : public base::Object {
    QV_CLASS(RMMessage, base::Object)
public:
    std::shared_ptr<base::String> name;
    std::shared_ptr<RoomObject> room;
    base::ObjectPtr object;
    std::shared_ptr<base::Dictionary> data;

    // Null when the name or the room is missing.
    static std::shared_ptr<RMMessage> messageWithName(const std::shared_ptr<base::String>& name,
                                                      const std::shared_ptr<RoomObject>& room,
                                                      const base::ObjectPtr& object);
    static std::shared_ptr<RMMessage> messageWithName(std::string_view name, const std::shared_ptr<RoomObject>& room,
                                                      const base::ObjectPtr& object);
};

#include "app/Room/Message/RMMessage.h"

#include "app/Room/Models/RoomObject.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(RMMessage, QV_PROPERTY(name), QV_PROPERTY(room), QV_PROPERTY(object), QV_PROPERTY(data))

std::shared_ptr<RMMessage> RMMessage::messageWithName(const std::shared_ptr<base::String>& name,
                                                      const std::shared_ptr<RoomObject>& room,
                                                      const base::ObjectPtr& object) {
    if (!name || !room) return nullptr;
    auto message = std::make_shared<RMMessage>();
    message->name = name;
    message->room = room;
    message->object = object;
    return message;
}

std::shared_ptr<RMMessage> RMMessage::messageWithName(std::string_view name, const std::shared_ptr<RoomObject>& room,
                                                      const base::ObjectPtr& object) {
    return messageWithName(base::String::make(name), room, object);
}

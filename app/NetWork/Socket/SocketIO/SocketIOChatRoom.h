#pragma once

// What the socket center needs of the room whose chat server it connects to:
// its ids, gate and token, and the chat server's address once looked up. The
// room model implements it, so the network layer names no room type.

#include <memory>

namespace base {
class String;
} // namespace base

class SocketIOChatRoom {
public:
    virtual ~SocketIOChatRoom() = default;
    virtual std::shared_ptr<base::String> roomID() const = 0;
    virtual std::shared_ptr<base::String> token() const = 0;
    virtual std::shared_ptr<base::String> userID() const = 0;
    virtual std::shared_ptr<base::String> gate() const = 0;
    virtual std::shared_ptr<base::String> roomImAddress() const = 0;
    virtual void setRoomImAddress(const std::shared_ptr<base::String>& address) = 0;
};

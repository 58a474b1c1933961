#pragma once
// The stand-in with its chat server, and small helpers the real-time tests share.

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "tests/support/StandIn.h"

namespace base {
class Dictionary;
}
class RoomObject;

namespace realtime_testing {

// POSTs JSON to a path of the stand-in; the reply's body ("" on failure).
std::string post(const testing_support::StandIn& standIn, const std::string& path, const std::string& json);
// POSTs JSON to a test control of the stand-in's chat server; the reply's body ("" on failure).
std::string control(const testing_support::StandIn& standIn, const std::string& path, const std::string& json);
std::string get(const testing_support::StandIn& standIn, const std::string& path);
// The chat server's loopback port, read from the stand-in.
int chatPort(const testing_support::StandIn& standIn);
// Registers the token with the chat server for the room.
void allowToken(const testing_support::StandIn& standIn, const std::string& roomId, const std::string& token);
// A room as a profile would give it.
std::shared_ptr<RoomObject> makeRoom(const std::string& roomId, const std::string& token, const std::string& userId,
                                     const std::string& gate = "http://127.0.0.1:1/gate");

} // namespace realtime_testing

#pragma once

#include <string>
#include <string_view>

// Request ids for socket requests: the event name followed by a process-wide
// counter that starts at the launch time in milliseconds since 1970 and grows
// by one per id, from any thread.
class QVSocketIOHelper {
public:
    static std::string getNewSocketIOSid(std::string_view eventName);
};

#pragma once

#include <string>

// A platform's identification record; nothing fills or reads one today (the
// adapters use QVTPPIdentifiers).
struct QVTPPRequest {
    std::string platform;
    std::string appID;
    std::string URLScheme;
};

#pragma once

// What the request layer needs from the rest of the app: the configuration
// (API address, channel, versions), the stored app UUID, and the account
// actions a reply can trigger. The core fills it in at start-up; tests set
// the parts they need. Every hook may be empty: an empty hook means "nothing"
// (no address, no UUID) or "do nothing".

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Object.h"

inline constexpr std::uint64_t kQVDefaultMaxReplyBytes = 16ull << 20;
// The URL-loading error code of a reply past the cap (its data length
// exceeds the maximum).
inline constexpr std::int64_t kQVReplyTooLargeErrorCode = -1103;

struct BaseRequestEnvironment {
    std::function<std::string()> apiUrl;        // the selected API base URL, ending in "/"
    std::function<std::string()> channelID;     // "cl"
    std::function<std::string()> buildVersion;  // "v", also in "info" and the MAC
    std::function<std::string()> shortVersion;  // in the User-Agent
    std::function<std::string()> appUUID;       // stored, or made and stored
    std::function<void()> clearCurrentProfile;
    std::function<void()> clearLastLoginUserID;
    // Signs the user out after an invalid token; the account layer installs
    // it at start-up (the request layer sits below it).
    std::function<void()> logOut;
    // The server's update offer of a VERSION_UPGRAD reply ("response"."data").
    std::function<void(const base::ObjectPtr& data)> recordVersionUpgrade;
    // Largest API reply taken; a larger one stops its transfer and fails
    // with kQVReplyTooLargeErrorCode.
    std::uint64_t maxReplyBytes = kQVDefaultMaxReplyBytes;
};

// The process-wide environment, filled on first use from the app object's
// configuration and the preference store. Tests may replace hooks on the
// main thread before their requests.
BaseRequestEnvironment& baseRequestEnvironment();
// The hooks as the app wires them.
BaseRequestEnvironment defaultBaseRequestEnvironment();

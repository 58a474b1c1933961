#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Object.h"

namespace base {
class String;
} // namespace base

// One online user of a room, from an entry of the socket's user-list reply.
class OnlineUserObject : public base::Object {
    QV_CLASS(OnlineUserObject, base::Object)
public:
    std::shared_ptr<base::String> authority;      // "authority"
    std::shared_ptr<base::String> headUrl;        // "avtarURL"
    std::int64_t level = 0;                       // "level"
    std::int64_t anchorLevel = 0;                 // "anchorLevel"
    std::shared_ptr<base::String> userId;         // "uid", "%lld"
    std::shared_ptr<base::String> enterRoomTime;  // "enterRoomTime"
    std::shared_ptr<base::String> endPointType;   // "defaultEndpointType"
    std::int64_t aliveTime = 0;                   // "alivetm"
    bool isBanSpeak = false;                      // "muted"
    std::shared_ptr<base::String> userName;       // "nickname"
    std::int64_t gender = 0;                      // "gender"
    std::int64_t zipcode = 0;                     // "zip"
    bool isYing = false;                          // "ontype": holds the room presence
    std::shared_ptr<base::String> goldMedalUrl;   // from "medal", medals of type 1
    std::shared_ptr<base::String> activeMedalUrl; // from "medal", medals of type 2
    std::shared_ptr<base::String> activeStage;    // "as", default "普通"
    bool isLogined = false;                       // "orid"

    static std::shared_ptr<OnlineUserObject> initWithDic(const base::ObjectPtr& dictionary);

    // A medal of the medal configuration: its type and picture address.
    struct Medal {
        std::int64_t type = 0;
        std::string url;
    };
    using MedalLookup = std::function<std::optional<Medal>(const std::string& medalId)>;
    // Where medal ids are looked up (the community medal configuration sets
    // it); without one no medal is found.
    static void setMedalLookup(MedalLookup lookup);
};

#pragma once

// One anchor's fans group as the viewer enters it: the viewer's role and
// rights, today's check-in, and the anchor's profile. Made only from a reply
// of the fans-group API; screens keep it and update `role` and `checkRank`.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Object.h"

namespace base {
class Number;
}

class QVFGEnterInfo {
public:
    // Role bits.
    static constexpr std::uint64_t kRoleAnchor = 0x04;
    static constexpr std::uint64_t kRoleFan = 0x40;

    // Null when `data` is not a dictionary.
    static std::shared_ptr<QVFGEnterInfo> initWithDic(const base::ObjectPtr& data);
    // A city's name from the bundle's "hometown" table, or nothing.
    static std::optional<std::string> cityName(std::int32_t city);

    std::uint64_t role = 0;
    std::uint64_t allow = 0;
    std::uint64_t checkRank = 0;
    bool showPrompt = false;
    std::int64_t timestamp = 0;
    std::optional<std::string> roomId;
    std::optional<std::string> anchorId;
    std::optional<std::string> nickName;
    std::uint64_t anchorLevel = 0;
    std::int64_t fansNum = 0;
    std::int64_t attrNum = 0;
    std::uint64_t loyalNum = 0;
    std::int64_t nextShow = 0;
    std::optional<std::string> avatarURL;
    std::optional<std::string> avatarBigURL;
    std::optional<std::string> coverURL;
    std::shared_ptr<base::Number> birthday;
    std::optional<std::string> city;
    std::uint64_t checkNum = 0;
    std::optional<std::string> signature;
    std::optional<std::string> age;
    std::int64_t gender = 0;
    std::uint64_t rmType = 0;
    std::optional<std::string> cityID;
    std::optional<std::string> phone;
    std::optional<std::string> firstPlayTimeStr;
    bool fanBlack = false;
    bool isPlaying = false;
    bool isRelation = false;
};

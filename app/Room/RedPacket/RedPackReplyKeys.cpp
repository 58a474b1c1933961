#include "app/Room/RedPacket/RedPackReplyKeys.h"

#include <vector>

#include "platform/base/Dictionary.h"
#include "platform/base/String.h"

namespace red_pack_reply {

std::shared_ptr<base::Dictionary> keyMapper(KeyPairs own) {
    std::vector<base::Dictionary::Entry> entries;
    entries.reserve(3 + own.size());
    auto add = [&](std::string_view property, std::string_view key) {
        entries.emplace_back(base::String::make(property), base::String::make(key));
    };
    add("sid", "_sid");
    add("status", "cd");
    add("message", "m");
    for (const auto& [property, key] : own) add(property, key);
    return base::Dictionary::make(std::move(entries));
}

} // namespace red_pack_reply

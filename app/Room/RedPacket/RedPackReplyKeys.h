#pragma once

// Every red-packet reply echoes the request id, the reply code and the
// server's message under the same short keys; the reply models map them to
// the same three properties.

#include <initializer_list>
#include <memory>
#include <string_view>
#include <utility>

namespace base {
class Dictionary;
} // namespace base

namespace red_pack_reply {

using KeyPairs = std::initializer_list<std::pair<std::string_view, std::string_view>>;

// Property name to JSON key: sid "_sid", status "cd", message "m", then the
// class's own pairs in order.
std::shared_ptr<base::Dictionary> keyMapper(KeyPairs own = {});

} // namespace red_pack_reply

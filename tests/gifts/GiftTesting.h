#pragma once

// What the gift panel's stand-in tests share: JSON posts to the stand-in's
// test doors, reading what the chat server was sent, and whether a view tree
// shows a text.

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Object.h"

namespace base {
class Dictionary;
}
namespace ui {
class View;
}

namespace gift_standin {

// The reply's data (null on failure).
base::ObjectPtr postJson(const std::string& baseUrl, const std::string& path, const std::string& json);
// The "data" of every request the chat server logged under an event name.
base::ObjectPtr getJson(const std::string& baseUrl, const std::string& pathAndQuery);
std::vector<std::shared_ptr<base::Dictionary>> sentEvents(const std::string& baseUrl, const std::string& event);
std::size_t requestsUnder(const std::string& baseUrl, const std::string& path);
bool showsText(const ui::View& view, const std::string& text);

} // namespace gift_standin

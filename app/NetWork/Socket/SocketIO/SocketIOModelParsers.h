#pragma once

// Models the socket layer hands on but does not know: a feature registers,
// at start-up, how the body of one event (or one request's reply) becomes its
// model; the socket layer asks here before it posts or delivers. An event with
// no parser registered is handed on as it came. Any thread.

#include <functional>
#include <string>
#include <string_view>

#include "platform/base/Object.h"

class SocketIOModelParsers {
public:
    using Parser = std::function<base::ObjectPtr(const base::ObjectPtr& body)>;

    static void registerParser(std::string_view event, Parser parser);
    // The model the registered parser makes of `body`; `body` itself when
    // none is registered.
    static base::ObjectPtr modelOf(std::string_view event, const base::ObjectPtr& body);
};

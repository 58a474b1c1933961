#include "app/NetWork/Socket/SocketIO/SocketIOModelParsers.h"

#include <map>
#include <mutex>

#include "platform/base/NoDestructor.h"

namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, SocketIOModelParsers::Parser, std::less<>> parsers;
};

Registry& registry() {
    static base::NoDestructor<Registry> instance;
    return *instance;
}

} // namespace

void SocketIOModelParsers::registerParser(std::string_view event, Parser parser) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.parsers[std::string(event)] = std::move(parser);
}

base::ObjectPtr SocketIOModelParsers::modelOf(std::string_view event, const base::ObjectPtr& body) {
    Parser parser;
    {
        auto& r = registry();
        std::lock_guard lock(r.mutex);
        auto found = r.parsers.find(event);
        if (found == r.parsers.end()) return body;
        parser = found->second;
    }
    return parser ? parser(body) : body;
}

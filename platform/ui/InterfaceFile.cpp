#include "platform/ui/InterfaceFile.h"

#include <map>
#include <mutex>
#include <spdlog/spdlog.h>

namespace ui {

namespace {

struct InterfaceFileTable {
    std::mutex mutex;
    std::map<std::string, InterfaceFiles::Builder, std::less<>> builders;
};

InterfaceFileTable& interfaceFileTable() {
    static InterfaceFileTable table;
    return table;
}

} // namespace

void InterfaceFiles::registerFile(const std::string& name, Builder builder) {
    auto& table = interfaceFileTable();
    std::lock_guard lock(table.mutex);
    table.builders[name] = std::move(builder);
}

bool InterfaceFiles::contains(const std::string& name) {
    auto& table = interfaceFileTable();
    std::lock_guard lock(table.mutex);
    return table.builders.contains(name);
}

std::vector<base::ObjectPtr> InterfaceFiles::load(const std::string& name, const base::ObjectPtr& owner) {
    Builder builder;
    {
        auto& table = interfaceFileTable();
        std::lock_guard lock(table.mutex);
        auto it = table.builders.find(name);
        if (it != table.builders.end()) builder = it->second;
    }
    if (!builder) {
        spdlog::warn("no interface file named {}", name);
        return {};
    }
    return builder(owner);
}

} // namespace ui

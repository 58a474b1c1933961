#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Object.h"

namespace ui {

// Interface files built in code: a registry from a file's name (by custom a
// class name) to a builder of the file's top-level objects, given the owner.
// Screens register theirs once at load through an InterfaceFileRegistration.
class InterfaceFiles {
public:
    using Builder = std::function<std::vector<base::ObjectPtr>(const base::ObjectPtr& owner)>;

    static void registerFile(const std::string& name, Builder builder);
    static bool contains(const std::string& name);
    // The top-level objects of the file; empty (and logged) when none is registered.
    static std::vector<base::ObjectPtr> load(const std::string& name, const base::ObjectPtr& owner);
};

// A static object of this type registers a file when the program loads.
struct InterfaceFileRegistration {
    InterfaceFileRegistration(const std::string& name, InterfaceFiles::Builder builder) {
        InterfaceFiles::registerFile(name, std::move(builder));
    }
};

} // namespace ui

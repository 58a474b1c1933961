#include "platform/base/Method.h"

#include <mutex>

namespace base {

Method::Method(const Class& owner, Selector selector, std::string returnType, std::vector<std::string> argumentTypes,
               std::string typeEncoding, std::shared_ptr<const MethodImplementation> implementation)
    : owner_(&owner),
      selector_(selector),
      returnType_(std::move(returnType)),
      argumentTypes_(std::move(argumentTypes)),
      typeEncoding_(std::move(typeEncoding)),
      implementation_(std::move(implementation)) {}

void Method::setImplementation(std::shared_ptr<const MethodImplementation> implementation) const {
    implementation_.store(std::move(implementation));
}

void Method::exchangeImplementations(const Method& first, const Method& second) {
    // Exchanges are rare; one lock keeps two of them from interleaving.
    static std::mutex exchangeMutex;
    std::lock_guard lock(exchangeMutex);
    std::shared_ptr<const MethodImplementation> firstImplementation = first.implementation();
    first.setImplementation(second.implementation());
    second.setImplementation(std::move(firstImplementation));
}

Result<ObjectPtr> Method::invoke(Object& receiver, std::span<const Argument> arguments) const {
    std::shared_ptr<const MethodImplementation> current = implementation();
    return current->call(receiver, arguments);
}

} // namespace base

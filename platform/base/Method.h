#pragma once

#include <any>
#include <atomic>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/base/Argument.h"
#include "platform/base/Object.h"
#include "platform/base/Result.h"
#include "platform/base/Selector.h"

namespace base {

class Class;

// The callable behind a method. The generic entry takes the receiver and a
// typed argument vector and boxes the result (nothing for void, numbers for
// scalars, a Value for structs, the object itself for objects). The typed
// entry is the registered function itself, for hot paths that know its
// signature: instance methods as R(Object&, Args...), class methods as
// R(Args...) or R(const Class&, Args...) when they take their class.
class MethodImplementation {
public:
    using Invoker = std::function<Result<ObjectPtr>(Object& receiver, std::span<const Argument> arguments)>;

    MethodImplementation(Invoker invoker, std::any typed) : invoker_(std::move(invoker)), typed_(std::move(typed)) {}

    Result<ObjectPtr> call(Object& receiver, std::span<const Argument> arguments) const {
        return invoker_(receiver, arguments);
    }
    template <class Signature>
    const std::function<Signature>* typed() const {
        return std::any_cast<std::function<Signature>>(&typed_);
    }

private:
    Invoker invoker_;
    std::any typed_;
};

// One method of a class's (or, on a metaclass, a class method of the
// class's) method table: its selector, type encodings and implementation.
// Records stay for the life of the process; only the implementation can be
// exchanged with another method's.
class Method {
public:
    Method(const Class& owner, Selector selector, std::string returnType, std::vector<std::string> argumentTypes,
           std::string typeEncoding, std::shared_ptr<const MethodImplementation> implementation);

    const Class& owner() const { return *owner_; }
    Selector selector() const { return selector_; }
    std::string_view name() const { return selector_.name(); }
    // The whole encoding with frame offsets, as "B24@0:8@16".
    const std::string& typeEncoding() const { return typeEncoding_; }
    const std::string& returnTypeEncoding() const { return returnType_; }
    // One per argument, the receiver ("@") and the selector (":") first.
    const std::vector<std::string>& argumentTypeEncodings() const { return argumentTypes_; }
    std::size_t argumentCount() const { return argumentTypes_.size(); }

    std::shared_ptr<const MethodImplementation> implementation() const { return implementation_.load(); }
    void setImplementation(std::shared_ptr<const MethodImplementation> implementation) const;
    // Swaps the implementations of two methods (their encodings stay).
    static void exchangeImplementations(const Method& first, const Method& second);

    // Calls the current implementation; `arguments` exclude the receiver and
    // the selector.
    Result<ObjectPtr> invoke(Object& receiver, std::span<const Argument> arguments) const;

private:
    const Class* owner_;
    Selector selector_;
    std::string returnType_;
    std::vector<std::string> argumentTypes_;
    std::string typeEncoding_;
    mutable std::atomic<std::shared_ptr<const MethodImplementation>> implementation_;
};

} // namespace base

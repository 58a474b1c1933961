#include "platform/base/Invocation.h"

#include <memory>
#include <string>

#include <spdlog/spdlog.h>

#include "platform/base/Class.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/Method.h"
#include "platform/base/RunLoop.h"

namespace base {
namespace {

Error invocationError(InvocationError code, std::string message) {
    return Error(std::string(kInvocationErrorDomain), static_cast<std::int64_t>(code), message);
}

// One deferred call; keeps its target and arguments until it runs.
struct PendingCall {
    ObjectPtr target;
    std::string selector;
    std::vector<Argument> arguments;

    Result<ObjectPtr> run() const { return invoke(*target, selector, arguments); }
};

} // namespace

Result<ObjectPtr> invoke(Object& target, std::string_view selector, const std::vector<Argument>& arguments) {
    const Method* method = target.objectClass().instanceMethod(selector);
    if (!method) {
        spdlog::error("{} does not recognise selector {}", target.className(), selector);
        return invocationError(InvocationError::UnrecognizedSelector,
                               target.className() + " does not recognise selector " + std::string(selector));
    }
    Result<ObjectPtr> result = method->invoke(target, arguments);
    if (!result) spdlog::error("cannot call {}: {}", selector, result.error().localizedDescription());
    return result;
}

void performAfter(const ObjectPtr& target, std::string_view selector, std::vector<Argument> arguments, Duration delay) {
    if (!target) return;
    auto call = std::make_shared<PendingCall>(PendingCall{target, std::string(selector), std::move(arguments)});
    RunLoop::current().performAfter(target.get(), delay, [call] { call->run(); });
}

void cancelPreviousPerformRequests(const Object& target) { RunLoop::current().cancelPerforms(&target); }

Result<ObjectPtr> performOnMainThread(const ObjectPtr& target, std::string_view selector,
                                      std::vector<Argument> arguments, bool wait) {
    if (!target) return ObjectPtr();
    if (wait && !RunLoop::isMainThread()) {
        return performOnQueue(DispatchQueue::main(), target, selector, std::move(arguments), true);
    }
    auto call = std::make_shared<PendingCall>(PendingCall{target, std::string(selector), std::move(arguments)});
    if (wait) return call->run();
    RunLoop::main().post([call] { call->run(); });
    return ObjectPtr();
}

Result<ObjectPtr> performOnQueue(DispatchQueue& queue, const ObjectPtr& target, std::string_view selector,
                                 std::vector<Argument> arguments, bool wait) {
    if (!target) return ObjectPtr();
    auto call = std::make_shared<PendingCall>(PendingCall{target, std::string(selector), std::move(arguments)});
    if (!wait) {
        queue.async([call] { call->run(); });
        return ObjectPtr();
    }
    std::optional<Result<ObjectPtr>> result;
    if (!queue.sync([&] { result.emplace(call->run()); })) {
        return invocationError(InvocationError::WouldDeadlock,
                               "cannot wait for " + std::string(selector) + " on the queue it runs on");
    }
    return std::move(*result);
}

void performInBackground(const ObjectPtr& target, std::string_view selector, std::vector<Argument> arguments) {
    performOnQueue(DispatchQueue::global(), target, selector, std::move(arguments), false);
}

} // namespace base

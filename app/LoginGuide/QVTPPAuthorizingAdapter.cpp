#include "app/LoginGuide/QVTPPAuthorizingAdapter.h"

#include <random>

#include <fmt/format.h>

#include "app/NetWork/QVError.h"
#include "platform/base/AppEvent.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/NotificationCenter.h"

void QVTPPAuthorizingAdapter::observeBecomingActive() {
    std::weak_ptr<base::Object> weak = self();
    becameActiveObserver_ = base::NotificationCenter::defaultCenter().addObserver(
        base::ApplicationDidBecomeActiveNotification, nullptr, [weak](const base::Notification&) {
            if (auto adapter = std::static_pointer_cast<QVTPPAuthorizingAdapter>(weak.lock()))
                adapter->applicationDidBecomeActive();
        });
}

void QVTPPAuthorizingAdapter::deliverAuthorization(const base::ObjectPtr& response,
                                                   const std::optional<base::Error>& error) {
    Handler handler = std::move(authorizationRequestHandler_);
    authorizationRequestHandler_ = nullptr;
    if (handler) handler(response, error);
}

void QVTPPAuthorizingAdapter::applicationDidBecomeActive() {
    if (!authorizationRequestHandler_) return;
    // The task keeps the adapter; it fails whichever handler is pending then.
    auto adapter = std::static_pointer_cast<QVTPPAuthorizingAdapter>(self());
    base::DispatchQueue::main().after(kAuthorizationTimeout, [adapter] {
        if (!adapter->authorizationRequestHandler_) return;
        Handler handler = adapter->authorizationRequestHandler_;
        handler(nullptr, QVError::errorWithCode(-1, "授权超时,请重新授权!"));
        adapter->authorizationRequestHandler_ = nullptr;
    });
}

const std::string& QVTPPAuthorizingAdapter::newAuthorizationState() {
    // 128 random bits as 32 hex digits.
    std::random_device device;
    expectedState_.clear();
    for (int i = 0; i < 4; ++i) expectedState_ += fmt::format("{:08x}", static_cast<std::uint32_t>(device()));
    return expectedState_;
}

bool QVTPPAuthorizingAdapter::consumeAuthorizationState(const std::string& state) {
    std::string expected = std::move(expectedState_);
    expectedState_.clear();
    if (expected.empty() || expected.size() != state.size()) return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < expected.size(); ++i)
        difference |= static_cast<unsigned char>(expected[i] ^ state[i]);
    return difference == 0;
}

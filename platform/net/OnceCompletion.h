#pragma once

#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace net {

// A callback that runs at most once. Dropped (destroyed or overwritten)
// without having run, it runs once with the "lost" arguments its maker gave,
// so nobody waits for ever on a reply that will not come. discard() forgets
// it without a call, for cancellation. Move-only.
template <class... Args>
class OnceCompletion {
public:
    using Function = std::function<void(Args...)>;
    using LostArguments = std::function<std::tuple<std::decay_t<Args>...>()>;

    OnceCompletion() = default;
    OnceCompletion(Function function, LostArguments lost)
        : function_(std::move(function)), lost_(std::move(lost)) {}
    OnceCompletion(OnceCompletion&& other) noexcept
        : function_(std::exchange(other.function_, nullptr)), lost_(std::exchange(other.lost_, nullptr)) {}
    OnceCompletion& operator=(OnceCompletion&& other) noexcept {
        if (this != &other) {
            reportLost();
            function_ = std::exchange(other.function_, nullptr);
            lost_ = std::exchange(other.lost_, nullptr);
        }
        return *this;
    }
    OnceCompletion(const OnceCompletion&) = delete;
    OnceCompletion& operator=(const OnceCompletion&) = delete;
    ~OnceCompletion() { reportLost(); }

    // Whether it can still run.
    explicit operator bool() const { return static_cast<bool>(function_); }

    void operator()(Args... args) {
        auto function = std::exchange(function_, nullptr);
        lost_ = nullptr;
        if (function) function(std::forward<Args>(args)...);
    }

    void discard() {
        function_ = nullptr;
        lost_ = nullptr;
    }

private:
    void reportLost() {
        auto function = std::exchange(function_, nullptr);
        auto lost = std::exchange(lost_, nullptr);
        if (function && lost) std::apply(function, lost());
    }

    Function function_;
    LostArguments lost_;
};

} // namespace net

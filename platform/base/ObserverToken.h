#pragma once

#include <cstdint>
#include <memory>

namespace base {

namespace detail {
class NotificationRegistry;
}

// Keeps a notification observer registered; removing it (or destroying the
// token) unregisters it. Move-only. Outlives its center harmlessly.
class ObserverToken {
public:
    ObserverToken() = default;
    ObserverToken(std::weak_ptr<detail::NotificationRegistry> registry, std::uint64_t id);
    ~ObserverToken();
    ObserverToken(ObserverToken&& other) noexcept;
    ObserverToken& operator=(ObserverToken&& other) noexcept;
    ObserverToken(const ObserverToken&) = delete;
    ObserverToken& operator=(const ObserverToken&) = delete;

    void remove();
    bool isActive() const { return id_ != 0; }

private:
    std::weak_ptr<detail::NotificationRegistry> registry_;
    std::uint64_t id_ = 0;
};

} // namespace base

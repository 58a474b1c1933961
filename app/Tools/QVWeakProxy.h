#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/Argument.h"
#include "platform/base/Object.h"
#include "platform/base/Result.h"

// Stands between a caller that holds its receiver strongly (a timer, a display
// link, an observer list) and the real receiver, which it holds weakly, so the
// receiver is not kept alive by what calls it. Messages go on to the target
// while it lives; once it is gone they do nothing and answer nothing (null,
// 0, false). Whether the target lives is decided at each message, on any thread.
class QVWeakProxy : public base::Object {
    QV_CLASS(QVWeakProxy, base::Object)

    explicit QVWeakProxy(const std::shared_ptr<base::Object>& target = nullptr);
    static std::shared_ptr<QVWeakProxy> proxyWithTarget(const std::shared_ptr<base::Object>& target);

    std::shared_ptr<base::Object> target() const { return target_.lock(); }
    bool isProxy() const { return true; }

    // Sends a message by selector to the live target with its arguments and
    // returns the target's answer (an unknown selector is the target's error).
    // With the target gone: nothing runs and the answer is null.
    base::Result<base::ObjectPtr> forward(std::string_view selector,
                                          const std::vector<base::Argument>& arguments = {}) const;

    // The same through a member function, for callers that know the target's
    // type: the default value of the result type when the target is gone or
    // is not a T.
    template <class T, class R, class... Params, class... Args>
    R forward(R (T::*method)(Params...), Args&&... arguments) const {
        return call<T>(method, std::forward<Args>(arguments)...);
    }
    template <class T, class R, class... Params, class... Args>
    R forward(R (T::*method)(Params...) const, Args&&... arguments) const {
        return call<T>(method, std::forward<Args>(arguments)...);
    }

    // Answered by the target; false or null once it is gone.
    bool respondsToSelector(std::string_view selector) const;
    bool isKindOfClass(const base::Class& cls) const;
    bool isMemberOfClass(const base::Class& cls) const;
    const base::Class* targetClass() const;
    std::string description() const override;
    std::string debugDescription() const;

private:
    template <class T, class Method, class... Args>
    auto call(Method method, Args&&... arguments) const {
        using R = decltype((std::declval<T&>().*method)(std::forward<Args>(arguments)...));
        auto target = std::dynamic_pointer_cast<T>(target_.lock());
        if constexpr (std::is_void_v<R>) {
            if (target) ((*target).*method)(std::forward<Args>(arguments)...);
        } else {
            if (!target) return R{};
            return ((*target).*method)(std::forward<Args>(arguments)...);
        }
    }

    std::weak_ptr<base::Object> target_;
};

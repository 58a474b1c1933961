#pragma once

#include <mutex>
#include <utility>

namespace base {

// Marks set-up that must run once in the process, whichever thread
// gets there first; the others wait until it has run.
class OnceFlag {
public:
    OnceFlag() = default;
    OnceFlag(const OnceFlag&) = delete;
    OnceFlag& operator=(const OnceFlag&) = delete;

private:
    template <class Work>
    friend void dispatchOnce(OnceFlag& flag, Work&& work);
    std::once_flag flag_;
};

template <class Work>
void dispatchOnce(OnceFlag& flag, Work&& work) {
    std::call_once(flag.flag_, std::forward<Work>(work));
}

} // namespace base

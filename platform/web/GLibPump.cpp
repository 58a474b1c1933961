#include "platform/web/GLibPump.h"

#include <glib.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "platform/base/RunLoop.h"
#include "platform/base/RunLoopWaiter.h"

namespace ui {
namespace {

// One pass never dispatches more than this, so a busy page cannot starve the
// loop's own tasks and timers.
constexpr int kGLibPumpMaxDispatches = 64;
// A window's own wait (SDL) cannot watch GLib's descriptors; it is then asked
// in short slices.
constexpr std::chrono::milliseconds kGLibPumpSlice{4};

bool gGLibPumpInstalled = false;

// Sleeps on GLib's descriptors as well as on the loop's own waiter.
class GLibWaiter final : public base::RunLoop::Waiter {
public:
    explicit GLibWaiter(std::shared_ptr<base::RunLoop::Waiter> inner) : inner_(std::move(inner)) {}

    const std::shared_ptr<base::RunLoop::Waiter>& inner() const { return inner_; }

    void wait(std::optional<std::chrono::nanoseconds> timeout) override {
        GMainContext* context = g_main_context_default();
        if (!g_main_context_acquire(context)) {
            inner_->wait(timeout);
            return;
        }
        gint priority = 0;
        const bool ready = g_main_context_prepare(context, &priority);
        gint glibTimeout = -1;
        gint count = g_main_context_query(context, priority, &glibTimeout, fds_.data(), static_cast<gint>(fds_.size()));
        if (count > static_cast<gint>(fds_.size())) {
            fds_.resize(static_cast<std::size_t>(count));
            count = g_main_context_query(context, priority, &glibTimeout, fds_.data(), count);
        }
        // A source that is ready already must not wait at all.
        std::optional<std::chrono::nanoseconds> limit = timeout;
        if (ready) limit = std::chrono::nanoseconds::zero();
        if (glibTimeout >= 0) {
            const std::chrono::nanoseconds glib = std::chrono::milliseconds(glibTimeout);
            limit = limit ? std::min(*limit, glib) : glib;
        }
        const bool alone = base::isBuiltInRunLoopWaiter(*inner_);
        if (!alone) limit = limit ? std::min<std::chrono::nanoseconds>(*limit, kGLibPumpSlice) : kGLibPumpSlice;
        int ms = -1;
        if (limit) ms = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(*limit).count());
        g_poll(fds_.data(), static_cast<guint>(count), ms);
        // The next pass dispatches (prepare again starts over; nothing is lost).
        g_main_context_release(context);
        // The built-in waiter only remembers wakes; clear that, without sleeping.
        inner_->wait(std::chrono::nanoseconds::zero());
    }

    void wake() override {
        // GLib's wake-up descriptor is among those polled above.
        g_main_context_wakeup(g_main_context_default());
        inner_->wake();
    }

private:
    std::shared_ptr<base::RunLoop::Waiter> inner_;
    std::vector<GPollFD> fds_ = std::vector<GPollFD>(16);
};

// A window made later may put in its own waiter; wrap that one too.
void glibPumpWrapWaiter() {
    base::RunLoop& loop = base::RunLoop::main();
    auto current = base::runLoopWaiter(loop);
    if (dynamic_cast<GLibWaiter*>(current.get())) return;
    loop.setWaiter(std::make_shared<GLibWaiter>(std::move(current)));
}

} // namespace

void GLibPump::install() {
    if (gGLibPumpInstalled) return;
    gGLibPumpInstalled = true;
    base::RunLoop& loop = base::RunLoop::main();
    glibPumpWrapWaiter();
    loop.addObserver({base::RunLoopActivity::BeforeSources}, base::RunLoopMode::Common,
                     [](base::RunLoopActivity) { dispatchPending(); });
    loop.addObserver({base::RunLoopActivity::BeforeWaiting}, base::RunLoopMode::Common,
                     [](base::RunLoopActivity) { glibPumpWrapWaiter(); });
}

bool GLibPump::isInstalled() {
    return gGLibPumpInstalled;
}

int GLibPump::dispatchPending() {
    int dispatched = 0;
    GMainContext* context = g_main_context_default();
    while (dispatched < kGLibPumpMaxDispatches && g_main_context_iteration(context, FALSE)) ++dispatched;
    return dispatched;
}

} // namespace ui

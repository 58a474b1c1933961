#include "platform/base/RunLoop.h"

#include <unistd.h>

#include "platform/base/NoDestructor.h"
#include "platform/base/RunLoopCore.h"
#include "platform/base/Timer.h"

namespace base {
namespace {

thread_local std::unique_ptr<RunLoop> threadLoop;

} // namespace

RunLoop::Waiter::~Waiter() = default;

RunLoop::RunLoop(Key, int ownerThread) : core_(std::make_shared<detail::RunLoopCore>(ownerThread)) {
    TimeSource::add(core_);
}

RunLoop::~RunLoop() {
    TimeSource::remove(core_.get());
}

RunLoop& RunLoop::main() {
    static NoDestructor<RunLoop> loop(Key{}, static_cast<int>(::getpid()));
    return *loop;
}

RunLoop& RunLoop::current() {
    if (isMainThread()) return main();
    if (!threadLoop) threadLoop = std::make_unique<RunLoop>(Key{}, detail::RunLoopCore::currentThreadId());
    return *threadLoop;
}

RunLoop* RunLoop::currentIfExists() {
    if (isMainThread()) return &main();
    return threadLoop.get();
}

bool RunLoop::isMainThread() {
    // Asked on every post: worked out once per thread, not by a system call each time.
    thread_local const bool onMain = detail::RunLoopCore::currentThreadId() == static_cast<int>(::getpid());
    return onMain;
}

bool RunLoop::isCurrent() const {
    return core_->isOwnerThread();
}

void RunLoop::post(std::function<void()> task) {
    core_->post(std::move(task));
}

void RunLoop::run() {
    while (core_->runMode(RunLoopMode::Default, Duration::max(), false) != RunResult::Stopped) {
    }
}

void RunLoop::stop() {
    core_->stop();
}

RunLoop::RunResult RunLoop::runMode(RunLoopMode mode, Duration timeout, bool returnAfterSourceHandled) {
    return core_->runMode(mode, timeout, returnAfterSourceHandled);
}

bool RunLoop::runUntil(const std::function<bool()>& done, Duration timeout) {
    return core_->runUntil(done, timeout);
}

std::size_t RunLoop::runPending() {
    return core_->runPending();
}

bool RunLoop::isRunning() const {
    return core_->isRunning();
}

RunLoopMode RunLoop::currentMode() const {
    return core_->currentMode();
}

void RunLoop::setWaiter(std::shared_ptr<Waiter> waiter) {
    core_->setWaiter(std::move(waiter));
}

void RunLoop::wake() {
    core_->wake();
}

void RunLoop::addTimer(const std::shared_ptr<Timer>& timer, RunLoopMode mode) {
    core_->addTimer(timer, mode);
}

RunLoop::ObserverId RunLoop::addObserver(std::initializer_list<RunLoopActivity> activities, RunLoopMode mode,
                                         std::function<void(RunLoopActivity)> callback, std::int64_t order) {
    unsigned mask = 0;
    for (const auto activity : activities) mask |= static_cast<unsigned>(activity);
    return core_->addObserver(mask, mode, std::move(callback), order);
}

void RunLoop::removeObserver(ObserverId id) {
    core_->removeObserver(id);
}

void RunLoop::performAfter(const void* owner, Duration delay, std::function<void()> task, RunLoopMode mode) {
    auto timer = Timer::create(delay, false, [task = std::move(task)](Timer&) { task(); });
    timer->owner_ = owner;
    core_->addTimer(timer, mode);
}

void RunLoop::cancelPerforms(const void* owner) {
    core_->cancelPerforms(owner);
}

} // namespace base

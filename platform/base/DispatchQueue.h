#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/base/QualityOfService.h"
#include "platform/base/TimePoint.h"

namespace base {

class DispatchGroup;

// A queue of tasks: the main queue (tasks run on the main run loop), serial
// queues (one task at a time, in order, on the shared threads) and concurrent
// queues (tasks start in order and may overlap). Queues stay alive while they
// have work, so a caller may drop its pointer after async().
class DispatchQueue : public std::enable_shared_from_this<DispatchQueue> {
public:
    enum class Kind { Main, Serial, Concurrent };

    struct Key {  // made through the factories below
    private:
        Key() = default;
        friend class DispatchQueue;
    };
    DispatchQueue(Key, Kind kind, std::string label, QualityOfService quality);
    ~DispatchQueue();
    DispatchQueue(const DispatchQueue&) = delete;
    DispatchQueue& operator=(const DispatchQueue&) = delete;

    static DispatchQueue& main();
    static DispatchQueue& global(QualityOfService quality = QualityOfService::Default);
    static std::shared_ptr<DispatchQueue> createSerial(std::string label,
                                                       QualityOfService quality = QualityOfService::Default);
    static std::shared_ptr<DispatchQueue> createConcurrent(std::string label,
                                                           QualityOfService quality = QualityOfService::Default);

    // The queue whose task is running on this thread (the main queue on the
    // main thread outside any task), or nullptr.
    static DispatchQueue* current();
    // The tag stored under `key` on the current queue, or nullptr.
    static const void* getSpecific(const void* key);

    const std::string& label() const { return label_; }
    Kind kind() const { return kind_; }
    QualityOfService qualityOfService() const { return quality_; }
    bool isCurrent() const { return current() == this; }

    void async(std::function<void()> work);
    // Enters `group` now and leaves it when `work` has run.
    void async(const DispatchGroup& group, std::function<void()> work);
    // Runs `work` on the queue and waits for it. Refuses (logs, returns false,
    // never runs `work`) when waiting would deadlock: the caller is on this
    // queue, or is running for a sync call made from it.
    bool sync(const std::function<void()>& work);
    // Runs `work` on the queue once `delay` has passed on the process clock.
    void after(Duration delay, std::function<void()> work);

    // Tags are identities (typically the address of a static or of the
    // owner), not owned; nullptr removes the tag.
    void setSpecific(const void* key, const void* value);
    const void* specific(const void* key) const;

private:
    static std::shared_ptr<DispatchQueue> make(Kind kind, std::string label, QualityOfService quality);
    void runTask(const std::function<void()>& work);
    void drainSerial();

    const Kind kind_;
    const std::string label_;
    const QualityOfService quality_;

    mutable std::mutex mutex_;
    std::deque<std::function<void()>> pending_;  // serial queues
    bool draining_ = false;
    std::map<const void*, const void*> specifics_;
};

} // namespace base

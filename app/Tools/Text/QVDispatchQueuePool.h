#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace base {
class DispatchQueue;
}

// Qualities of service as the kit numbers them (0x21 user-interactive,
// 0x19 user-initiated, 0x11 utility, 0x09 background, -1 default).
using QVQualityOfService = std::int64_t;
inline constexpr QVQualityOfService QVQualityOfServiceUserInteractive = 0x21;
inline constexpr QVQualityOfService QVQualityOfServiceUserInitiated = 0x19;
inline constexpr QVQualityOfService QVQualityOfServiceUtility = 0x11;
inline constexpr QVQualityOfService QVQualityOfServiceBackground = 0x09;
inline constexpr QVQualityOfService QVQualityOfServiceDefault = -1;

// A fixed set of serial queues handed out in turn.
struct QVQueuePoolRecord {
    std::optional<std::string> name;
    std::vector<std::shared_ptr<base::DispatchQueue>> queues;
    std::uint32_t queueCount = 0;
    std::atomic<std::int32_t> counter{0};
};

// A record of `count` serial queues labelled `label` (absent: no label).
std::unique_ptr<QVQueuePoolRecord> QVQueuePoolMake(const char* label, std::uint32_t count, QVQualityOfService quality);
// The next queue of the record, in turn: index 1 first (0 with one queue), then 2, ...
base::DispatchQueue& QVQueuePoolNext(QVQueuePoolRecord& record);
// The process-wide record of a quality: one queue per active core, 1 to 16.
QVQueuePoolRecord& QVQueuePoolShared(QVQualityOfService quality);
base::DispatchQueue& QVQueueForQOS(QVQualityOfService quality);
// How many queues a shared record gets for a core count.
std::uint32_t QVQueuePoolCountForCores(long cores);

// Rendering spread over as many serial queues as there are cores.
class QVDispatchQueuePool {
public:
    // Null for a count of 0 or above 32.
    static std::shared_ptr<QVDispatchQueuePool> initWithName(const std::optional<std::string>& name,
                                                            std::uint32_t queueCount, QVQualityOfService quality);
    // Takes the record; null for a null record.
    static std::shared_ptr<QVDispatchQueuePool> initWithContext(std::unique_ptr<QVQueuePoolRecord> record);
    // The shared pool of a quality (the same object each time); one pool for
    // every quality that is not one of the four named.
    static std::shared_ptr<QVDispatchQueuePool> defaultPoolForQOS(QVQualityOfService quality);

    base::DispatchQueue& queue();
    const std::optional<std::string>& name() const { return name_; }

    explicit QVDispatchQueuePool(QVQueuePoolRecord* record, std::unique_ptr<QVQueuePoolRecord> owned,
                                 std::optional<std::string> name);

private:
    QVQueuePoolRecord* record_;
    std::unique_ptr<QVQueuePoolRecord> owned_;  // null for the shared pools
    std::optional<std::string> name_;
};

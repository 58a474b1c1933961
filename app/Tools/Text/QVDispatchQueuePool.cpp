#include "app/Tools/Text/QVDispatchQueuePool.h"

#include <algorithm>
#include <mutex>

#include "platform/base/DispatchQueue.h"
#include "platform/base/SystemInfo.h"

namespace {

base::QualityOfService qvPoolQuality(QVQualityOfService quality) {
    switch (quality) {
    case QVQualityOfServiceUserInteractive: return base::QualityOfService::UserInteractive;
    case QVQualityOfServiceUserInitiated: return base::QualityOfService::UserInitiated;
    case QVQualityOfServiceUtility: return base::QualityOfService::Utility;
    case QVQualityOfServiceBackground: return base::QualityOfService::Background;
    default: return base::QualityOfService::Default;
    }
}

int qvPoolSlot(QVQualityOfService quality) {
    switch (quality) {
    case QVQualityOfServiceUserInteractive: return 0;
    case QVQualityOfServiceUserInitiated: return 1;
    case QVQualityOfServiceUtility: return 2;
    case QVQualityOfServiceBackground: return 3;
    default: return 4;
    }
}

const char* const kQVPoolLabels[5] = {"com.quenvar.kit.user-interactive", "com.quenvar.kit.user-initiated",
                                      "com.quenvar.kit.utility", "com.quenvar.kit.background",
                                      "com.quenvar.kit.default"};

} // namespace

std::uint32_t QVQueuePoolCountForCores(long cores) {
    return static_cast<std::uint32_t>(std::clamp<long>(cores, 1, 16));
}

std::unique_ptr<QVQueuePoolRecord> QVQueuePoolMake(const char* label, std::uint32_t count, QVQualityOfService quality) {
    auto record = std::make_unique<QVQueuePoolRecord>();
    record->queues.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        record->queues.push_back(base::DispatchQueue::createSerial(label ? label : "", qvPoolQuality(quality)));
    }
    record->queueCount = count;
    if (label) record->name = std::string(label);
    return record;
}

base::DispatchQueue& QVQueuePoolNext(QVQueuePoolRecord& record) {
    std::int32_t value = record.counter.fetch_add(1, std::memory_order_relaxed) + 1;
    // The magnitude, as an unsigned number (the most negative value wraps).
    std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    return *record.queues[magnitude % record.queueCount];
}

QVQueuePoolRecord& QVQueuePoolShared(QVQualityOfService quality) {
    static std::once_flag onces[5];
    static QVQueuePoolRecord* records[5] = {};
    int slot = qvPoolSlot(quality);
    std::call_once(onces[slot], [slot, quality] {
        std::uint32_t count = QVQueuePoolCountForCores(static_cast<long>(base::SystemInfo::activeProcessorCount()));
        records[slot] = QVQueuePoolMake(kQVPoolLabels[slot], count, quality).release();  // lives for the process
    });
    return *records[slot];
}

base::DispatchQueue& QVQueueForQOS(QVQualityOfService quality) { return QVQueuePoolNext(QVQueuePoolShared(quality)); }

QVDispatchQueuePool::QVDispatchQueuePool(QVQueuePoolRecord* record, std::unique_ptr<QVQueuePoolRecord> owned,
                                         std::optional<std::string> name)
    : record_(record), owned_(std::move(owned)), name_(std::move(name)) {}

std::shared_ptr<QVDispatchQueuePool> QVDispatchQueuePool::initWithName(const std::optional<std::string>& name,
                                                                      std::uint32_t queueCount,
                                                                      QVQualityOfService quality) {
    if (queueCount == 0 || queueCount > 32) return nullptr;
    auto record = QVQueuePoolMake(name ? name->c_str() : nullptr, queueCount, quality);
    QVQueuePoolRecord* raw = record.get();
    return std::make_shared<QVDispatchQueuePool>(raw, std::move(record), name);
}

std::shared_ptr<QVDispatchQueuePool> QVDispatchQueuePool::initWithContext(std::unique_ptr<QVQueuePoolRecord> record) {
    if (!record) return nullptr;
    QVQueuePoolRecord* raw = record.get();
    std::optional<std::string> name = raw->name;
    return std::make_shared<QVDispatchQueuePool>(raw, std::move(record), std::move(name));
}

std::shared_ptr<QVDispatchQueuePool> QVDispatchQueuePool::defaultPoolForQOS(QVQualityOfService quality) {
    static std::once_flag onces[5];
    static std::shared_ptr<QVDispatchQueuePool> pools[5];
    int slot = qvPoolSlot(quality);
    std::call_once(onces[slot], [slot, quality] {
        QVQueuePoolRecord& record = QVQueuePoolShared(slot == 4 ? QVQualityOfServiceDefault : quality);
        pools[slot] = std::make_shared<QVDispatchQueuePool>(&record, nullptr, record.name);
    });
    return pools[slot];
}

base::DispatchQueue& QVDispatchQueuePool::queue() { return QVQueuePoolNext(*record_); }

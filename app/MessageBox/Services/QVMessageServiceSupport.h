#pragma once
// What the three message services share: the notification names they post
// and observe, their tagged serial queues and the strict reading of message
// ids that arrive as text.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Object.h"

#include "platform/base/Result.h"

namespace base {
class DispatchQueue;
class String;
} // namespace base
namespace db {
class Database;
}
class QVPersistenceObjectProperty;

inline constexpr std::string_view kMessageCenterNewMessagesNotification = "MessageCenterNewMessagesNotification";
inline constexpr std::string_view kMessageCenterUnReadCountNotification = "MessageCenterUnReadCountNotification";
inline constexpr std::string_view kMessageCenterSessionDeletedNotification = "MessageCenterSessionDeletedNotification";
inline constexpr std::string_view kDynamicNewMessagesRecieveNotification = "DynamicNewMessagesRecieveNotification";
inline constexpr std::string_view kDynamicMesssageUnReadCountNotification = "DynamicMesssageUnReadCountNotification";
inline constexpr std::string_view kMessageCenterTotalUnReadRemindNotification =
    "MessageCenterTotalUnReadRemindNotification";

// The criteria of the message tables, values bound at "?".
namespace qvmsg {
inline constexpr std::size_t kWipeBatchSize = 100;  // a pulled batch this large replaces the stored history
inline constexpr std::int64_t kHistoryPage = 20;
inline constexpr std::int64_t kHistoryServerAt = 40;  // exactly this many stored below asks the server
inline constexpr std::string_view kNewest = "order by message_id desc limit 1";
inline constexpr std::string_view kOldest = "order by message_id asc limit 1";
inline constexpr std::string_view kUnread = "where is_readed = 0";
inline constexpr std::string_view kUnreadList = "where is_readed = 0 order by message_id desc";
inline constexpr std::string_view kOlder = "where message_id < ? order by message_id desc";
inline constexpr std::string_view kOlderPage = "where message_id < ? order by message_id desc limit ?";
inline constexpr std::string_view kUpTo = "where message_id <= ?";
} // namespace qvmsg

// A number as the decimal text the API takes.
std::shared_ptr<base::String> QVDecimalText(std::int64_t value);
// The newest id any cursor can name: "everything".
inline constexpr std::int64_t kQVMessageCursorAll = INT64_MAX;

// A serial queue that knows when it is the one running: work for it runs at
// once when the caller already is on it, otherwise it is queued.
class QVMessageServiceQueue {
public:
    explicit QVMessageServiceQueue(std::string label);
    bool isCurrent() const;
    void run(std::function<void()> work);
    void async(std::function<void()> work);

private:
    std::shared_ptr<base::DispatchQueue> queue_;
};

// A message id as decimal text: digits only, no sign, no blank, 1 to 2^63-1.
std::optional<std::int64_t> QVParseMessageId(std::string_view text);
// A message id from a push event's list: a whole number or its strict text.
std::optional<std::int64_t> QVMessageIdFromObject(const base::ObjectPtr& value);

// The whole-number reading of a reply's key: the value, 0 when it is missing
// or is not a whole number of 64 bits; negative values read 0.
std::int64_t QVReplyCursor(const base::ObjectPtr& data, std::string_view key);

// Points inside a stored batch where a test may stop its process: "wipe"
// (after the wipe), "row" (after each new row, numbered from 1) and "mark"
// (before the read mark). Set before any service runs; the app sets none.
using QVMessageStoreSeam = void (*)(std::string_view point, std::int64_t row);
void QVSetMessageStoreSeam(QVMessageStoreSeam seam);

// Statements on one message table inside a transaction the caller holds, so
// a pulled batch's wipe, rows, cap and read mark commit together.
struct QVMessageTableWork {
    static constexpr std::int64_t kCap = 1000;

    db::Database& db;
    const std::string& table;

    // -1 without a row; `where` narrows the rows ("WHERE is_readed = 1").
    base::Result<std::int64_t> newestId(std::string_view where = {});
    base::Result<std::int64_t> oldestId();
    base::Result<std::int64_t> count(std::string_view where = {});
    base::Result<void> wipe();
    // Keeps the newest kCap ids.
    base::Result<void> cap();
    base::Result<void> markRead(std::int64_t upTo);
    // New rows with fresh keys (the objects keep theirs unset).
    base::Result<void> insert(const QVPersistenceObjectProperty& mapping, const std::vector<const base::Object*>& objects);

    template <class T>
    static std::vector<const base::Object*> objects(const std::vector<std::shared_ptr<T>>& list) {
        std::vector<const base::Object*> out;
        out.reserve(list.size());
        for (const auto& object : list) out.push_back(object.get());
        return out;
    }
};

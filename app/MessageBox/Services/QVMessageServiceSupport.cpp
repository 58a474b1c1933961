#include "app/MessageBox/Services/QVMessageServiceSupport.h"

#include <algorithm>
#include <atomic>
#include <charconv>

#include "platform/base/Dictionary.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "app/AppBox/Persistence/QVPObjectPropColumnPair.h"
#include "app/AppBox/Persistence/QVPersistenceObjectProperty.h"
#include "app/AppBox/Persistence/QVPersistenceSequence.h"
#include "platform/db/Database.h"
#include "platform/db/ResultSet.h"

QVMessageServiceQueue::QVMessageServiceQueue(std::string label)
    : queue_(base::DispatchQueue::createSerial(std::move(label))) {
    queue_->setSpecific(this, this);
}

bool QVMessageServiceQueue::isCurrent() const { return base::DispatchQueue::getSpecific(this) == this; }

void QVMessageServiceQueue::run(std::function<void()> work) {
    if (isCurrent()) {
        work();
        return;
    }
    queue_->async(std::move(work));
}

void QVMessageServiceQueue::async(std::function<void()> work) { queue_->async(std::move(work)); }

std::optional<std::int64_t> QVParseMessageId(std::string_view text) {
    if (text.empty() || text.size() > 19) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1) return std::nullopt;
    return value;
}

std::optional<std::int64_t> QVMessageIdFromObject(const base::ObjectPtr& value) {
    if (auto text = base::as<base::String>(value)) return QVParseMessageId(text->utf8());
    auto number = base::as<base::Number>(value);
    if (!number || !number->isInteger()) return std::nullopt;
    if (number->kind() == base::NumberKind::UInt64 && number->unsignedLongLongValue() > INT64_MAX) return std::nullopt;
    const std::int64_t id = number->longLongValue();
    if (id < 1) return std::nullopt;
    return id;
}

std::int64_t QVReplyCursor(const base::ObjectPtr& data, std::string_view key) {
    auto dictionary = base::as<base::Dictionary>(data);
    if (!dictionary) return 0;
    auto value = dictionary->objectForKey(key);
    if (auto text = base::as<base::String>(value)) return QVParseMessageId(text->utf8()).value_or(0);
    auto number = base::as<base::Number>(value);
    if (!number || !number->isInteger()) return 0;
    if (number->kind() == base::NumberKind::UInt64 && number->unsignedLongLongValue() > INT64_MAX) return 0;
    return std::max<std::int64_t>(0, number->longLongValue());
}

namespace {

// A single whole number from a query, or `fallback` without a row.
base::Result<std::int64_t> queryNumber(db::Database& db, const std::string& sql, std::span<const db::Value> arguments,
                                       std::int64_t fallback) {
    auto rows = db.executeQuery(sql, arguments);
    if (!rows) return rows.error();
    if (!rows->next()) return fallback;
    return rows->int64ForColumn(0);
}

std::string clause(std::string_view where) { return where.empty() ? std::string() : " " + std::string(where); }

} // namespace

namespace {
std::atomic<QVMessageStoreSeam> messageStoreSeam{nullptr};

void passMessageStoreSeam(std::string_view point, std::int64_t row = 0) {
    if (auto seam = messageStoreSeam.load(std::memory_order_relaxed)) seam(point, row);
}
} // namespace

void QVSetMessageStoreSeam(QVMessageStoreSeam seam) { messageStoreSeam.store(seam); }

base::Result<std::int64_t> QVMessageTableWork::newestId(std::string_view where) {
    return queryNumber(db, "SELECT message_id FROM " + table + clause(where) + " ORDER BY message_id DESC LIMIT 1", {},
                       -1);
}

base::Result<std::int64_t> QVMessageTableWork::oldestId() {
    return queryNumber(db, "SELECT message_id FROM " + table + " ORDER BY message_id ASC LIMIT 1", {}, -1);
}

base::Result<std::int64_t> QVMessageTableWork::count(std::string_view where) {
    return queryNumber(db, "SELECT count(pk) FROM " + table + clause(where), {}, 0);
}

base::Result<void> QVMessageTableWork::wipe() {
    auto wiped = db.executeUpdate("DELETE FROM " + table);
    if (!wiped) return wiped.error();
    passMessageStoreSeam("wipe");
    return {};
}

base::Result<void> QVMessageTableWork::cap() {
    auto rows = count();
    if (!rows) return rows.error();
    if (*rows <= kCap) return {};
    const db::Value offset[] = {kCap - 1};
    auto boundary = queryNumber(db, "SELECT message_id FROM " + table + " ORDER BY message_id DESC LIMIT 1 OFFSET ?",
                                offset, -1);
    if (!boundary) return boundary.error();
    const db::Value below[] = {*boundary};
    auto deleted = db.executeUpdate("DELETE FROM " + table + " WHERE message_id < ?", below);
    if (!deleted) return deleted.error();
    return {};
}

base::Result<void> QVMessageTableWork::markRead(std::int64_t upTo) {
    passMessageStoreSeam("mark");
    const db::Value arguments[] = {upTo};
    auto marked = db.executeUpdate("UPDATE " + table + " SET is_readed = 1 WHERE message_id <= ?", arguments);
    if (!marked) return marked.error();
    return {};
}

base::Result<void> QVMessageTableWork::insert(const QVPersistenceObjectProperty& mapping,
                                              const std::vector<const base::Object*>& objects) {
    if (objects.empty()) return {};
    auto first = QVPersistenceSequence::makeNewSeqs4Table(table, static_cast<std::int64_t>(objects.size()), db);
    if (!first) return first.error();
    std::int64_t key = *first;
    std::vector<db::Value> row;
    std::int64_t written = 0;
    for (const base::Object* object : objects) {
        row.clear();
        row.emplace_back(key++);
        for (const auto& pair : mapping.propColumnPairs()) {
            auto value = pair->columnValue(*object);
            if (!value) return value.error();
            row.push_back(std::move(*value));
        }
        auto inserted = db.executeUpdate(mapping.insertSql(), row);
        if (!inserted) return inserted.error();
        passMessageStoreSeam("row", ++written);
    }
    return {};
}

std::shared_ptr<base::String> QVDecimalText(std::int64_t value) { return base::String::make(std::to_string(value)); }

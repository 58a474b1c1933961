#include "app/MessageBox/Services/QVRemindMessageService.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "app/AppBox/Persistence/QVAppPersistence.h"
#include "app/AppBox/Persistence/QVPersistenceContext.h"
#include "app/AppBox/Persistence/QVPersistenceObjectProperty.h"
#include "app/MessageBox/Store/QVMessgePersistenceObject.h"
#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/MQTT/QVMQTTEventItems.h"
#include "app/NetWork/MQTT/QVMQTTManager.h"
#include "platform/base/Array.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/MutableArray.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/db/Database.h"

namespace {


constexpr std::uint64_t kConnectionTypes[] = {1, 2, 3, 4, 5};

constexpr std::string_view kNewestRead = "where is_readed = 1 order by message_id desc limit 1";
constexpr std::string_view kNewestUnread = "where is_readed = 0 order by message_id desc limit 1";
constexpr std::string_view kOne = "where message_id = ?";

std::shared_ptr<base::String> text(std::string_view value) { return base::String::make(value); }

// The store makes the user's remind service when it opens the user's files;
// a damaged message file is made afresh, the server refills it.
QVAppPersistence::ServiceRegistration remindRegistration{
    QVAppPersistence::ServiceKind::RemindMessage,
    {QVRemindMessageService::sqliteFileName(),
     [](std::shared_ptr<QVPersistenceContext> context) -> std::shared_ptr<QVPersistenceService> {
         return QVRemindMessageService::initWithContext(std::move(context));
     },
     true}};

} // namespace

// Referenced by the link of every program that has the message box, so the
// registration above is kept.
extern const int qvKeepRemindMessageService;
const int qvKeepRemindMessageService = 1;

QV_REGISTER_CLASS(QVRemindMessageService)

std::shared_ptr<QVRemindMessageService> QVRemindMessageService::initWithContext(
    std::shared_ptr<QVPersistenceContext> context) {
    auto service = std::make_shared<QVRemindMessageService>(std::move(context));
    std::weak_ptr<QVRemindMessageService> weak = service->weakSelf();
    auto& center = base::NotificationCenter::defaultCenter();
    auto observe = [&](std::string_view name, void (QVRemindMessageService::*handler)(const base::Notification&)) {
        center.addObserver(service.get(), std::string(name), nullptr, [weak, handler](const base::Notification& n) {
            if (auto self = weak.lock(); self && self->isActive()) ((*self).*handler)(n);
        });
    };
    observe(QVMQTTConnectedNotification, &QVRemindMessageService::mqttConnected);
    observe(MQTTMessageCenterNewRemindMessageRecievedNotification, &QVRemindMessageService::newMessagesNotify);
    observe(MQTTMessageCenterMessagesDeletedNotification, &QVRemindMessageService::deleteMessagesRecieved);
    observe(MQTTEventMessageCenterReadedNotification, &QVRemindMessageService::messageReadedRecieved);
    return service;
}

QVRemindMessageService::QVRemindMessageService(std::shared_ptr<QVPersistenceContext> context)
    : QVPersistenceService(std::move(context)), queue_("QVRemindMessageServiceQueue") {
    for (std::uint64_t type : {1, 2, 3, 4, 5, 7}) {
        if (this->context()->isMadeAfresh()) refillTypes_.insert(type);
        const base::Class* cls = QVMessgePersistenceObject::classForMsgType(type);
        if (!cls) continue;
        if (auto registered = this->context()->registerClass(*cls); !registered)
            spdlog::warn("messages: the table of type {} could not be made ready: {}", type,
                         registered.error().description());
    }
}

QVRemindMessageService::~QVRemindMessageService() { base::NotificationCenter::defaultCenter().removeObserver(this); }

void QVRemindMessageService::close() {
    isActive_ = false;
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

std::weak_ptr<QVRemindMessageService> QVRemindMessageService::weakSelf() {
    return std::static_pointer_cast<QVRemindMessageService>(self());
}

void QVRemindMessageService::onMain(std::function<void()> work) {
    auto weak = weakSelf();
    base::DispatchQueue::main().async([weak, work = std::move(work)] {
        if (auto self = weak.lock(); self && self->isActive()) work();
    });
}

void QVRemindMessageService::postOnMain(std::string_view name, std::shared_ptr<const base::Dictionary> userInfo) {
    onMain([name = std::string(name), userInfo = std::move(userInfo)] {
        base::NotificationCenter::defaultCenter().post(name, nullptr, userInfo);
    });
}

void QVRemindMessageService::announceNewMessages(const Messages& messages, std::uint64_t type, std::int64_t unread) {
    auto list = base::MutableArray::make();
    for (const auto& message : messages) list->addObject(message);
    postOnMain(kMessageCenterNewMessagesNotification,
               base::Dictionary::make({{"messages", list},
                                       {"msgType", base::Number::make(static_cast<unsigned long long>(type))},
                                       {"unReadCount", base::Number::make(static_cast<long long>(unread))}}));
}

void QVRemindMessageService::postUnreadCount(std::uint64_t type, std::int64_t unread) {
    postOnMain(kMessageCenterUnReadCountNotification,
               base::Dictionary::make({{"unReadCount", base::Number::make(static_cast<long long>(unread))},
                                       {"msgType", base::Number::make(static_cast<unsigned long long>(type))}}));
}

QVRemindMessageService::Message QVRemindMessageService::findOne(std::uint64_t type, const std::string& criteria) {
    const base::Class* cls = QVMessgePersistenceObject::classForMsgType(type);
    if (!cls) return nullptr;
    auto found = findFirstObjectByClass(*cls, criteria);
    return found ? std::dynamic_pointer_cast<QVMessgePersistenceObject>(*found) : nullptr;
}

QVRemindMessageService::Message QVRemindMessageService::findLastRemindMessage(std::uint64_t type) {
    return findOne(type, std::string(qvmsg::kNewest));
}

QVRemindMessageService::Message QVRemindMessageService::findLastReadedRemindMessage(std::uint64_t type) {
    return findOne(type, std::string(kNewestRead));
}

QVRemindMessageService::Message QVRemindMessageService::findFirstRemindMessage(std::uint64_t type) {
    return findOne(type, std::string(qvmsg::kOldest));
}

std::int64_t QVRemindMessageService::unReadMsgCount(std::uint64_t type) {
    const base::Class* cls = QVMessgePersistenceObject::classForMsgType(type);
    if (!cls) return 0;
    auto count = countOfObject(*cls, std::string(qvmsg::kUnread));
    return count ? *count : 0;
}

void QVRemindMessageService::checkAndDeleteRemindMessages(std::uint64_t type) {
    const base::Class* cls = QVMessgePersistenceObject::classForMsgType(type);
    auto mapping = cls ? context()->property4TableClass(*cls) : nullptr;
    if (!mapping) return;
    auto capped = context()->executeInTransaction(
        [&](db::Database& db) { return QVMessageTableWork{db, mapping->tableName()}.cap(); });
    if (!capped) spdlog::warn("messages: capping type {} failed: {}", type, capped.error().description());
}

std::set<std::int64_t>& QVRemindMessageService::deletedMsgIdSet(std::uint64_t type) {
    return deletedMessagesCache_[type];
}

bool QVRemindMessageService::hasMessageDeleted(std::int64_t messageId, std::uint64_t type) {
    if (deletedMsgCusor(type) >= messageId) return true;
    auto found = deletedMessagesCache_.find(type);
    return found != deletedMessagesCache_.end() && found->second.contains(messageId);
}

std::int64_t QVRemindMessageService::deletedMsgCusor(std::uint64_t type) {
    auto found = deletedMessageCursorCache_.find(type);
    return found == deletedMessageCursorCache_.end() ? -1 : found->second;
}

void QVRemindMessageService::setDeletedMessageCursor(std::int64_t messageId, std::uint64_t type) {
    if (messageId > deletedMsgCusor(type)) deletedMessageCursorCache_[type] = messageId;
}

// ---- pulls -----------------------------------------------------------------

void QVRemindMessageService::loadNewRemindMessage(std::uint64_t type) {
    if (!QVMessgePersistenceObject::classForMsgType(type)) {
        spdlog::info("messages: no pull for the unknown type {}", type);
        return;
    }
    auto weak = weakSelf();
    // Read on the queue, after any batch still being stored.
    queue_.run([weak, type] {
        auto self = weak.lock();
        if (!self) return;
        auto newest = self->findLastRemindMessage(type);
        // An empty table in a file made afresh asks from the start: the
        // batch's read mark comes from the server's cursor.
        const std::int64_t cursor = newest ? newest->messageId : self->refillTypes_.contains(type) ? 0 : -1;
        self->onMain([weak, type, cursor] {
            auto self = weak.lock();
            if (!self) return;
            if (cursor >= 0) {
                self->requestNewRemindMessage(cursor, type);
                return;
            }
            BaseRequest::sendGetRequestWithMethod(
                "v1/notify/msg/cursor/get", base::Dictionary::make({{"msgType", QVDecimalText(static_cast<std::int64_t>(type))}}),
                [weak, type](const base::ObjectPtr&, const base::ObjectPtr& data, const std::optional<base::Error>& error) {
                    auto self = weak.lock();
                    if (!self || !self->isActive()) return;
                    if (error) {
                        spdlog::info("messages: the read cursor of type {} failed: {}", type, error->description());
                        return;
                    }
                    self->requestNewRemindMessage(QVReplyCursor(data, "cursor"), type);
                });
        });
    });
}

void QVRemindMessageService::requestNewRemindMessage(std::int64_t cursor, std::uint64_t type) {
    const base::Class* cls = QVMessgePersistenceObject::classForMsgType(type);
    if (!cls) return;
    auto weak = weakSelf();
    BaseRequest::sendGetRequestWithMethod(
        "v1/notify/msg/get",
        base::Dictionary::make({{"msgType", QVDecimalText(static_cast<std::int64_t>(type))}, {"cursor", QVDecimalText(cursor)}}),
        [weak, type, cls](const base::ObjectPtr&, const base::ObjectPtr& data, const std::optional<base::Error>& error) {
            auto self = weak.lock();
            if (!self) return;
            if (error) {
                spdlog::info("messages: the pull of type {} failed: {}", type, error->description());
                return;
            }
            const std::int64_t serverCursor = QVReplyCursor(data, "cursor");
            auto dictionary = base::as<base::Dictionary>(data);
            auto items = dictionary ? dictionary->objectForKey("items") : nullptr;
            // Mapping a thousand items is work for the service's queue.
            self->queue_.run([weak, type, cls, items, serverCursor] {
                auto self = weak.lock();
                if (!self) return;
                self->refillTypes_.erase(type);
                self->saveNewRemindMessage(mapRemindMessages(*cls, items), type, serverCursor);
            });
        });
}

void QVRemindMessageService::saveNewRemindMessage(const Messages& items, std::uint64_t type, std::int64_t synCursor,
                                                  std::function<void()> done) {
    auto weak = weakSelf();
    queue_.run([weak, items, type, synCursor, done = std::move(done)] {
        auto self = weak.lock();
        if (!self) return;
        const base::Class* cls = QVMessgePersistenceObject::classForMsgType(type);
        auto mapping = cls ? self->context()->property4TableClass(*cls) : nullptr;
        if (!mapping) {
            if (done) done();
            return;
        }
        Messages stored;
        std::int64_t unread = 0;
        std::int64_t mark = 0;
        bool syn = false;
        auto written = self->context()->executeInTransaction([&](db::Database& db) -> base::Result<void> {
            QVMessageTableWork work{db, mapping->tableName()};
            stored.clear();
            // A batch this large replaces the local history.
            if (items.size() >= qvmsg::kWipeBatchSize) {
                if (auto wiped = work.wipe(); !wiped) return wiped.error();
            }
            auto last = work.newestId();
            if (!last) return last.error();
            std::int64_t newest = *last;
            // The server lists newest first: walk from the oldest.
            for (auto item = items.rbegin(); item != items.rend(); ++item) {
                const std::int64_t id = (*item)->messageId;
                if (id <= newest || self->hasMessageDeleted(id, type)) continue;
                stored.push_back(*item);
                newest = id;
            }
            if (auto inserted = work.insert(*mapping, QVMessageTableWork::objects(stored)); !inserted) return inserted.error();
            if (auto capped = work.cap(); !capped) return capped.error();
            auto localRead = work.newestId("WHERE is_readed = 1");
            if (!localRead) return localRead.error();
            mark = std::max(*localRead, synCursor);
            syn = *localRead > synCursor;
            if (auto marked = work.markRead(mark); !marked) return marked.error();
            auto count = work.count("WHERE is_readed = 0");
            if (!count) return count.error();
            unread = *count;
            return {};
        });
        if (!written) {
            spdlog::warn("messages: a batch of type {} was not stored: {}", type, written.error().description());
            if (done) done();
            return;
        }
        if (syn) self->onMain([weak, type, mark] {
            if (auto self = weak.lock()) self->sendCursorUpdate(type, mark);
        });
        self->postUnreadCount(type, unread);
        if (!stored.empty()) self->announceNewMessages(stored, type, unread);
        if (done) done();
    });
}

// ---- read marks --------------------------------------------------------------

void QVRemindMessageService::sendCursorUpdate(std::uint64_t type, std::int64_t cursor) {
    // Sent and forgotten: a later pull sends it again while the phone is ahead.
    BaseRequest::sendPostRequestWithMethod(
        "v1/notify/msg/cursor/update",
        base::Dictionary::make({{"msgType", QVDecimalText(static_cast<std::int64_t>(type))}, {"cursor", QVDecimalText(cursor)}}),
        [](const base::ObjectPtr&, const base::ObjectPtr&, const std::optional<base::Error>&) {});
}

void QVRemindMessageService::setMessageReaded(std::int64_t cursor, std::uint64_t type, bool syn) {
    const base::Class* cls = QVMessgePersistenceObject::classForMsgType(type);
    if (!cls || cursor < 0) return;
    auto weak = weakSelf();
    if (syn && cursor == kQVMessageCursorAll) {
        // The newest unread before the mark below, which the queue runs after this.
        queue_.run([weak, type] {
            auto self = weak.lock();
            if (!self) return;
            auto newestUnread = self->findOne(type, std::string(kNewestUnread));
            if (!newestUnread) return;
            const std::int64_t id = newestUnread->messageId;
            self->onMain([weak, type, id] {
                if (auto self = weak.lock()) self->sendCursorUpdate(type, id);
            });
        });
    } else if (syn) {
        sendCursorUpdate(type, cursor);
    }
    queue_.run([weak, type, cursor, cls] {
        auto self = weak.lock();
        if (!self) return;
        auto mapping = self->context()->property4TableClass(*cls);
        if (!mapping) return;
        auto marked = self->context()->executeUpdateSql(
            "update " + mapping->tableName() + " set is_readed = 1 where message_id <= ?", {cursor});
        if (!marked) spdlog::warn("messages: marking type {} read failed: {}", type, marked.error().description());
        self->postUnreadCount(type, self->unReadMsgCount(type));
    });
}

void QVRemindMessageService::requestUnReadRemindMessageArray(ListBlock completion, std::uint64_t type) {
    auto weak = weakSelf();
    queue_.run([weak, type, completion = std::move(completion)] {
        auto self = weak.lock();
        const base::Class* cls = QVMessgePersistenceObject::classForMsgType(type);
        if (!self || !cls) return;
        Messages list;
        if (auto found = self->findObjectsByClass(*cls, std::string(qvmsg::kUnreadList)))
            for (auto& object : *found) list.push_back(std::static_pointer_cast<QVMessgePersistenceObject>(object));
        if (completion) self->onMain([completion, list] { completion(list); });
    });
}

// ---- history -----------------------------------------------------------------

void QVRemindMessageService::loadHistoryRemindMessage(std::int64_t lastId, std::uint64_t type, ListBlock success,
                                                      FailedBlock failed) {
    const base::Class* cls = QVMessgePersistenceObject::classForMsgType(type);
    if (!cls) return;
    auto weak = weakSelf();
    queue_.run([weak, lastId, type, cls, success = std::move(success), failed = std::move(failed)] {
        auto self = weak.lock();
        if (!self) return;
        auto count = self->countOfObject(*cls, std::string(qvmsg::kOlder), {lastId});
        const std::int64_t older = count ? *count : 0;
        if (older > 0 && older != qvmsg::kHistoryServerAt) {
            auto found = older < qvmsg::kHistoryServerAt
                             ? self->findObjectsByClass(*cls, std::string(qvmsg::kOlder), {lastId})
                             : self->findObjectsByClass(*cls, std::string(qvmsg::kOlderPage), {lastId, qvmsg::kHistoryPage});
            Messages page;
            if (found)
                for (auto& object : *found) page.push_back(std::static_pointer_cast<QVMessgePersistenceObject>(object));
            if (success) self->onMain([success, page] { success(page); });
            return;
        }
        self->onMain([weak, lastId, type, cls, success, failed] {
            BaseRequest::sendGetRequestWithMethod(
                "v1/notify/msg/history",
                base::Dictionary::make({{"msgType", QVDecimalText(static_cast<std::int64_t>(type))}, {"lastId", QVDecimalText(lastId)}}),
                [weak, type, cls, success, failed](const base::ObjectPtr&, const base::ObjectPtr& data,
                                                   const std::optional<base::Error>& error) {
                    auto self = weak.lock();
                    if (!self || !self->isActive()) return;
                    if (error) {
                        if (failed) failed(*error);
                        return;
                    }
                    auto dictionary = base::as<base::Dictionary>(data);
                    auto items = dictionary ? dictionary->objectForKey("items") : nullptr;
                    self->queue_.run([weak, items, type, cls, success] {
                        auto self = weak.lock();
                        if (!self) return;
                        auto page = mapRemindMessages(*cls, items);
                        for (auto& message : page) message->isReaded = 1;
                        self->saveHistoryDynamicMessages(page, type, success);
                    });
                });
        });
    });
}

void QVRemindMessageService::saveHistoryDynamicMessages(const Messages& items, std::uint64_t type, ListBlock success) {
    auto weak = weakSelf();
    queue_.run([weak, items, type, success = std::move(success)] {
        auto self = weak.lock();
        const base::Class* cls = QVMessgePersistenceObject::classForMsgType(type);
        auto mapping = self && cls ? self->context()->property4TableClass(*cls) : nullptr;
        if (!mapping) return;
        bool announce = false;
        auto written = self->context()->executeInTransaction([&](db::Database& db) -> base::Result<void> {
            QVMessageTableWork work{db, mapping->tableName()};
            auto oldest = work.oldestId();
            if (!oldest) return oldest.error();
            std::int64_t first = *oldest;
            announce = first < 0 && !items.empty();
            if (first < 0) first = kQVMessageCursorAll;
            Messages stored;
            for (const auto& item : items) {
                if (item->messageId >= first || self->hasMessageDeleted(item->messageId, type)) continue;
                stored.push_back(item);
                first = item->messageId;
            }
            if (auto inserted = work.insert(*mapping, QVMessageTableWork::objects(stored)); !inserted) return inserted.error();
            return work.cap();
        });
        if (!written) spdlog::warn("messages: a page of type {} was not stored: {}", type, written.error().description());
        // The type's session comes from its first message.
        if (written && announce) self->announceNewMessages({items.front()}, type, 0);
        if (success) self->onMain([success, items] { success(items); });
    });
}

// ---- deletion -------------------------------------------------------------------

void QVRemindMessageService::deleteMessages(const std::vector<std::string>& ids, std::uint64_t type,
                                            SuccessBlock success, FailedBlock failed) {
    std::vector<std::string> valid;
    for (const auto& id : ids) {
        if (auto parsed = QVParseMessageId(id))
            valid.push_back(std::to_string(*parsed));
        else
            spdlog::warn("messages: dropped the id \"{}\" of a deletion: not a decimal id", id.substr(0, 40));
    }
    if (valid.empty() || !QVMessgePersistenceObject::classForMsgType(type)) {
        if (success) success();
        return;
    }
    std::string joined;
    for (const auto& id : valid) joined += (joined.empty() ? "" : ",") + id;
    auto weak = weakSelf();
    BaseRequest::sendPostRequestWithMethod(
        "v1/notify/msg/deleteBatch",
        base::Dictionary::make({{"msgType", QVDecimalText(static_cast<std::int64_t>(type))},
                                {kQVRequestPostBodyKey, base::Dictionary::make({{"ids", text(joined)}})}}),
        [weak, valid, type, success, failed](const base::ObjectPtr&, const base::ObjectPtr&,
                                             const std::optional<base::Error>& error) {
            auto self = weak.lock();
            if (!self || !self->isActive()) return;
            if (error) {
                if (failed) failed(*error);
                return;
            }
            self->deleteMessagesFromLocal(valid, type, success);
        });
}

void QVRemindMessageService::deleteMessagesFromLocal(const std::vector<std::string>& ids, std::uint64_t type,
                                                     SuccessBlock success) {
    std::vector<std::int64_t> parsed;
    for (const auto& id : ids) {
        if (auto value = QVParseMessageId(id))
            parsed.push_back(*value);
        else
            spdlog::warn("messages: dropped the id \"{}\" of a deletion: not a decimal id", id.substr(0, 40));
    }
    const base::Class* cls = QVMessgePersistenceObject::classForMsgType(type);
    if (!cls) return;
    auto weak = weakSelf();
    queue_.run([weak, parsed, type, cls, success = std::move(success)] {
        auto self = weak.lock();
        if (!self) return;
        auto& deleted = self->deletedMsgIdSet(type);
        deleted.insert(parsed.begin(), parsed.end());
        for (std::int64_t id : parsed) (void)self->deleteObjectsByByClass(*cls, std::string(kOne), {id});
        self->postUpdateMessageCenterSession(type, success);
    });
}

void QVRemindMessageService::postUpdateMessageCenterSession(std::uint64_t type, SuccessBlock success) {
    const base::Class* cls = QVMessgePersistenceObject::classForMsgType(type);
    if (!cls) return;
    auto newest = findLastRemindMessage(type);
    if (!newest) newest = std::dynamic_pointer_cast<QVMessgePersistenceObject>(cls->createInstance());
    if (!newest) return;
    const std::int64_t unread = unReadMsgCount(type);
    announceNewMessages({newest}, type, unread);
    if (success) onMain(success);
}

void QVRemindMessageService::deleteAllMessage(std::uint64_t type, SuccessBlock success, FailedBlock failed) {
    auto newest = findLastRemindMessage(type);
    if (!newest) {
        if (success) success();
        return;
    }
    const std::int64_t id = newest->messageId;
    auto weak = weakSelf();
    BaseRequest::sendPostRequestWithMethod(
        "v1/notify/msg/deleteHistory",
        base::Dictionary::make({{"msgType", QVDecimalText(static_cast<std::int64_t>(type))}, {"id", QVDecimalText(id)}}),
        [weak, id, type, success, failed](const base::ObjectPtr&, const base::ObjectPtr&,
                                          const std::optional<base::Error>& error) {
            auto self = weak.lock();
            if (!self || !self->isActive()) return;
            if (error) {
                if (failed) failed(*error);
                return;
            }
            self->deleteAllMessageFromLocal(id, type, success);
        });
}

void QVRemindMessageService::deleteAllMessageFromLocal(std::int64_t messageId, std::uint64_t type,
                                                       SuccessBlock success) {
    const base::Class* cls = QVMessgePersistenceObject::classForMsgType(type);
    if (!cls) return;
    auto weak = weakSelf();
    queue_.run([weak, messageId, type, cls, success = std::move(success)] {
        auto self = weak.lock();
        if (!self) return;
        self->setDeletedMessageCursor(messageId, type);
        (void)self->deleteObjectsByByClass(*cls, std::string(qvmsg::kUpTo), {messageId});
        if (success) self->onMain(success);
    });
}

// ---- push handlers ----------------------------------------------------------------

void QVRemindMessageService::mqttConnected(const base::Notification&) {
    for (std::uint64_t type : kConnectionTypes) loadNewRemindMessage(type);
}

void QVRemindMessageService::newMessagesNotify(const base::Notification& notification) {
    auto number = base::as<base::Number>(notification.object);
    if (!number || !number->isInteger() || number->longLongValue() < 1) return;
    loadNewRemindMessage(static_cast<std::uint64_t>(number->longLongValue()));
}

void QVRemindMessageService::deleteMessagesRecieved(const base::Notification& notification) {
    auto item = base::as<QVMQTTEventMessageCenterDeleteItem>(notification.object);
    if (!item || !QVMessgePersistenceObject::classForMsgType(item->type)) return;
    const std::uint64_t type = item->type;
    if (item->deletedMsgs && !item->deletedMsgs->empty()) {
        std::vector<std::string> ids;
        std::size_t dropped = 0;
        for (const auto& value : *item->deletedMsgs) {
            if (auto id = QVMessageIdFromObject(value))
                ids.push_back(std::to_string(*id));
            else
                ++dropped;
        }
        if (dropped) spdlog::warn("messages: a pushed deletion of type {} named {} ids that are not decimal ids", type, dropped);
        if (!ids.empty()) deleteMessagesFromLocal(ids, type, nullptr);
        return;
    }
    if (item->deleteToMsgId < 1) return;
    auto weak = weakSelf();
    deleteAllMessageFromLocal(item->deleteToMsgId, type, [weak, type] {
        auto self = weak.lock();
        if (!self) return;
        self->queue_.run([weak, type] {
            auto self = weak.lock();
            if (!self) return;
            if (self->findLastRemindMessage(type))
                self->postUnreadCount(type, self->unReadMsgCount(type));
            else
                self->postOnMain(kMessageCenterSessionDeletedNotification,
                                 base::Dictionary::make({{"msgType", base::Number::make(static_cast<unsigned long long>(type))}}));
        });
    });
}

void QVRemindMessageService::messageReadedRecieved(const base::Notification& notification) {
    auto item = base::as<QVMQTTEventMessageCenterReadedItem>(notification.object);
    if (!item || item->cursor < 1) return;
    setMessageReaded(item->cursor, item->type, false);
}

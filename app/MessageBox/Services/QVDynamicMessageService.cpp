#include "app/MessageBox/Services/QVDynamicMessageService.h"

#include <spdlog/spdlog.h>

#include "app/AppBox/Persistence/QVAppPersistence.h"
#include "app/AppBox/Persistence/QVPersistenceContext.h"
#include "app/AppBox/Persistence/QVPersistenceObjectProperty.h"
#include "app/MessageBox/Store/QVMessgePersistenceObject.h"
#include "app/NetWork/MQTT/QVMQTTManager.h"
#include "app/Tools/Category/DictionaryModelValue.h"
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





using Objects = std::vector<std::shared_ptr<QVDynamicMessagePersistenceObject>>;

QVAppPersistence::ServiceRegistration dynamicRegistration{
    QVAppPersistence::ServiceKind::DynamicMessage,
    {QVDynamicMessageService::sqliteFileName(),
     [](std::shared_ptr<QVPersistenceContext> context) -> std::shared_ptr<QVPersistenceService> {
         return QVDynamicMessageService::initWithContext(std::move(context));
     },
     true}};

} // namespace

extern const int qvKeepDynamicMessageService;
const int qvKeepDynamicMessageService = 1;

// The tab bar asks for the unread count by name.
QV_REGISTER_CLASS(QVDynamicMessageService, QV_METHOD(requestAndNotifyUnReadDynamicMessageFromLocal))

std::shared_ptr<QVDynamicMessageService> QVDynamicMessageService::initWithContext(
    std::shared_ptr<QVPersistenceContext> context) {
    auto service = std::make_shared<QVDynamicMessageService>(std::move(context));
    std::weak_ptr<QVDynamicMessageService> weak = service->weakSelf();
    auto& center = base::NotificationCenter::defaultCenter();
    for (std::string_view name : {QVMQTTConnectedNotification, MQTTEventNewDynamicMessageReceivedNotification}) {
        center.addObserver(service.get(), std::string(name), nullptr, [weak](const base::Notification&) {
            if (auto self = weak.lock(); self && self->isActive()) self->loadNewDynamicMessage();
        });
    }
    return service;
}

QVDynamicMessageService::QVDynamicMessageService(std::shared_ptr<QVPersistenceContext> context)
    : QVPersistenceService(std::move(context)), queue_("QVDynamicMessagePersistenceServiceQueue") {
    if (auto registered = this->context()->registerClass(QVDynamicMessagePersistenceObject::classObject()); !registered)
        spdlog::warn("dynamic messages: the table could not be made ready: {}", registered.error().description());
}

QVDynamicMessageService::~QVDynamicMessageService() { base::NotificationCenter::defaultCenter().removeObserver(this); }

void QVDynamicMessageService::close() {
    isActive_ = false;
    base::NotificationCenter::defaultCenter().removeObserver(this);
    for (auto* request : {&loadNewDynamicMessageRequest_, &loadHistoryDynamicMessageRequest_, &getCursorRequest_}) {
        if (*request) (*request)->cancel();
        request->reset();
    }
}

std::weak_ptr<QVDynamicMessageService> QVDynamicMessageService::weakSelf() {
    return std::static_pointer_cast<QVDynamicMessageService>(self());
}

void QVDynamicMessageService::onMain(std::function<void()> work) {
    auto weak = weakSelf();
    base::DispatchQueue::main().async([weak, work = std::move(work)] {
        if (auto self = weak.lock(); self && self->isActive()) work();
    });
}

std::string QVDynamicMessageService::tableName() const {
    auto mapping = context()->property4TableClass(QVDynamicMessagePersistenceObject::classObject());
    return mapping ? mapping->tableName() : std::string();
}

QVDynamicMessageService::Messages QVDynamicMessageService::find(const std::string& criteria,
                                                                const Arguments& arguments) {
    auto found = findObjectsByClass<QVDynamicMessagePersistenceObject>(criteria, arguments);
    return found ? *found : Messages{};
}

QVDynamicMessageService::Message QVDynamicMessageService::findOne(const std::string& criteria) {
    auto found = findFirstObjectByClass<QVDynamicMessagePersistenceObject>(criteria);
    return found ? *found : nullptr;
}

QVDynamicMessageService::Message QVDynamicMessageService::findLastDynamicMessage() {
    return findOne(std::string(qvmsg::kNewest));
}

QVDynamicMessageService::Message QVDynamicMessageService::findFirstDynamicMessage() {
    return findOne(std::string(qvmsg::kOldest));
}

void QVDynamicMessageService::checkAndDeleteDynamicMessages() {
    const std::string table = tableName();
    if (table.empty()) return;
    auto capped = context()->executeInTransaction([&](db::Database& db) { return QVMessageTableWork{db, table}.cap(); });
    if (!capped) spdlog::warn("dynamic messages: capping failed: {}", capped.error().description());
}

// ---- pulls -----------------------------------------------------------------

void QVDynamicMessageService::mqttConnected(const base::Notification&) { loadNewDynamicMessage(); }
void QVDynamicMessageService::newDynamicMessageRecieved(const base::Notification&) { loadNewDynamicMessage(); }

void QVDynamicMessageService::loadNewDynamicMessage() {
    if (loadNewDynamicMessageRequest_) loadNewDynamicMessageRequest_->cancel();
    auto weak = weakSelf();
    queue_.run([weak] {
        auto self = weak.lock();
        if (!self) return;
        auto newest = self->findLastDynamicMessage();
        const std::int64_t last = newest ? newest->messageId : -1;
        self->onMain([weak, last] {
            auto self = weak.lock();
            if (!self) return;
            if (last >= 0) {
                self->requestNewDynamicMessage(last);
                return;
            }
            if (self->getCursorRequest_) self->getCursorRequest_->cancel();
            self->getCursorRequest_ = BaseRequest::sendGetRequestWithMethod(
                "v1/fw/msg/cursor", nullptr,
                [weak](const base::ObjectPtr&, const base::ObjectPtr& data, const std::optional<base::Error>& error) {
                    auto self = weak.lock();
                    if (!self || !self->isActive()) return;
                    if (error) {
                        spdlog::info("dynamic messages: the cursor failed: {}", error->description());
                        return;
                    }
                    self->requestNewDynamicMessage(QVReplyCursor(data, "cursor"));
                });
        });
    });
}

void QVDynamicMessageService::requestNewDynamicMessage(std::int64_t cursor) {
    // A newer pull replaces the one still waiting.
    if (loadNewDynamicMessageRequest_) loadNewDynamicMessageRequest_->cancel();
    auto weak = weakSelf();
    loadNewDynamicMessageRequest_ = BaseRequest::sendGetRequestWithMethod(
        "v1/fw/msg/news", base::Dictionary::make({{"cursor", QVDecimalText(cursor)}}),
        [weak](const base::ObjectPtr&, const base::ObjectPtr& data, const std::optional<base::Error>& error) {
            auto self = weak.lock();
            if (!self || !self->isActive()) return;
            if (error) {
                spdlog::info("dynamic messages: the pull failed: {}", error->description());
                return;
            }
            auto dictionary = base::as<base::Dictionary>(data);
            auto items = dictionary ? dictionary->objectForKey("items") : nullptr;
            self->queue_.run([weak, items] {
                if (auto self = weak.lock()) self->saveNewDynamicMessages(mapDynamicMessages(items));
            });
        });
}

void QVDynamicMessageService::saveNewDynamicMessages(const Messages& items, std::function<void()> done) {
    auto weak = weakSelf();
    queue_.run([weak, items, done = std::move(done)] {
        auto self = weak.lock();
        if (!self) return;
        auto mapping = self->context()->property4TableClass(QVDynamicMessagePersistenceObject::classObject());
        if (!mapping) {
            if (done) done();
            return;
        }
        Messages stored;
        std::int64_t unread = 0;
        auto written = self->context()->executeInTransaction([&](db::Database& db) -> base::Result<void> {
            QVMessageTableWork work{db, mapping->tableName()};
            stored.clear();
            if (items.size() >= qvmsg::kWipeBatchSize) {
                if (auto wiped = work.wipe(); !wiped) return wiped.error();
            }
            auto last = work.newestId();
            if (!last) return last.error();
            std::int64_t newest = *last;
            for (auto item = items.rbegin(); item != items.rend(); ++item) {
                const std::int64_t id = (*item)->messageId;
                if (id <= newest || id <= self->deletedCursor_) continue;
                stored.push_back(*item);
                newest = id;
            }
            if (auto inserted = work.insert(*mapping, QVMessageTableWork::objects(stored)); !inserted)
                return inserted.error();
            if (auto capped = work.cap(); !capped) return capped.error();
            auto count = work.count("WHERE is_readed = 0");
            if (!count) return count.error();
            unread = *count;
            return {};
        });
        if (!written) {
            spdlog::warn("dynamic messages: a batch was not stored: {}", written.error().description());
            stored.clear();
        }
        self->requestAndNotifyUnReadDynamicMessageFromLocal();
        if (!stored.empty()) {
            auto list = base::MutableArray::make();
            for (const auto& message : stored) list->addObject(message);
            auto info = base::Dictionary::make(
                {{"messages", list}, {"unReadCount", base::Number::make(static_cast<long long>(unread))}});
            self->onMain([info] {
                base::NotificationCenter::defaultCenter().post(std::string(kDynamicNewMessagesRecieveNotification),
                                                               nullptr, info);
            });
        }
        if (done) done();
    });
}

void QVDynamicMessageService::requestAndNotifyUnReadDynamicMessageFromLocal() {
    auto weak = weakSelf();
    queue_.run([weak] {
        auto self = weak.lock();
        if (!self || !self->isActive()) return;
        auto count = self->countOfObject(QVDynamicMessagePersistenceObject::classObject(), std::string(qvmsg::kUnread));
        const std::int64_t unread = count ? *count : 0;
        self->onMain([unread] {
            base::NotificationCenter::defaultCenter().post(std::string(kDynamicMesssageUnReadCountNotification),
                                                           base::Number::make(static_cast<long long>(unread)));
        });
    });
}

void QVDynamicMessageService::unReadDynamicMessageArray(ListBlock completion) {
    auto weak = weakSelf();
    queue_.async([weak, completion = std::move(completion)] {
        auto self = weak.lock();
        if (!self) return;
        auto list = self->find(std::string(qvmsg::kUnreadList));
        if (completion) self->onMain([completion, list] { completion(list); });
    });
}

// ---- read marks --------------------------------------------------------------

void QVDynamicMessageService::setMessageReaded(std::int64_t messageId) {
    if (messageId < 0) return;
    BaseRequest::sendPostRequestWithMethod(
        "v1/fw/msg/up_read", base::Dictionary::make({{"latestId", QVDecimalText(messageId)}}),
        [](const base::ObjectPtr&, const base::ObjectPtr&, const std::optional<base::Error>&) {});
    auto weak = weakSelf();
    queue_.async([weak, messageId] {
        auto self = weak.lock();
        if (!self) return;
        const std::string table = self->tableName();
        if (!table.empty()) {
            auto marked =
                self->context()->executeUpdateSql("update " + table + " set is_readed = 1 where message_id <= ?", {messageId});
            if (!marked) spdlog::warn("dynamic messages: marking read failed: {}", marked.error().description());
        }
        self->requestAndNotifyUnReadDynamicMessageFromLocal();
    });
}

void QVDynamicMessageService::setAllMessageReaded() {
    if (auto newest = findLastDynamicMessage()) setMessageReaded(newest->messageId);
}

// ---- history -----------------------------------------------------------------

void QVDynamicMessageService::loadHistoryDynamicMessage(std::int64_t lastId, ListBlock success, FailedBlock failed) {
    auto oldest = findFirstDynamicMessage();
    if (oldest && oldest->messageId < lastId) {
        auto list = find(std::string(qvmsg::kOlder), {lastId});
        if (!list.empty()) {
            if (success) success(list);
            return;
        }
    }
    requestHistoryDynamicMsg(lastId, std::move(success), std::move(failed));
}

void QVDynamicMessageService::loadHistoryDynamicMessageFromCenter(std::int64_t lastId, ListBlock success,
                                                                  FailedBlock failed) {
    auto weak = weakSelf();
    queue_.async([weak, lastId, success = std::move(success), failed = std::move(failed)] {
        auto self = weak.lock();
        if (!self) return;
        auto count = self->countOfObject(QVDynamicMessagePersistenceObject::classObject(), std::string(qvmsg::kOlder), {lastId});
        const std::int64_t older = count ? *count : 0;
        if (older > 0 && older != qvmsg::kHistoryServerAt) {
            auto page = older < qvmsg::kHistoryServerAt ? self->find(std::string(qvmsg::kOlder), {lastId})
                                                 : self->find(std::string(qvmsg::kOlderPage), {lastId, qvmsg::kHistoryPage});
            if (success) self->onMain([success, page] { success(page); });
            return;
        }
        self->onMain([weak, lastId, success, failed] {
            if (auto self = weak.lock()) self->requestHistoryDynamicMsg(lastId, success, failed);
        });
    });
}

void QVDynamicMessageService::requestHistoryDynamicMsg(std::int64_t lastId, ListBlock success, FailedBlock failed) {
    if (loadHistoryDynamicMessageRequest_) loadHistoryDynamicMessageRequest_->cancel();
    auto weak = weakSelf();
    loadHistoryDynamicMessageRequest_ = BaseRequest::sendGetRequestWithMethod(
        "v1/fw/msg/history", base::Dictionary::make({{"lastId", QVDecimalText(lastId)}}),
        [weak, success, failed](const base::ObjectPtr&, const base::ObjectPtr& data,
                                const std::optional<base::Error>& error) {
            auto self = weak.lock();
            if (!self || !self->isActive()) return;
            if (error) {
                if (failed) failed(*error);
                return;
            }
            auto dictionary = base::as<base::Dictionary>(data);
            auto items = dictionary ? dictionary->objectForKey("items") : nullptr;
            // A missing "hasNext" counts as more to come.
            const bool hasNext = dictionary ? integerForKey(dictionary, "hasNext", 1) != 0 : true;
            self->queue_.run([weak, items, hasNext, success] {
                auto self = weak.lock();
                if (!self) return;
                auto page = mapDynamicMessages(items);
                if (!page.empty()) {
                    for (auto& message : page) message->isReaded = 1;
                    page.back()->hasMore = hasNext;
                    self->saveHistoryDynamicMessages(page, success);
                    return;
                }
                if (auto oldest = self->findFirstDynamicMessage()) {
                    oldest->hasMore = hasNext;
                    (void)self->saveOrUpdateObject(*oldest);
                }
                if (success) self->onMain([success] { success({}); });
            });
        });
}

void QVDynamicMessageService::saveHistoryDynamicMessages(const Messages& items, ListBlock success) {
    auto weak = weakSelf();
    queue_.run([weak, items, success = std::move(success)] {
        auto self = weak.lock();
        if (!self) return;
        auto mapping = self->context()->property4TableClass(QVDynamicMessagePersistenceObject::classObject());
        if (!mapping) return;
        auto written = self->context()->executeInTransaction([&](db::Database& db) -> base::Result<void> {
            QVMessageTableWork work{db, mapping->tableName()};
            auto oldest = work.oldestId();
            if (!oldest) return oldest.error();
            std::int64_t first = *oldest < 0 ? kQVMessageCursorAll : *oldest;
            Messages stored;
            for (const auto& item : items) {
                if (item->messageId >= first || item->messageId <= self->deletedCursor_) continue;
                stored.push_back(item);
                first = item->messageId;
            }
            if (auto inserted = work.insert(*mapping, QVMessageTableWork::objects(stored)); !inserted)
                return inserted.error();
            return work.cap();
        });
        if (!written) spdlog::warn("dynamic messages: a page was not stored: {}", written.error().description());
        if (success) self->onMain([success, items] { success(items); });
    });
}

// ---- deletion -------------------------------------------------------------------

void QVDynamicMessageService::deleteAllDynamicMessage(SuccessBlock success, FailedBlock failed) {
    auto newest = findLastDynamicMessage();
    if (!newest) {
        // Nothing to delete: done, as the remind twin answers.
        if (success) success();
        return;
    }
    const std::int64_t id = newest->messageId;
    auto weak = weakSelf();
    BaseRequest::sendPostRequestWithMethod(
        "v1/fw/msg/delete", base::Dictionary::make({{"id", QVDecimalText(id)}}),
        [weak, id, success, failed](const base::ObjectPtr&, const base::ObjectPtr&,
                                    const std::optional<base::Error>& error) {
            auto self = weak.lock();
            if (!self || !self->isActive()) return;
            if (error) {
                if (failed) failed(*error);
                return;
            }
            self->deleteAllMessageFromLocal(id, success);
        });
}

void QVDynamicMessageService::deleteAllMessageFromLocal(std::int64_t messageId, SuccessBlock success) {
    auto weak = weakSelf();
    queue_.run([weak, messageId, success = std::move(success)] {
        auto self = weak.lock();
        if (!self) return;
        self->deletedCursor_ = messageId;
        (void)self->deleteObjectsByByClass(QVDynamicMessagePersistenceObject::classObject(), std::string(qvmsg::kUpTo),
                                           {messageId});
        self->requestAndNotifyUnReadDynamicMessageFromLocal();
        if (success) self->onMain(success);
    });
}

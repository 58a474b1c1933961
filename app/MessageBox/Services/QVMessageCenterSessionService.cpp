#include "app/MessageBox/Services/QVMessageCenterSessionService.h"

#include <spdlog/spdlog.h>

#include <optional>
#include <utility>

#include "app/AppBox/Persistence/QVAppPersistence.h"
#include "app/AppBox/Persistence/QVPersistenceContext.h"
#include "app/MessageBox/Services/QVDynamicMessageService.h"
#include "app/MessageBox/Services/QVRemindMessageService.h"
#include "app/MessageBox/Store/QVDynamicMessage.h"
#include "app/MessageBox/Store/QVMessgePersistenceObject.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/CheckedMath.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/Json.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Number.h"
#include "platform/base/RunLoop.h"
#include "platform/base/String.h"

namespace {

constexpr std::uint64_t kDynamic = QVMessageSessionPersistenceObject::kDynamicSessionType;
constexpr std::string_view kAllSessions = "order by timestamp desc";
constexpr std::string_view kOneSession = "where session_type = ?";

QVAppPersistence::ServiceRegistration sessionRegistration{
    QVAppPersistence::ServiceKind::MessageCenterSession,
    {QVMessageCenterSessionService::sqliteFileName(),
     [](std::shared_ptr<QVPersistenceContext> context) -> std::shared_ptr<QVPersistenceService> {
         return QVMessageCenterSessionService::initWithContext(std::move(context));
     },
     true}};

// The dynamic session's preview and time from a stored dynamic message;
// nothing for content that is not a JSON object.
std::optional<std::pair<std::string, std::int64_t>> dynamicPreview(const QVDynamicMessagePersistenceObject& message) {
    auto parsed = base::Json::parse(message.contentText());
    auto record = parsed ? base::as<base::Dictionary>(*parsed) : nullptr;
    if (!record) return std::nullopt;
    auto model = QVDynamicMessage::initWithDic(record);
    return std::pair{model->body ? model->body->utf8() : std::string(), model->timestamp};
}

// A count from a notification: a whole number that is not negative, else 0.
std::int64_t countOf(const base::ObjectPtr& value) {
    auto number = base::as<base::Number>(value);
    if (!number || !number->isInteger()) return 0;
    return std::max<std::int64_t>(0, number->longLongValue());
}

} // namespace

extern const int qvKeepMessageCenterSessionService;
const int qvKeepMessageCenterSessionService = 1;

// The tab bar asks for the sessions by name.
QV_REGISTER_CLASS(QVMessageCenterSessionService, QV_METHOD(updateSessions))

std::shared_ptr<QVMessageCenterSessionService> QVMessageCenterSessionService::initWithContext(
    std::shared_ptr<QVPersistenceContext> context) {
    auto service = std::make_shared<QVMessageCenterSessionService>(std::move(context));
    std::weak_ptr<QVMessageCenterSessionService> weak = service->weakSelf();
    auto& center = base::NotificationCenter::defaultCenter();
    auto observe = [&](std::string_view name,
                       void (QVMessageCenterSessionService::*handler)(const base::Notification&)) {
        center.addObserver(service.get(), std::string(name), nullptr, [weak, handler](const base::Notification& n) {
            if (auto self = weak.lock(); self && self->isActive()) ((*self).*handler)(n);
        });
    };
    observe(kMessageCenterUnReadCountNotification, &QVMessageCenterSessionService::unReadCountRecieved);
    observe(kMessageCenterNewMessagesNotification, &QVMessageCenterSessionService::newMessagesRecieved);
    observe(kMessageCenterSessionDeletedNotification, &QVMessageCenterSessionService::sessionDeletedRecieved);
    observe(kDynamicMesssageUnReadCountNotification, &QVMessageCenterSessionService::dynamicUnReadCountRecieved);
    observe(kDynamicNewMessagesRecieveNotification, &QVMessageCenterSessionService::dynamicNewMessagesRecieved);
    return service;
}

QVMessageCenterSessionService::QVMessageCenterSessionService(std::shared_ptr<QVPersistenceContext> context)
    : QVPersistenceService(std::move(context)), queue_("QVMessageCenterSessionServiceQueue") {
    if (auto registered = this->context()->registerClass(QVMessageSessionPersistenceObject::classObject()); !registered)
        spdlog::warn("sessions: the table could not be made ready: {}", registered.error().description());
}

QVMessageCenterSessionService::~QVMessageCenterSessionService() {
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

void QVMessageCenterSessionService::close() {
    isActive_ = false;
    updateBlock_ = nullptr;
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

std::weak_ptr<QVMessageCenterSessionService> QVMessageCenterSessionService::weakSelf() {
    return std::static_pointer_cast<QVMessageCenterSessionService>(self());
}

void QVMessageCenterSessionService::setMessageServices(std::weak_ptr<QVRemindMessageService> remind,
                                                       std::weak_ptr<QVDynamicMessageService> dynamic) {
    servicesGiven_ = true;
    remind_ = std::move(remind);
    dynamic_ = std::move(dynamic);
}

std::shared_ptr<QVRemindMessageService> QVMessageCenterSessionService::remindService() {
    if (servicesGiven_) return remind_.lock();
    return QVAppPersistence::getInstance().serviceAs<QVRemindMessageService>(QVAppPersistence::ServiceKind::RemindMessage);
}

std::shared_ptr<QVDynamicMessageService> QVMessageCenterSessionService::dynamicService() {
    if (servicesGiven_) return dynamic_.lock();
    return QVAppPersistence::getInstance().serviceAs<QVDynamicMessageService>(
        QVAppPersistence::ServiceKind::DynamicMessage);
}

QVMessageCenterSessionService::Sessions QVMessageCenterSessionService::loadSessions() {
    auto found = findObjectsByClass<QVMessageSessionPersistenceObject>(std::string(kAllSessions));
    return found ? *found : Sessions{};
}

QVMessageCenterSessionService::Session QVMessageCenterSessionService::findMessageSession(std::uint64_t sessionType) {
    auto found = findFirstObjectByClass<QVMessageSessionPersistenceObject>(
        std::string(kOneSession), {static_cast<std::int64_t>(sessionType)});
    return found ? *found : nullptr;
}

void QVMessageCenterSessionService::deleteSessionFromLocal(std::uint64_t sessionType) {
    (void)deleteObjectsByByClass(QVMessageSessionPersistenceObject::classObject(), std::string(kOneSession),
                                 {static_cast<std::int64_t>(sessionType)});
}

// A type whose notices are stored but whose session is not (the process
// ended between storing a batch and writing its session, or the sessions'
// file was damaged and made afresh) gets its session back from its newest
// stored notice. A deleted session took its notices with it, so it does not
// come back.
void QVMessageCenterSessionService::restoreMissingSessions(const std::weak_ptr<QVDynamicMessageService>& dynamicStore) {
    for (std::uint64_t type : {1, 2, 3, 4, 5, 7}) {
        const base::Class* cls = QVMessgePersistenceObject::classForMsgType(type);
        if (!cls || findMessageSession(type)) continue;
        auto newest = findFirstObjectByClass(*cls, std::string(qvmsg::kNewest));
        auto message = newest ? std::dynamic_pointer_cast<QVMessgePersistenceObject>(*newest) : nullptr;
        if (!message) continue;
        auto unread = countOfObject(*cls, std::string(qvmsg::kUnread));
        auto session = std::make_shared<QVMessageSessionPersistenceObject>();
        session->setSessionType(type);
        session->contentDetail = base::String::make(message->messageDetailText());
        session->timestamp = message->timeStamp;
        session->unReadCount = unread ? *unread : 0;
        if (auto saved = saveOrUpdateObject(*session); !saved)
            spdlog::warn("sessions: the session of type {} was not restored: {}", type, saved.error().description());
    }
    auto dynamic = dynamicStore.lock();
    if (!dynamic || findMessageSession(kDynamic)) return;
    auto newest = dynamic->findLastDynamicMessage();
    auto preview = newest ? dynamicPreview(*newest) : std::nullopt;
    if (!preview) return;
    auto unread = dynamic->countOfObject(QVDynamicMessagePersistenceObject::classObject(), std::string(qvmsg::kUnread));
    auto session = std::make_shared<QVMessageSessionPersistenceObject>();
    session->setSessionType(kDynamic);
    session->contentDetail = base::String::make(preview->first);
    session->timestamp = preview->second;
    session->unReadCount = unread ? *unread : 0;
    if (auto saved = saveOrUpdateObject(*session); !saved)
        spdlog::warn("sessions: the dynamic session was not restored: {}", saved.error().description());
}

void QVMessageCenterSessionService::updateSessions() {
    auto weak = weakSelf();
    // The dynamic messages' service is looked up where the store root makes
    // its services, on the main thread; a list asked for elsewhere follows a
    // change this service made itself and restores no dynamic session.
    std::weak_ptr<QVDynamicMessageService> dynamic;
    if (base::RunLoop::isMainThread()) dynamic = dynamicService();
    queue_.run([weak, dynamic] {
        auto self = weak.lock();
        if (!self) return;
        self->restoreMissingSessions(dynamic);
        auto sessions = self->loadSessions();
        base::DispatchQueue::main().async([weak, sessions] {
            auto self = weak.lock();
            if (!self || !self->isActive()) return;
            std::int64_t remindCount = 0;
            std::int64_t lightCount = 0;
            for (const auto& session : sessions) {
                const std::int64_t unread = std::max<std::int64_t>(0, session->unReadCount);
                auto& sum = session->remindType == 1 ? remindCount : lightCount;
                sum = base::saturatingAdd(sum, unread);
            }
            base::NotificationCenter::defaultCenter().post(
                std::string(kMessageCenterTotalUnReadRemindNotification), nullptr,
                base::Dictionary::make({{"remindCount", base::Number::make(static_cast<long long>(remindCount))},
                                        {"hasLightRemind", base::Number::make(lightCount > 0 ? 1 : 0)}}));
            if (self->updateBlock_) {
                auto block = self->updateBlock_;
                block(sessions);
            }
        });
    });
}

void QVMessageCenterSessionService::storeSession(std::uint64_t sessionType, std::int64_t unread,
                                                 const std::string& detail, std::int64_t timestamp) {
    auto session = findMessageSession(sessionType);
    if (!session) session = std::make_shared<QVMessageSessionPersistenceObject>();
    session->contentDetail = base::String::make(detail);
    if (timestamp > 0) session->timestamp = timestamp;
    session->setSessionType(sessionType);
    session->unReadCount = unread;
    if (auto saved = saveOrUpdateObject(*session); !saved)
        spdlog::warn("sessions: the session of type {} was not stored: {}", sessionType, saved.error().description());
    updateSessions();
}

void QVMessageCenterSessionService::newMessagesRecieved(const base::Notification& notification) {
    const auto& info = notification.userInfo;
    if (!info) return;
    auto messages = info->objectForKeyAs<base::Array>("messages");
    auto newest = messages && !messages->empty()
                      ? base::as<QVMessgePersistenceObject>(messages->objectAtIndex(messages->count() - 1))
                      : nullptr;
    if (!newest) return;
    const auto type = static_cast<std::uint64_t>(std::max(0, intForKey(info, "msgType", 0)));
    const std::int64_t unread = std::max(0, intForKey(info, "unReadCount", 0));
    if (type == 0) return;
    const std::string detail = newest->messageDetailText();
    const std::int64_t time = newest->timeStamp;
    auto weak = weakSelf();
    queue_.async([weak, type, unread, detail, time] {
        if (auto self = weak.lock()) self->storeSession(type, unread, detail, time);
    });
}

void QVMessageCenterSessionService::unReadCountRecieved(const base::Notification& notification) {
    const auto& info = notification.userInfo;
    if (!info) return;
    const auto type = static_cast<std::uint64_t>(std::max(0, intForKey(info, "msgType", 0)));
    if (type == 0) return;
    dealUnReadCountRecieved(std::max(0, intForKey(info, "unReadCount", 0)), type);
}

void QVMessageCenterSessionService::dealUnReadCountRecieved(std::int64_t count, std::uint64_t sessionType) {
    auto weak = weakSelf();
    queue_.async([weak, count, sessionType] {
        auto self = weak.lock();
        if (!self) return;
        // A type without a session gets none from a count alone.
        auto session = self->findMessageSession(sessionType);
        if (!session) return;
        session->unReadCount = std::max<std::int64_t>(0, count);
        session->setSessionType(sessionType);
        (void)self->saveOrUpdateObject(*session);
        self->updateSessions();
    });
}

void QVMessageCenterSessionService::sessionDeletedRecieved(const base::Notification& notification) {
    const auto& info = notification.userInfo;
    if (!info) return;
    const auto type = static_cast<std::uint64_t>(std::max(0, intForKey(info, "msgType", 0)));
    auto weak = weakSelf();
    queue_.async([weak, type] {
        auto self = weak.lock();
        if (!self) return;
        self->deleteSessionFromLocal(type);
        self->updateSessions();
    });
}

void QVMessageCenterSessionService::dynamicUnReadCountRecieved(const base::Notification& notification) {
    dealUnReadCountRecieved(countOf(notification.object), kDynamic);
}

void QVMessageCenterSessionService::dynamicNewMessagesRecieved(const base::Notification& notification) {
    const auto& info = notification.userInfo;
    if (!info) return;
    auto messages = info->objectForKeyAs<base::Array>("messages");
    auto newest = messages && !messages->empty()
                      ? base::as<QVDynamicMessagePersistenceObject>(messages->objectAtIndex(messages->count() - 1))
                      : nullptr;
    // Content that is not a JSON object updates no session.
    auto preview = newest ? dynamicPreview(*newest) : std::nullopt;
    if (!preview) return;
    const std::string body = preview->first;
    const std::int64_t time = preview->second;
    const std::int64_t unread = std::max(0, intForKey(info, "unReadCount", 0));
    auto weak = weakSelf();
    queue_.async([weak, unread, body, time] {
        if (auto self = weak.lock()) self->storeSession(kDynamic, unread, body, time);
    });
}

void QVMessageCenterSessionService::setAllMessageReaded(std::uint64_t sessionType) {
    if (sessionType == kDynamic) {
        if (auto dynamic = dynamicService()) dynamic->setAllMessageReaded();
        return;
    }
    if (auto remind = remindService()) remind->setMessageReaded(kQVMessageCursorAll, sessionType, true);
}

void QVMessageCenterSessionService::deleteSession(std::uint64_t sessionType, SuccessBlock success,
                                                  FailedBlock failed) {
    auto weak = weakSelf();
    auto done = [weak, sessionType, success] {
        auto self = weak.lock();
        if (!self || !self->isActive()) return;
        self->queue_.async([weak, sessionType, success] {
            auto self = weak.lock();
            if (!self) return;
            self->deleteSessionFromLocal(sessionType);
            self->updateSessions();
            base::DispatchQueue::main().async([weak, success] {
                auto self = weak.lock();
                if (self && self->isActive() && success) success();
            });
        });
    };
    auto refused = [weak, failed](const base::Error& error) {
        auto self = weak.lock();
        if (self && self->isActive() && failed) failed(error);
    };
    if (sessionType == kDynamic) {
        if (auto dynamic = dynamicService()) dynamic->deleteAllDynamicMessage(done, refused);
        return;
    }
    if (auto remind = remindService()) remind->deleteAllMessage(sessionType, done, refused);
}

#pragma once
// The signed-in user's message-centre messages (types 1 to 5 and 7) in
// message.sqlit, kept in step with the server: pulls on every push
// connection and push event 14, each type capped at its newest 1000, read
// marks here and on the server's read cursor, pages of older messages and
// deletions. Its notifications tell the session service and the screens what
// changed. Stores, caps and read marks run on the service's serial queue;
// one pulled batch is one transaction. After close() nothing is posted and
// no completion runs. Made by QVAppPersistence when it opens a user's stores.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/AppBox/Persistence/QVPersistenceService.h"
#include "app/MessageBox/Services/QVMessageServiceSupport.h"
#include "platform/base/Error.h"

namespace base {
struct Notification;
}
class QVMessgePersistenceObject;

class QVRemindMessageService : public QVPersistenceService {
    QV_CLASS(QVRemindMessageService, QVPersistenceService)
public:
    using Message = std::shared_ptr<QVMessgePersistenceObject>;
    using Messages = std::vector<Message>;
    using ListBlock = std::function<void(const Messages&)>;
    using SuccessBlock = std::function<void()>;
    using FailedBlock = std::function<void(const base::Error&)>;

    static std::string sqliteFileName() { return "message.sqlit"; }
    static std::shared_ptr<QVRemindMessageService> initWithContext(std::shared_ptr<QVPersistenceContext> context);
    explicit QVRemindMessageService(std::shared_ptr<QVPersistenceContext> context);
    ~QVRemindMessageService() override;

    bool isActive() const { return isActive_; }
    void close() override;

    // Pulls.
    void loadNewRemindMessage(std::uint64_t type);
    void requestNewRemindMessage(std::int64_t cursor, std::uint64_t type);
    // Stores a pulled batch (newest first, as the server lists them) with the
    // server's read cursor; `done` runs on the service queue once it is in.
    void saveNewRemindMessage(const Messages& items, std::uint64_t type, std::int64_t synCursor,
                              std::function<void()> done = nullptr);

    // Read marks; kQVMessageCursorAll marks everything.
    void setMessageReaded(std::int64_t cursor, std::uint64_t type, bool syn);
    void requestUnReadRemindMessageArray(ListBlock completion, std::uint64_t type);

    Message findLastRemindMessage(std::uint64_t type);
    Message findLastReadedRemindMessage(std::uint64_t type);
    Message findFirstRemindMessage(std::uint64_t type);
    std::int64_t unReadMsgCount(std::uint64_t type);
    void checkAndDeleteRemindMessages(std::uint64_t type);

    // Ids and cursors deleted during this run (service queue only).
    std::set<std::int64_t>& deletedMsgIdSet(std::uint64_t type);
    bool hasMessageDeleted(std::int64_t messageId, std::uint64_t type);
    std::int64_t deletedMsgCusor(std::uint64_t type);
    void setDeletedMessageCursor(std::int64_t messageId, std::uint64_t type);

    // History and deletion.
    void loadHistoryRemindMessage(std::int64_t lastId, std::uint64_t type, ListBlock success, FailedBlock failed);
    void saveHistoryDynamicMessages(const Messages& items, std::uint64_t type, ListBlock success);
    // Ids as decimal texts; texts that are not strict decimal ids are dropped.
    void deleteMessages(const std::vector<std::string>& ids, std::uint64_t type, SuccessBlock success,
                        FailedBlock failed);
    void deleteMessagesFromLocal(const std::vector<std::string>& ids, std::uint64_t type, SuccessBlock success);
    void postUpdateMessageCenterSession(std::uint64_t type, SuccessBlock success);
    void deleteAllMessage(std::uint64_t type, SuccessBlock success, FailedBlock failed);
    void deleteAllMessageFromLocal(std::int64_t messageId, std::uint64_t type, SuccessBlock success);

    // Push handlers.
    void mqttConnected(const base::Notification& notification);
    void newMessagesNotify(const base::Notification& notification);
    void deleteMessagesRecieved(const base::Notification& notification);
    void messageReadedRecieved(const base::Notification& notification);

private:
    std::weak_ptr<QVRemindMessageService> weakSelf();
    void postOnMain(std::string_view name, std::shared_ptr<const base::Dictionary> userInfo);
    void onMain(std::function<void()> work);
    void announceNewMessages(const Messages& messages, std::uint64_t type, std::int64_t unread);
    void postUnreadCount(std::uint64_t type, std::int64_t unread);
    Message findOne(std::uint64_t type, const std::string& criteria);
    void sendCursorUpdate(std::uint64_t type, std::int64_t cursor);

    QVMessageServiceQueue queue_;
    std::atomic<bool> isActive_{true};
    std::map<std::uint64_t, std::set<std::int64_t>> deletedMessagesCache_;
    std::map<std::uint64_t, std::int64_t> deletedMessageCursorCache_;
    // Types whose first pull asks for everything the server holds (service
    // queue only): the file was made afresh after it was found damaged, so
    // the messages already read are gone from it too.
    std::set<std::uint64_t> refillTypes_;
};

#pragma once
// The signed-in user's fans-wall activity messages in dynamicMessage.sqlit,
// kept in step with the server: pulls on every push connection and push
// event 12, older pages for the list, read marks here and on the server, a
// delete-all, and a cap of the newest 1000. New messages and the unread count
// are announced by notification. Stores, caps and read marks run on the
// service's serial queue; one pulled batch is one transaction. After close()
// nothing is posted and no completion runs, also from work still queued.
// Made by QVAppPersistence when it opens a user's stores.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppBox/Persistence/QVPersistenceService.h"
#include "app/MessageBox/Services/QVMessageServiceSupport.h"
#include "app/NetWork/BaseRequest.h"
#include "platform/base/Error.h"

namespace base {
struct Notification;
}
class QVDynamicMessagePersistenceObject;

class QVDynamicMessageService : public QVPersistenceService {
    QV_CLASS(QVDynamicMessageService, QVPersistenceService)
public:
    using Message = std::shared_ptr<QVDynamicMessagePersistenceObject>;
    using Messages = std::vector<Message>;
    using ListBlock = std::function<void(const Messages&)>;
    using SuccessBlock = std::function<void()>;
    using FailedBlock = std::function<void(const base::Error&)>;

    static std::string sqliteFileName() { return "dynamicMessage.sqlit"; }
    static std::shared_ptr<QVDynamicMessageService> initWithContext(std::shared_ptr<QVPersistenceContext> context);
    explicit QVDynamicMessageService(std::shared_ptr<QVPersistenceContext> context);
    ~QVDynamicMessageService() override;

    bool isActive() const { return isActive_; }
    // Main thread: also cancels the requests under way.
    void close() override;

    void loadNewDynamicMessage();
    void requestNewDynamicMessage(std::int64_t cursor);
    // `done` runs on the service queue once the batch is in.
    void saveNewDynamicMessages(const Messages& items, std::function<void()> done = nullptr);
    void unReadDynamicMessageArray(ListBlock completion);

    void loadHistoryDynamicMessage(std::int64_t lastId, ListBlock success, FailedBlock failed);
    void loadHistoryDynamicMessageFromCenter(std::int64_t lastId, ListBlock success, FailedBlock failed);
    void requestHistoryDynamicMsg(std::int64_t lastId, ListBlock success, FailedBlock failed);
    void saveHistoryDynamicMessages(const Messages& items, ListBlock success);

    void setMessageReaded(std::int64_t messageId);
    void setAllMessageReaded();
    // With nothing stored, success runs at once and nothing is sent.
    void deleteAllDynamicMessage(SuccessBlock success, FailedBlock failed);
    void deleteAllMessageFromLocal(std::int64_t messageId, SuccessBlock success);
    void requestAndNotifyUnReadDynamicMessageFromLocal();

    Message findLastDynamicMessage();
    Message findFirstDynamicMessage();
    void checkAndDeleteDynamicMessages();

    void mqttConnected(const base::Notification& notification);
    void newDynamicMessageRecieved(const base::Notification& notification);

    // The requests under way (main thread), kept to be cancelled.
    const BaseRequest::Pointer& loadNewDynamicMessageRequest() const { return loadNewDynamicMessageRequest_; }
    const BaseRequest::Pointer& loadHistoryDynamicMessageRequest() const { return loadHistoryDynamicMessageRequest_; }
    const BaseRequest::Pointer& getCursorRequest() const { return getCursorRequest_; }

private:
    std::weak_ptr<QVDynamicMessageService> weakSelf();
    void onMain(std::function<void()> work);
    Messages find(const std::string& criteria, const Arguments& arguments = {});
    Message findOne(const std::string& criteria);
    std::string tableName() const;

    QVMessageServiceQueue queue_;
    std::atomic<bool> isActive_{true};
    std::int64_t deletedCursor_ = -1;  // service queue only
    BaseRequest::Pointer loadNewDynamicMessageRequest_;
    BaseRequest::Pointer loadHistoryDynamicMessageRequest_;
    BaseRequest::Pointer getCursorRequest_;
};

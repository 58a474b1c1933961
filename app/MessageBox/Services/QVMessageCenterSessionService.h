#pragma once
// The rows of the message tab: one session per message type (the remind
// types and the dynamic messages under 99999) with its unread count and the
// preview and time of its newest message, built from what the two message
// services announce. It sums the unread counts into the tab's badge
// ("MessageCenterTotalUnReadRemindNotification") and carries out the tab's
// mark-all-read and delete by handing them to the service of the row's type.
// Every session write runs on the service's queue; after close() nothing is
// posted and no block is called. Shares message.sqlit with the remind
// service. Made by QVAppPersistence when it opens a user's stores.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppBox/Persistence/QVPersistenceService.h"
#include "app/MessageBox/Services/QVMessageServiceSupport.h"
#include "platform/base/Error.h"

namespace base {
struct Notification;
}
class QVDynamicMessageService;
class QVMessageSessionPersistenceObject;
class QVRemindMessageService;

class QVMessageCenterSessionService : public QVPersistenceService {
    QV_CLASS(QVMessageCenterSessionService, QVPersistenceService)
public:
    using Session = std::shared_ptr<QVMessageSessionPersistenceObject>;
    using Sessions = std::vector<Session>;
    using UpdateBlock = std::function<void(const Sessions&)>;
    using SuccessBlock = std::function<void()>;
    using FailedBlock = std::function<void(const base::Error&)>;

    static std::string sqliteFileName() { return "message.sqlit"; }
    static std::shared_ptr<QVMessageCenterSessionService> initWithContext(
        std::shared_ptr<QVPersistenceContext> context);
    explicit QVMessageCenterSessionService(std::shared_ptr<QVPersistenceContext> context);
    ~QVMessageCenterSessionService() override;

    bool isActive() const { return isActive_; }
    void setIsActive(bool active) { isActive_ = active; }
    // Main thread.
    const UpdateBlock& updateBlock() const { return updateBlock_; }
    void setUpdateBlock(UpdateBlock block) { updateBlock_ = std::move(block); }
    void close() override;

    // Newest time first, read on the caller's thread.
    Sessions loadSessions();
    void updateSessions();
    void setAllMessageReaded(std::uint64_t sessionType);
    void deleteSession(std::uint64_t sessionType, SuccessBlock success, FailedBlock failed);
    Session findMessageSession(std::uint64_t sessionType);
    void deleteSessionFromLocal(std::uint64_t sessionType);
    void dealUnReadCountRecieved(std::int64_t count, std::uint64_t sessionType);

    // The services the row actions go to; by default those of the user's
    // store root.
    void setMessageServices(std::weak_ptr<QVRemindMessageService> remind, std::weak_ptr<QVDynamicMessageService> dynamic);

    void unReadCountRecieved(const base::Notification& notification);
    void newMessagesRecieved(const base::Notification& notification);
    void sessionDeletedRecieved(const base::Notification& notification);
    void dynamicUnReadCountRecieved(const base::Notification& notification);
    void dynamicNewMessagesRecieved(const base::Notification& notification);

private:
    std::weak_ptr<QVMessageCenterSessionService> weakSelf();
    std::shared_ptr<QVRemindMessageService> remindService();
    std::shared_ptr<QVDynamicMessageService> dynamicService();
    void storeSession(std::uint64_t sessionType, std::int64_t unread, const std::string& detail,
                      std::int64_t timestamp);
    // Service queue.
    void restoreMissingSessions(const std::weak_ptr<QVDynamicMessageService>& dynamic);

    QVMessageServiceQueue queue_;
    std::atomic<bool> isActive_{true};
    UpdateBlock updateBlock_;
    bool servicesGiven_ = false;
    std::weak_ptr<QVRemindMessageService> remind_;
    std::weak_ptr<QVDynamicMessageService> dynamic_;
};

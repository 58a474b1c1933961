#pragma once
// The signed-in user's publish queue for fans-group photo posts. It stores
// each post in publishQueue.sqlit, keeps its pictures as files until each is
// uploaded, and walks the post through its steps (text, one upload per
// picture, finish) on its upload queue. Stored posts resume on every MQTT
// connection; a step whose transfer failed is tried again after 2, 4, 8, 16
// and then every 30 seconds. The server refusing a step fails the post (its
// row and files stay for a retry).
//
// Main thread, except the encoding of new pictures, which runs on a queue of
// the service's own and comes back to the main thread. One object per post:
// a resend hands out the object the screens already hold. Completion blocks
// hold the service weakly; after close() nothing runs and nothing is posted.
// Made by QVAppPersistence when it opens a user's stores.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppBox/Persistence/QVPersistenceService.h"

namespace base {
class DispatchQueue;
struct Notification;
} // namespace base
namespace gfx {
class Image;
}
class QVFGFeedNormalItem;
class QVPublishItem;
class QVPublishOperation;
class QVPublishOperationQueue;

inline constexpr std::string_view kFansGroupStartSendNotification = "FansGroupStartSendNotification";
inline constexpr std::string_view kFansGroupSendSuccessNotification = "FansGroupSendSuccessNotification";
inline constexpr std::string_view kFansGroupSendFailNotification = "FansGroupSendFailNotification";

class QVPublishService : public QVPersistenceService {
    QV_CLASS(QVPublishService, QVPersistenceService)
public:
    static std::string sqliteFileName() { return "publishQueue.sqlit"; }
    // Registers the post's table, sweeps picture files that no row names and
    // starts observing the MQTT connection.
    static std::shared_ptr<QVPublishService> initWithContext(std::shared_ptr<QVPersistenceContext> context);
    explicit QVPublishService(std::shared_ptr<QVPersistenceContext> context);
    ~QVPublishService() override;

    const std::shared_ptr<QVPublishOperationQueue>& publishQueue() const { return publishQueue_; }
    bool isActive() const { return isActive_; }

    // A new post, returned at once; its pictures are encoded and written off
    // the main thread, then its first row is saved and its text step queued.
    // Null for no pictures.
    std::shared_ptr<QVPublishItem> sendPublishItem(const std::string& text,
                                                   const std::vector<std::shared_ptr<gfx::Image>>& images);
    // Starts or resumes a post at its next step.
    void sendPublishItem(const std::shared_ptr<QVPublishItem>& item);
    void sendPublishItems(const std::vector<std::shared_ptr<QVPublishItem>>& items);
    // Every stored post, oldest first (the objects already handed out where there are any).
    std::vector<std::shared_ptr<QVPublishItem>> getSendingPublishItems();

    std::shared_ptr<QVPublishOperation> sendText(const std::shared_ptr<QVPublishItem>& item);
    std::shared_ptr<QVPublishOperation> sendImage(const std::shared_ptr<QVPublishItem>& item);
    std::shared_ptr<QVPublishOperation> sendSuccess(const std::shared_ptr<QVPublishItem>& item);

    // Cancel: the operation, the files and the row go; a post the server
    // already knows is deleted there too.
    void cancelPublishItem(const std::shared_ptr<QVPublishItem>& item);
    // Retry a failed post from where it stopped, with a fresh time.
    void sendFailPublishItem(const std::shared_ptr<QVPublishItem>& item);

    std::vector<std::shared_ptr<QVFGFeedNormalItem>> getQVFGFeedNormalList();
    void refreshFeedNormalBid(const std::shared_ptr<QVFGFeedNormalItem>& feed);
    void deleteByQVFGFeedNormal(const std::shared_ptr<QVFGFeedNormalItem>& feed);
    std::shared_ptr<QVFGFeedNormalItem> sendFailQVFGFeedNormal(const std::shared_ptr<QVFGFeedNormalItem>& feed);

    // The failure notice: the server's message for 2 s above the bottom.
    void showError(const std::string& message);
    void mqttConnected(const base::Notification& notification);
    void close() override;

private:
    std::shared_ptr<QVPublishItem> itemForPublishId(const std::string& publishId);
    std::shared_ptr<QVPublishItem> adopt(const std::shared_ptr<QVPublishItem>& stored);
    void nextStep(const std::shared_ptr<QVPublishItem>& item);
    std::shared_ptr<QVPublishOperation> queueStep(const std::shared_ptr<QVPublishItem>& item, const std::string& path,
                                                  const std::shared_ptr<const base::Dictionary>& parameters,
                                                  std::uint32_t requestType, std::int64_t publishType);
    void stepAnswered(const std::shared_ptr<QVPublishItem>& item, std::int64_t publishType,
                      const base::ObjectPtr& value, bool success);
    void failPost(const std::shared_ptr<QVPublishItem>& item, const std::string& message);
    void retryLater(const std::shared_ptr<QVPublishItem>& item);
    void save(const std::shared_ptr<QVPublishItem>& item);
    void removeFilesAndRow(const std::shared_ptr<QVPublishItem>& item);
    void sweepOrphanFiles();
    static void deleteOnServer(const std::string& groupId);

    std::shared_ptr<QVPublishOperationQueue> publishQueue_;
    std::shared_ptr<base::DispatchQueue> encodeQueue_;
    bool isActive_ = false;
    std::string userID_;
    // One object per publish id, for as long as the post is stored or being made.
    std::map<std::string, std::shared_ptr<QVPublishItem>> items_;
    // Transfer failures in a row, per post; and the generation of its pending retry.
    std::map<std::string, int> failures_;
    std::map<std::string, std::uint64_t> retryGeneration_;
};

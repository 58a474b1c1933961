#pragma once
// One server step of a post being published, as one HTTP request, and the
// serial queue that runs them one at a time. Main thread: operations are
// built, started and answered there; only the transfer runs on the network
// thread. A step's parameters are split between the query string (signed)
// and the body (the post's "content" or the picture's "sourceImg").
//
// The reply reaches the complete block once: SUCCESS -> (post, data, true),
// FAILED -> (post, message, false), another code -> (post, null, false).
// A transfer that brings no envelope (no reply, a time-out, a body that is
// not JSON with a "response") calls the transfer-failure block instead. A
// cancelled operation calls nothing. The request layer's own handling of
// replies (signing out on INVALID_TOKEN, the update record) is not applied.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Object.h"
#include "platform/net/HttpRequest.h"

namespace base {
class Dictionary;
class MutableDictionary;
} // namespace base
namespace net {
class HttpTask;
struct HttpResponse;
} // namespace net
class QVPublishItem;

class QVPublishOperation : public std::enable_shared_from_this<QVPublishOperation> {
public:
    enum PublishType : std::int64_t { Text = 0, Image = 1, Finish = 2 };
    using CompleteBlock =
        std::function<void(const std::shared_ptr<QVPublishItem>& item, const base::ObjectPtr& value, bool success)>;
    using TransferFailedBlock = std::function<void(const std::shared_ptr<QVPublishItem>& item)>;

    // `address` relative to the API base URL; `requestType` bit 0 set is GET.
    static std::shared_ptr<QVPublishOperation> initWithAddress(const std::string& address,
                                                               const std::shared_ptr<const base::Dictionary>& parameters,
                                                               std::uint32_t requestType,
                                                               std::shared_ptr<QVPublishItem> publishItem,
                                                               std::int64_t publishType, CompleteBlock completeBlock);
    ~QVPublishOperation();
    QVPublishOperation(const QVPublishOperation&) = delete;
    QVPublishOperation& operator=(const QVPublishOperation&) = delete;

    const std::shared_ptr<base::MutableDictionary>& paramDic() const { return paramDic_; }
    const std::shared_ptr<base::MutableDictionary>& mutableParam() const { return mutableParam_; }
    const std::string& requestUrl() const { return requestUrl_; }
    const std::shared_ptr<QVPublishItem>& publishItem() const { return publishItem_; }
    std::int64_t publishType() const { return publishType_; }
    void setTransferFailedBlock(TransferFailedBlock block) { transferFailedBlock_ = std::move(block); }
    // The request as it goes out (address, method, headers, body).
    const net::HttpRequest& request() const { return request_; }

    // Starts the transfer; `onReply` runs on the main thread with the reply
    // (never after cancel) and hands it over. A second call does nothing.
    void start(std::function<void(const net::HttpResponse&)> onReply);
    void cancel();
    bool isCancelled() const { return cancelled_; }
    bool isExecuting() const { return started_ && !cancelled_ && !ended_; }

    // What a reply gives the blocks (public for the queue's tests).
    void handleResponse(const net::HttpResponse& response);

private:
    QVPublishOperation() = default;

    std::shared_ptr<base::MutableDictionary> paramDic_;
    std::shared_ptr<base::MutableDictionary> mutableParam_;
    std::string requestUrl_;
    std::shared_ptr<QVPublishItem> publishItem_;
    std::int64_t publishType_ = Text;
    CompleteBlock completeBlock_;
    TransferFailedBlock transferFailedBlock_;
    net::HttpRequest request_;
    std::shared_ptr<net::HttpTask> task_;
    bool started_ = false;
    bool cancelled_ = false;
    bool ended_ = false;
};

// The upload queue "publishUploadQueue": operations run in the order added,
// at most maxConcurrentOperationCount at a time (one unless changed), none
// while pausing. It keeps at most one operation per post.
class QVPublishOperationQueue {
public:
    QVPublishOperationQueue();
    ~QVPublishOperationQueue();
    QVPublishOperationQueue(const QVPublishOperationQueue&) = delete;
    QVPublishOperationQueue& operator=(const QVPublishOperationQueue&) = delete;

    const std::string& name() const { return name_; }
    // Cancels the post's operation first when the queue holds one.
    void addOpeartion(const std::shared_ptr<QVPublishOperation>& operation);
    void cancelOperation(const std::shared_ptr<QVPublishItem>& item);
    bool operationExistsAtQueue(const std::shared_ptr<QVPublishItem>& item) const;
    // The post's operation, waiting or running; a reply being handed over no longer counts.
    std::shared_ptr<QVPublishOperation> getOperationAtQueue(const std::shared_ptr<QVPublishItem>& item) const;
    void cancelAllOperation();
    std::size_t operationCount() const { return waiting_.size() + running_.size(); }

    int maxConcurrentOperationCount() const { return maxConcurrent_; }
    void setMaxConcurrentOperationCount(int count);
    bool isPausing() const { return pausing_; }
    void setIsPausing(bool pausing);

private:
    void pump();

    std::string name_ = "publishUploadQueue";
    int maxConcurrent_ = 1;
    bool pausing_ = false;
    std::deque<std::shared_ptr<QVPublishOperation>> waiting_;
    std::deque<std::shared_ptr<QVPublishOperation>> running_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Object.h"

namespace base {
class Dictionary;
class DispatchQueue;
} // namespace base

// The base of the message processors: each owns a serial queue, knows the
// event types it handles and turns those events into notifications on the
// main thread. The message core calls didRecieveMessage on the processor's
// own queue for every event; a processor acts only on its contained types.
class SocketIORecieveProcess : public base::Object {
    QV_CLASS(SocketIORecieveProcess, base::Object)
public:
    // No queue: a new serial queue labelled with the processor's class name.
    explicit SocketIORecieveProcess(std::shared_ptr<base::DispatchQueue> queue = nullptr);
    ~SocketIORecieveProcess() override;

    // Runs on processQueue(); each subclass answers for its own types.
    virtual void didRecieveMessage(const std::shared_ptr<base::Dictionary>& message, const std::string& typeName);

    const std::shared_ptr<base::DispatchQueue>& processQueue();
    const void* processQueueTag() const { return this; }
    std::string processName() const { return className(); }
    bool isInProcessQueue() const;

    // A string is appended unless contained; a list of strings is appended
    // whole, repeats and all; anything else is ignored.
    void addContainTypeForProcess(const base::ObjectPtr& types);
    void addContainTypeForProcess(std::string_view type);
    bool isIncludeType(std::string_view type) const;
    std::vector<std::string> containTypes() const;

    // "SocketIONewMessageNotification" with {"data": message, "type": typeName}.
    static void postNewMessageNotification(const std::shared_ptr<base::Dictionary>& message, std::string_view typeName);
    // Any of the three type-carrying notifications.
    static void postTypedNotification(std::string_view name, const std::shared_ptr<base::Dictionary>& message,
                                      std::string_view typeName);

private:
    std::shared_ptr<base::DispatchQueue> processQueue_;
    mutable std::mutex typesMutex_;  // types grow from the sender's thread while the queue reads them
    std::vector<std::string> containTypes_;
};

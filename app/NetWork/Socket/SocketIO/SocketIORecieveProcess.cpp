#include "app/NetWork/Socket/SocketIO/SocketIORecieveProcess.h"

#include <algorithm>

#include "app/NetWork/Socket/SocketIO/SocketIONotifications.h"
#include "app/NetWork/Socket/SocketIO/SocketIOMainThreadPoster.h"
#include "platform/base/Array.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/InternedString.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(SocketIORecieveProcess)

SocketIORecieveProcess::SocketIORecieveProcess(std::shared_ptr<base::DispatchQueue> queue)
    : processQueue_(std::move(queue)) {}

SocketIORecieveProcess::~SocketIORecieveProcess() = default;

void SocketIORecieveProcess::didRecieveMessage(const std::shared_ptr<base::Dictionary>&, const std::string&) {}

const std::shared_ptr<base::DispatchQueue>& SocketIORecieveProcess::processQueue() {
    // Made on first use: the class name is only known once construction is over.
    if (!processQueue_) processQueue_ = base::DispatchQueue::createSerial(processName());
    processQueue_->setSpecific(processQueueTag(), processQueueTag());
    return processQueue_;
}

bool SocketIORecieveProcess::isInProcessQueue() const {
    return base::DispatchQueue::getSpecific(processQueueTag()) == processQueueTag();
}

void SocketIORecieveProcess::addContainTypeForProcess(const base::ObjectPtr& types) {
    if (auto text = std::dynamic_pointer_cast<base::String>(types)) return addContainTypeForProcess(text->view());
    auto list = std::dynamic_pointer_cast<base::Array>(types);
    if (!list) return;
    std::lock_guard lock(typesMutex_);
    for (std::size_t i = 0; i < list->count(); ++i)
        if (auto text = std::dynamic_pointer_cast<base::String>(list->objectAtIndex(i))) containTypes_.push_back(text->utf8());
}

void SocketIORecieveProcess::addContainTypeForProcess(std::string_view type) {
    std::lock_guard lock(typesMutex_);
    if (std::find(containTypes_.begin(), containTypes_.end(), type) == containTypes_.end())
        containTypes_.emplace_back(type);
}

bool SocketIORecieveProcess::isIncludeType(std::string_view type) const {
    std::lock_guard lock(typesMutex_);
    return std::find(containTypes_.begin(), containTypes_.end(), type) != containTypes_.end();
}

std::vector<std::string> SocketIORecieveProcess::containTypes() const {
    std::lock_guard lock(typesMutex_);
    return containTypes_;
}

void SocketIORecieveProcess::postNewMessageNotification(const std::shared_ptr<base::Dictionary>& message,
                                                        std::string_view typeName) {
    postTypedNotification(kSocketIONewMessageNotification, message, typeName);
}

void SocketIORecieveProcess::postTypedNotification(std::string_view name, const std::shared_ptr<base::Dictionary>& message,
                                                   std::string_view typeName) {
    // A burst is mostly one type: its notifications share one type string,
    // and all share their two keys, interned where they fit: their pointers
    // count nothing, so the main thread freeing the notifications does not
    // fight this one over their counters.
    thread_local std::shared_ptr<base::String> lastType;
    static const std::shared_ptr<base::String> dataKey = base::internedString("data");
    static const std::shared_ptr<base::String> typeKey = base::internedString("type");
    if (!lastType || lastType->view() != typeName) lastType = base::internedOrNewString(typeName);
    auto userInfo = base::Dictionary::make(std::vector<base::Dictionary::Entry>{{dataKey, message}, {typeKey, lastType}});
    SocketIOMainThreadPoster::post(std::string(name), nullptr, userInfo);
}

#include "app/FansGroup/Publish/QVPublishOperation.h"

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

#include "app/FansGroup/Publish/QVPublishItem.h"
#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/BaseRequestEnvironment.h"
#include "platform/base/Data.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/base/Uuid.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpResponse.h"

namespace {

constexpr auto kTimeout = std::chrono::seconds(40);

std::string hookText(const std::function<std::string()>& hook) { return hook ? hook() : std::string(); }

// Text parameters as name and value, in the dictionary's order.
std::vector<std::pair<std::string, std::string>> textPairs(const base::Dictionary& parameters) {
    std::vector<std::pair<std::string, std::string>> pairs;
    parameters.enumerateKeysAndObjects([&](const base::ObjectPtr& key, const base::ObjectPtr& value, bool&) {
        auto name = base::as<base::String>(key);
        if (!name) return;
        if (auto text = base::as<base::String>(value)) {
            pairs.emplace_back(name->utf8(), text->utf8());
        } else if (auto number = base::as<base::Number>(value)) {
            pairs.emplace_back(name->utf8(), number->stringValue());
        }
    });
    return pairs;
}

void setBody(net::HttpRequest& request, const base::Dictionary& parameters) {
    std::vector<net::FormField> fields;
    bool hasFile = false;
    parameters.enumerateKeysAndObjects([&](const base::ObjectPtr& key, const base::ObjectPtr& value, bool&) {
        auto name = base::as<base::String>(key);
        if (!name) return;
        if (auto data = base::as<base::Data>(value)) {
            hasFile = true;
            std::string bytes(reinterpret_cast<const char*>(data->bytes()), data->length());
            fields.push_back(net::FormField::file(name->utf8(), std::move(bytes), name->utf8() + ".jpg", "image/jpeg"));
        } else if (auto text = base::as<base::String>(value)) {
            fields.push_back(net::FormField::text(name->utf8(), text->utf8()));
        } else if (auto number = base::as<base::Number>(value)) {
            fields.push_back(net::FormField::text(name->utf8(), number->stringValue()));
        }
    });
    if (hasFile)
        request.setMultipartBody(fields, "QVPublish-" + base::makeUuidString());
    else
        request.setFormBody(fields);
}

} // namespace

std::shared_ptr<QVPublishOperation> QVPublishOperation::initWithAddress(
    const std::string& address, const std::shared_ptr<const base::Dictionary>& parameters, std::uint32_t requestType,
    std::shared_ptr<QVPublishItem> publishItem, std::int64_t publishType, CompleteBlock completeBlock) {
    std::shared_ptr<QVPublishOperation> operation(new QVPublishOperation());
    auto& self = *operation;
    const auto& environment = baseRequestEnvironment();
    self.requestUrl_ = hookText(environment.apiUrl) + address;
    self.paramDic_ = base::MutableDictionary::make();
    self.mutableParam_ = parameters ? parameters->mutableCopy() : base::MutableDictionary::make();
    self.mutableParam_->setObjectForKey(base::String::make(hookText(environment.buildVersion)), "v");
    self.mutableParam_->setObjectForKey(base::String::make(hookText(environment.channelID)), "cl");

    // The text's "content" and the picture's "sourceImg" travel in the body;
    // everything else in the (signed) query string.
    std::string_view bodyKey;
    if (publishType == Text) bodyKey = "content";
    if (publishType == Image) bodyKey = "sourceImg";
    if (!bodyKey.empty() && self.mutableParam_->objectForKey(bodyKey)) {
        auto bodyValue = self.mutableParam_->objectForKey(bodyKey);
        self.mutableParam_->removeObjectForKey(bodyKey);
        self.requestUrl_ = net::appendQuery(self.requestUrl_, net::formEncode(textPairs(*self.mutableParam_)));
        self.paramDic_ = self.mutableParam_;
        self.mutableParam_ = base::MutableDictionary::make();
        self.mutableParam_->setObjectForKey(bodyValue, bodyKey);
    } else {
        self.requestUrl_ = net::appendQuery(self.requestUrl_, net::formEncode(textPairs(*self.mutableParam_)));
    }

    self.publishItem_ = std::move(publishItem);
    self.publishType_ = publishType;
    self.completeBlock_ = std::move(completeBlock);

    auto& request = self.request_;
    request.url = self.requestUrl_;
    request.method = (requestType & kQVRequestTypeGet) ? net::HttpMethod::Get : net::HttpMethod::Post;
    if (!self.paramDic_->empty() && request.method == net::HttpMethod::Post) setBody(request, *self.mutableParam_);
    request.setHeader("Cache-Control", "no-cache");
    request.setHeader("User-Agent", BaseRequest::userAgent());
    // The signature covers the query string's values only.
    const base::Dictionary* signedOver = self.paramDic_->empty() ? self.mutableParam_.get() : self.paramDic_.get();
    if (auto authorization = BaseRequest::getAuthrization(signedOver)) request.setHeader("Authorization", *authorization);
    request.setHeader("info", BaseRequest::getClientInfo());
    request.timeout = std::chrono::duration_cast<std::chrono::milliseconds>(kTimeout);
    return operation;
}

QVPublishOperation::~QVPublishOperation() {
    if (task_) task_->cancel();
}

void QVPublishOperation::start(std::function<void(const net::HttpResponse&)> onReply) {
    if (started_ || cancelled_) return;
    started_ = true;
    std::weak_ptr<QVPublishOperation> weak = shared_from_this();
    task_ = net::HttpClient::shared().start(request_, [weak, onReply = std::move(onReply)](net::HttpResponse response) {
        auto self = weak.lock();
        if (!self || self->cancelled_) return;
        self->ended_ = true;
        if (onReply) onReply(response);
    });
}

void QVPublishOperation::cancel() {
    if (cancelled_) return;
    cancelled_ = true;
    if (task_ && !ended_) task_->cancel();
}

void QVPublishOperation::handleResponse(const net::HttpResponse& response) {
    auto item = publishItem_;
    auto transferFailed = [&] {
        if (transferFailedBlock_) transferFailedBlock_(item);
    };
    if (response.failed() || response.mediaType() != "application/json") {
        transferFailed();
        return;
    }
    auto parsed = base::Json::parse(response.body);
    auto object = parsed ? base::as<base::Dictionary>(parsed.value()) : nullptr;
    auto envelope = object ? object->objectForKeyAs<base::Dictionary>("response") : nullptr;
    if (!envelope) {
        transferFailed();
        return;
    }
    if (!completeBlock_) return;
    auto code = envelope->objectForKeyAs<base::String>("code");
    if (code && code->utf8() == "SUCCESS") {
        completeBlock_(item, envelope->objectForKey("data"), true);
    } else if (code && code->utf8() == "FAILED") {
        completeBlock_(item, envelope->objectForKey("message"), false);
    } else {
        completeBlock_(item, nullptr, false);
    }
}

// --- The queue ----------------------------------------------------------------

QVPublishOperationQueue::QVPublishOperationQueue() = default;

QVPublishOperationQueue::~QVPublishOperationQueue() {
    *alive_ = false;
    cancelAllOperation();
}

std::shared_ptr<QVPublishOperation> QVPublishOperationQueue::getOperationAtQueue(
    const std::shared_ptr<QVPublishItem>& item) const {
    if (!item) return nullptr;
    const auto id = item->publishIdText();
    auto same = [&](const std::shared_ptr<QVPublishOperation>& operation) {
        return operation->publishItem() && operation->publishItem()->publishIdText() == id;
    };
    for (const auto& operation : running_)
        if (same(operation)) return operation;
    for (const auto& operation : waiting_)
        if (same(operation)) return operation;
    return nullptr;
}

bool QVPublishOperationQueue::operationExistsAtQueue(const std::shared_ptr<QVPublishItem>& item) const {
    return getOperationAtQueue(item) != nullptr;
}

void QVPublishOperationQueue::addOpeartion(const std::shared_ptr<QVPublishOperation>& operation) {
    if (!operation) return;
    cancelOperation(operation->publishItem());
    waiting_.push_back(operation);
    pump();
}

void QVPublishOperationQueue::cancelOperation(const std::shared_ptr<QVPublishItem>& item) {
    auto operation = getOperationAtQueue(item);
    if (!operation) return;
    operation->cancel();
    std::erase(waiting_, operation);
    std::erase(running_, operation);
    pump();
}

void QVPublishOperationQueue::cancelAllOperation() {
    auto all = std::move(running_);
    all.insert(all.end(), waiting_.begin(), waiting_.end());
    running_.clear();
    waiting_.clear();
    for (const auto& operation : all) operation->cancel();
}

void QVPublishOperationQueue::setMaxConcurrentOperationCount(int count) {
    maxConcurrent_ = count;
    pump();
}

void QVPublishOperationQueue::setIsPausing(bool pausing) {
    pausing_ = pausing;
    pump();
}

void QVPublishOperationQueue::pump() {
    while (!pausing_ && !waiting_.empty() &&
           (maxConcurrent_ < 0 || running_.size() < static_cast<std::size_t>(std::max(maxConcurrent_, 1)))) {
        auto operation = waiting_.front();
        waiting_.pop_front();
        running_.push_back(operation);
        std::weak_ptr<bool> alive = alive_;
        auto* queue = this;
        std::weak_ptr<QVPublishOperation> weak = operation;
        operation->start([alive, queue, weak](const net::HttpResponse& response) {
            auto held = weak.lock();
            if (!held || !alive.lock()) return;
            // Off the queue before its reply is handed over: the next step the
            // reply adds goes out after this one has ended.
            std::erase(queue->running_, held);
            held->handleResponse(response);
            if (alive.lock()) queue->pump();
        });
    }
}

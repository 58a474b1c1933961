#include "app/Room/GiftEffect/QVFrameEffectManager.h"

#include <atomic>
#include <system_error>

#include <spdlog/spdlog.h>

#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/Reachability.h"
#include "app/Room/GiftEffect/QVFrameEffect.h"
#include "app/Room/GiftEffect/QVFrameOperation.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/AppFolders.h"
#include "platform/base/Array.h"
#include "platform/base/Clock.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Number.h"
#include "platform/base/OperationQueue.h"
#include "platform/base/PropertyList.h"
#include "platform/base/String.h"

namespace fs = std::filesystem;

namespace {

std::shared_ptr<const base::Dictionary> emptyEffectConfig() { return base::Dictionary::make(); }

// A resource-list value as text: strings as they are, numbers in decimal.
std::string effectResourceText(const base::Dictionary& element, const char* key) {
    auto value = element.objectForKey(key);
    if (!value) return {};
    if (auto number = base::as<base::Number>(value)) {
        if (number->isBool()) return {};
        if (number->isFloatingPoint()) {
            const double d = number->doubleValue();
            if (d != static_cast<double>(static_cast<long long>(d))) return {};
            return std::to_string(static_cast<long long>(d));
        }
        return number->isUnsignedInteger() ? std::to_string(number->unsignedLongLongValue())
                                           : std::to_string(number->longLongValue());
    }
    if (auto text = base::as<base::String>(value)) return text->utf8();
    return {};
}

std::string effectConfigCode(const std::shared_ptr<const base::Dictionary>& config) {
    if (!config) return {};
    auto code = config->objectForKeyAs<base::String>("code");
    return code ? code->utf8() : std::string{};
}

double effectSecondsSince(base::TimePoint start) {
    return std::chrono::duration<double>(base::Clock::now() - start).count();
}

} // namespace

QVFrameEffectManager& QVFrameEffectManager::sharedManager() {
    static const std::shared_ptr<QVFrameEffectManager> manager = create();
    return *manager;
}

fs::path QVFrameEffectManager::cacheFolder() { return base::AppFolders::libraryCaches() / "frame_effect"; }

fs::path QVFrameEffectManager::configFolder() {
    auto folder = base::AppFolders::documents() / "giftFrameEffect";
    std::error_code error;
    fs::create_directories(folder, error);
    return folder;
}

std::shared_ptr<QVFrameEffectManager> QVFrameEffectManager::create() {
    auto manager = std::make_shared<QVFrameEffectManager>();
    manager->start();
    return manager;
}

QVFrameEffectManager::QVFrameEffectManager()
    : operationQueue_(std::make_unique<base::OperationQueue>("com.quenvar.frameeffect.download")),
      config_(emptyEffectConfig()) {
    operationQueue_->setMaxConcurrentOperationCount(4);
}

QVFrameEffectManager::~QVFrameEffectManager() {
    if (configRequest_) configRequest_->cancel();
    operationQueue_->cancelAllOperations();
    operationQueue_->waitUntilAllOperationsAreFinished();
}

void QVFrameEffectManager::start() {
    // The internet connection, not the API host: the host is often a
    // loopback stand-in, which would always look like Wi-Fi.
    network_ = Reachability::reachabilityForInternetConnection();
    if (network_) network_->startNotifier();
    readConfig();
    std::weak_ptr<QVFrameEffectManager> weak = weak_from_this();
    networkObserver_ = base::NotificationCenter::defaultCenter().addObserver(
        std::string(kNetworkReachabilityChangedNotification), nullptr, [weak](const base::Notification& note) {
            auto self = weak.lock();
            if (!self || !self->network_ || note.object.get() != self->network_.get()) return;
            self->networkChanged();
        });
}

void QVFrameEffectManager::readConfig() {
    auto path = configFolder() / "config.plist";
    std::shared_ptr<const base::Dictionary> config = emptyEffectConfig();
    std::error_code error;
    if (fs::exists(path, error)) {
        auto read = base::PropertyList::readFile(path);
        if (read) {
            if (auto dictionary = base::as<base::Dictionary>(read.value())) config = dictionary;
        }
    }
    std::lock_guard lock(lock_);
    config_ = std::move(config);
}

void QVFrameEffectManager::saveConfig() const {
    auto config = this->config();
    base::ObjectPtr value = config ? config->immutableCopy() : base::Dictionary::make();
    auto written = base::PropertyList::writeFile(value, configFolder() / "config.plist");
    if (!written) spdlog::warn("frame effect: the resource list could not be saved");
}

std::shared_ptr<const base::Dictionary> QVFrameEffectManager::config() const {
    std::lock_guard lock(lock_);
    return config_;
}

std::shared_ptr<const base::Dictionary> QVFrameEffectManager::resourceFor(std::string_view giftID) const {
    auto config = this->config();
    auto resources = config ? config->objectForKeyAs<base::Dictionary>("resources") : nullptr;
    return resources ? resources->objectForKeyAs<base::Dictionary>(giftID) : nullptr;
}

std::size_t QVFrameEffectManager::loadedEffectCount() const {
    std::lock_guard lock(lock_);
    return effects_.size();
}

bool QVFrameEffectManager::hasLoadedEffect(std::string_view giftID) const {
    std::lock_guard lock(lock_);
    return effects_.find(giftID) != effects_.end();
}

bool QVFrameEffectManager::isDownloading(std::string_view giftID) const {
    std::lock_guard lock(lock_);
    return curDownloading_.find(giftID) != curDownloading_.end();
}

bool QVFrameEffectManager::isBackingOff(std::string_view giftID) const {
    std::lock_guard lock(lock_);
    auto found = backoff_.find(giftID);
    return found != backoff_.end() && base::Clock::now() < found->second.until;
}

void QVFrameEffectManager::noteOutcome(const std::string& giftID, bool loaded, bool cancelled) {
    std::lock_guard lock(lock_);
    if (loaded) {
        backoff_.erase(giftID);
        return;
    }
    if (cancelled) return;
    auto& backoff = backoff_[giftID];
    const base::Duration most = kMostBackoff;
    backoff.delay = backoff.delay == base::Duration{} ? base::Duration(kFirstBackoff) : std::min(backoff.delay * 2, most);
    backoff.until = base::Clock::now() + backoff.delay;
    spdlog::info("frame effect: the pack of gift {} failed; not fetched again for {} s", giftID,
                 std::chrono::duration_cast<std::chrono::seconds>(backoff.delay).count());
}

std::size_t QVFrameEffectManager::operationCount() const { return operationQueue_->operationCount(); }

void QVFrameEffectManager::waitUntilDownloadsEnd() { operationQueue_->waitUntilAllOperationsAreFinished(); }

void QVFrameEffectManager::storeEffect(const std::string& giftID, const std::shared_ptr<QVFrameEffect>& effect) {
    std::lock_guard lock(lock_);
    effects_[giftID] = effect;
}

std::shared_ptr<QVFrameEffect> QVFrameEffectManager::loadedEffect(const std::string& giftID) const {
    std::lock_guard lock(lock_);
    auto found = effects_.find(giftID);
    return found == effects_.end() ? nullptr : found->second;
}

bool QVFrameEffectManager::mark(const std::string& giftID) {
    std::lock_guard lock(lock_);
    return curDownloading_.insert(giftID).second;
}

void QVFrameEffectManager::unmark(const std::string& giftID) {
    std::lock_guard lock(lock_);
    curDownloading_.erase(giftID);
}

std::int64_t QVFrameEffectManager::currentStatus() const {
    return network_ ? network_->currentReachabilityStatus() : static_cast<std::int64_t>(NotReachable);
}

void QVFrameEffectManager::startBackgroundUpdate() {
    ++backgroundUpdates_;
    networkChanged();
}

void QVFrameEffectManager::checkNetwork() { networkChanged(); }

void QVFrameEffectManager::networkChanged() {
    const auto status = currentStatus();
    if (status == lastNetworkStatus_) return;
    lastNetworkStatus_ = status;
    if (lastRequestSuc_) {
        if (status == ReachableViaWiFi) {
            startDownloadAll();
        } else {
            stopDownloadAll();
        }
        return;
    }
    std::weak_ptr<QVFrameEffectManager> weak = weak_from_this();
    startRequestConfig([weak] {
        if (auto self = weak.lock()) self->startDownloadAll();
    });
}

void QVFrameEffectManager::startRequestConfig(std::function<void()> block) {
    std::string code = effectConfigCode(config());
    if (code.empty()) code = std::string(kDefaultCode);
    if (configRequest_) {
        configRequest_->cancel();
        configRequest_.reset();
    }
    if (currentStatus() == NotReachable) return;
    std::weak_ptr<QVFrameEffectManager> weak = weak_from_this();
    configRequest_ = BaseRequest::sendGetRequestWithMethod(
        kConfigPath, base::Dictionary::make({{"code", base::String::make(code)}}),
        [weak, block = std::move(block)](const base::ObjectPtr&, const base::ObjectPtr& data,
                                         const std::optional<base::Error>& error) {
            auto self = weak.lock();
            if (!self) return;
            self->configRequest_.reset();
            if (error) {
                self->lastRequestSuc_ = false;
                spdlog::info("frame effect: the resource list request failed");
                return;
            }
            self->lastRequestSuc_ = true;
            auto dictionary = base::as<base::Dictionary>(data);
            const bool empty = !data || data->valueKind() == base::ValueKind::Null || (dictionary && dictionary->empty());
            if (empty) return;
            self->takeReply(data);
            if (block) block();
        });
}

std::shared_ptr<const base::Dictionary> QVFrameEffectManager::configurationFromReply(const base::ObjectPtr& data) {
    auto reply = base::as<base::Dictionary>(data);
    if (!reply) {
        spdlog::warn("frame effect: dropped a resource list that is not an object");
        return nullptr;
    }
    auto resourcesValue = reply->objectForKey("resources");
    auto list = base::as<base::Array>(resourcesValue);
    if (resourcesValue && !list) {
        spdlog::warn("frame effect: dropped a resource list whose resources are not an array");
        return nullptr;
    }
    auto resources = base::MutableDictionary::make();
    if (list) {
        for (const auto& item : *list) {
            auto element = base::as<base::Dictionary>(item);
            if (!element) {
                spdlog::warn("frame effect: dropped a resource list holding an element that is not an object");
                return nullptr;
            }
            auto id = effectResourceText(*element, "id");
            auto link = effectResourceText(*element, "link");
            auto time = effectResourceText(*element, "time");
            if (id.empty() || link.empty() || time.empty()) {
                spdlog::info("frame effect: skipped a resource without id, link or time");
                continue;
            }
            if (!QVFrameOperation::isSafeFolderName(id) || !QVFrameOperation::isSafeFolderName(time) ||
                !QVFrameOperation::isWebLink(link)) {
                spdlog::warn("frame effect: skipped a resource with an unsafe id, time or link");
                continue;
            }
            resources->setObjectForKey(base::Dictionary::make({{"link", base::String::make(link)},
                                                               {"time", base::String::make(time)}}),
                                       id);
        }
    }
    auto code = base::as<base::String>(reply->objectForKey("code"));
    if (!code || code->utf8().empty()) {
        spdlog::info("frame effect: kept the stored resource list (the reply has no code)");
        return nullptr;
    }
    return base::Dictionary::make({{"code", base::String::make(code->utf8())}, {"resources", resources->immutableCopy()}});
}

void QVFrameEffectManager::takeReply(const base::ObjectPtr& data) {
    auto config = configurationFromReply(data);
    if (!config) return;
    {
        std::lock_guard lock(lock_);
        config_ = config;
        effects_.clear();
        backoff_.clear();  // a new list may name new packs
    }
    saveConfig();
}

void QVFrameEffectManager::startDownloadAll() {
    if (currentStatus() != ReachableViaWiFi) return;
    auto config = this->config();
    auto resources = config ? config->objectForKeyAs<base::Dictionary>("resources") : nullptr;
    if (!resources) return;
    std::weak_ptr<QVFrameEffectManager> weak = weak_from_this();
    for (const auto& [key, value] : resources->entries()) {
        auto id = base::as<base::String>(key);
        if (!id) continue;
        const std::string giftID = id->utf8();
        if (hasLoadedEffect(giftID) || isDownloading(giftID) || isBackingOff(giftID)) continue;
        auto operation = QVFrameOperation::initWithID(giftID, base::as<base::Dictionary>(value).get());
        if (!operation) continue;
        if (!mark(giftID)) continue;
        auto success = std::make_shared<std::atomic<bool>>(false);
        operation->setEnd([success](bool ok) { success->store(ok); });
        std::weak_ptr<QVFrameOperation> weakOperation = operation;
        operation->setCompletionBlock([weak, weakOperation, giftID, success] {
            auto self = weak.lock();
            if (!self) return;
            std::shared_ptr<QVFrameEffect> effect;
            if (success->load()) {
                if (auto op = weakOperation.lock()) {
                    effect = op->effect();
                    if (!effect) effect = QVFrameEffect::initWithPath(op->path());
                }
            }
            auto ended = weakOperation.lock();
            self->noteOutcome(giftID, effect != nullptr, ended && ended->isCancelled());
            // The operation has ended: only now may another one take the folder.
            self->unmark(giftID);
            if (effect) self->storeEffect(giftID, effect);
            // Cancelled by leaving Wi-Fi: a return to Wi-Fi meanwhile found
            // the gift still marked, so this one asks for it again.
            auto op = weakOperation.lock();
            if (!effect && op && op->isCancelled()) {
                base::DispatchQueue::main().async([weak] {
                    if (auto manager = weak.lock()) manager->startDownloadAll();
                });
            }
        });
        operationQueue_->addOperation(operation);
    }
}

void QVFrameEffectManager::stopDownloadAll() {
    // Marks stay until each operation has really ended (its completion).
    operationQueue_->cancelAllOperations();
}

void QVFrameEffectManager::getEffect(std::string_view giftID, double timeout, Finish finish) {
    if (giftID.empty() || !finish) return;
    std::weak_ptr<QVFrameEffectManager> weak = weak_from_this();
    base::DispatchQueue::global().async([weak, gift = std::string(giftID), timeout, finish = std::move(finish)] {
        auto self = weak.lock();
        if (!self) return;
        auto resource = self->resourceFor(gift);
        if (!resource) return;
        auto answer = [finish](const std::shared_ptr<QVFrameEffect>& effect) {
            auto own = effect->copy();
            base::DispatchQueue::main().async([finish, own] { finish(own); });
        };
        if (auto loaded = self->loadedEffect(gift)) return answer(loaded);
        auto operation = QVFrameOperation::initWithID(gift, resource.get());
        if (!operation) return;
        const auto start = base::Clock::now();
        if (!operation->checkNeedReDownload()) {
            auto effect = operation->effect();
            if (!effect) return;
            self->storeEffect(gift, effect);
            if (effectSecondsSince(start) < timeout) answer(effect);
            return;
        }
        if (self->currentStatus() != ReachableViaWiFi) return;
        if (self->isBackingOff(gift)) return;
        if (!self->mark(gift)) return;
        auto success = std::make_shared<std::atomic<bool>>(false);
        operation->setEnd([success](bool ok) { success->store(ok); });
        std::weak_ptr<QVFrameOperation> weakOperation = operation;
        // Waits on the operation's end rather than a worker: the answer is
        // given only when it comes before the deadline.
        operation->setCompletionBlock([weak, weakOperation, gift, success, start, timeout, answer] {
            auto self = weak.lock();
            if (!self) return;
            std::shared_ptr<QVFrameEffect> effect;
            if (success->load()) {
                if (auto op = weakOperation.lock()) {
                    effect = op->effect();
                    if (!effect) effect = QVFrameEffect::initWithPath(op->path());
                }
            }
            auto ended = weakOperation.lock();
            self->noteOutcome(gift, effect != nullptr, ended && ended->isCancelled());
            self->unmark(gift);
            if (!effect) return;
            self->storeEffect(gift, effect);
            if (effectSecondsSince(start) < timeout) answer(effect);
        });
        self->operationQueue_->addOperation(operation);
    });
}

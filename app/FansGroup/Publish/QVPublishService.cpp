#include "app/FansGroup/Publish/QVPublishService.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <limits>
#include <mutex>
#include <system_error>

#include "app/AppBox/Persistence/QVAppPersistence.h"
#include "app/AppBox/Persistence/QVPersistenceContext.h"
#include "app/BaseUI/BaseViewController.h"
#include "app/FansGroup/Feed/QVFGFeedNormalItem.h"
#include "app/FansGroup/Publish/QVPublishImage.h"
#include "app/FansGroup/Publish/QVPublishItem.h"
#include "app/FansGroup/Publish/QVPublishOperation.h"
#include "app/FansGroup/QVFansGroupRequestManager.h"
#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/MQTT/QVMQTTManager.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/NetWork/QVError.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/Tools/Category/DeviceQVAdd.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/MutableArray.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Number.h"
#include "platform/base/SystemInfo.h"
#include "platform/base/String.h"
#include "platform/db/Database.h"
#include "platform/gfx/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"

namespace {

constexpr std::string_view kTextPath = "v2/fw/send/pic_text";
constexpr std::string_view kImagePath = "v1/fw/single_upload";
constexpr std::string_view kFinishPath = "v1/fw/pic_text_finished";
constexpr std::string_view kFailEvent = "fanswall_pub_fail";
constexpr std::string_view kSuccessEvent = "fanswall_pub_wordpic_success";
constexpr double kErrorSeconds = 2;
constexpr double kErrorBottomOffset = 85;
constexpr double kErrorMargin = 5;
constexpr std::string_view kAllByTime = "order by timestamp";
constexpr std::string_view kByPublishId = "where publish_id = ?";

// Seconds before the n-th retry of a step whose transfer failed (n from 1).
int retryDelaySeconds(int failures) {
    static constexpr int kDelays[] = {2, 4, 8, 16};
    if (failures >= 1 && failures <= 4) return kDelays[failures - 1];
    return 30;
}

std::string currentUserID() {
    auto user = QVApp::sharedApp().currentUser();
    return user ? user->userIdText() : std::string();
}

// The server's post id: a positive whole number, as a number or as decimal text.
std::optional<std::string> groupIdOf(const base::ObjectPtr& value) {
    auto data = base::as<base::Dictionary>(value);
    auto id = data ? data->objectForKey("id") : nullptr;
    if (auto number = base::as<base::Number>(id); number && number->isInteger()) {
        if (number->kind() == base::NumberKind::UInt64 || number->kind() == base::NumberKind::UInt32) {
            auto whole = number->unsignedLongLongValue();
            if (whole > 0) return std::to_string(whole);
            return std::nullopt;
        }
        auto whole = number->longLongValue();
        if (whole > 0) return std::to_string(whole);
        return std::nullopt;
    }
    if (auto text = base::as<base::String>(id)) {
        const auto& digits = text->utf8();
        std::uint64_t whole = 0;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), whole);
        if (error == std::errc() && end == digits.data() + digits.size() && !digits.empty() && whole > 0)
            return std::to_string(whole);
    }
    return std::nullopt;
}

std::int64_t serverTimeOf(const base::ObjectPtr& value) {
    auto data = base::as<base::Dictionary>(value);
    auto st = data ? base::as<base::Number>(data->objectForKey("st")) : nullptr;
    if (st && st->isInteger()) return st->longLongValue();
    if (auto text = data ? base::as<base::String>(data->objectForKey("st")) : nullptr) {
        std::int64_t whole = 0;
        const auto& digits = text->utf8();
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), whole);
        if (error == std::errc() && end == digits.data() + digits.size()) return whole;
    }
    return 0;
}

// The post's pictures, encoded and written by the calling thread and by up to
// one helper per further core. The caller takes pictures like any helper
// and waits only for those a running helper took, so it ends even when no
// helper ever gets a thread; a helper starting late finds nothing left.
std::vector<std::shared_ptr<QVPublishImage>> makeImagesInParallel(const std::string& publishId,
                                                                  const std::vector<std::shared_ptr<gfx::Image>>& images,
                                                                  const std::optional<std::filesystem::path>& folder) {
    if (!folder) return {};
    struct Work {
        std::string publishId;
        std::vector<std::shared_ptr<gfx::Image>> images;
        std::filesystem::path folder;
        std::atomic<std::size_t> next{0};
        std::mutex mutex;
        std::condition_variable finished;
        std::vector<std::shared_ptr<QVPublishImage>> made;
        std::size_t done = 0;
    };
    auto work = std::make_shared<Work>();
    work->publishId = publishId;
    work->images = images;
    work->folder = *folder;
    work->made.resize(images.size());
    auto take = [](const std::shared_ptr<Work>& w) {
        for (std::size_t k = w->next++; k < w->images.size(); k = w->next++) {
            auto image = QVPublishItem::makeImage(w->publishId, k, w->images[k], w->folder);
            std::lock_guard lock(w->mutex);
            w->made[k] = std::move(image);
            if (++w->done == w->images.size()) w->finished.notify_all();
        }
    };
    const std::size_t helpers =
        std::min<std::size_t>(images.size(), std::max(1u, base::SystemInfo::activeProcessorCount())) - 1;
    for (std::size_t h = 0; h < helpers; ++h)
        base::DispatchQueue::global(base::QualityOfService::UserInitiated).async([work, take] { take(work); });
    take(work);
    std::vector<std::shared_ptr<QVPublishImage>> made;
    {
        std::unique_lock lock(work->mutex);
        work->finished.wait(lock, [&] { return work->done == work->images.size(); });
        made = work->made;
    }
    std::erase(made, nullptr);
    return made;
}

void postOnMain(std::string_view name, const std::shared_ptr<QVPublishItem>& item) {
    base::NotificationCenter::defaultCenter().postOnMainThread(std::string(name), item);
}

// The store makes the user's publish queue when it opens the user's files.
QVAppPersistence::ServiceRegistration registration{
    QVAppPersistence::ServiceKind::Publish,
    {QVPublishService::sqliteFileName(),
     [](std::shared_ptr<QVPersistenceContext> context) -> std::shared_ptr<QVPersistenceService> {
         return QVPublishService::initWithContext(std::move(context));
     }}};

} // namespace

// Referenced by the link of every program that has the fans group, so the
// registration above is kept.
extern const int qvKeepPublishService;
const int qvKeepPublishService = 1;

std::shared_ptr<QVPublishService> QVPublishService::initWithContext(std::shared_ptr<QVPersistenceContext> context) {
    auto service = std::make_shared<QVPublishService>(std::move(context));
    std::weak_ptr<QVPublishService> weak = std::static_pointer_cast<QVPublishService>(service->shared_from_this());
    base::NotificationCenter::defaultCenter().addObserver(
        service.get(), std::string(QVMQTTConnectedNotification), nullptr, [weak](const base::Notification& notification) {
            if (auto self = weak.lock()) self->mqttConnected(notification);
        });
    service->sweepOrphanFiles();
    return service;
}

QVPublishService::QVPublishService(std::shared_ptr<QVPersistenceContext> context)
    : QVPersistenceService(std::move(context)),
      publishQueue_(std::make_shared<QVPublishOperationQueue>()),
      encodeQueue_(base::DispatchQueue::createSerial("publishEncode")) {
    // A commit per step: the write-ahead log with syncs only at checkpoints
    // keeps every commit through a kill of the app (only a power loss may
    // take back the last ones) at a fraction of the rollback journal's four
    // syncs. The journal mode stays with the file; the sync level is per
    // connection.
    if (auto tuned = this->context()->executeInDatabase([](db::Database& db) {
            if (auto wal = db.executeUpdate("PRAGMA journal_mode = WAL"); !wal)
                spdlog::warn("publish: the store keeps its rollback journal: {}", wal.error().description());
            (void)db.executeUpdate("PRAGMA synchronous = NORMAL");
        });
        !tuned)
        spdlog::warn("publish: the store could not be tuned: {}", tuned.error().description());
    if (auto registered = this->context()->registerClass(QVPublishItem::classObject()); !registered)
        spdlog::warn("publish: the post table could not be made ready: {}", registered.error().description());
    // The store's folder is named by the user's id as the store accepted it.
    userID_ = this->context()->dbFilePath().parent_path().filename().string();
    QVPublishItem::setUploadUserID(userID_);
    isActive_ = true;
}

QVPublishService::~QVPublishService() {
    base::NotificationCenter::defaultCenter().removeObserver(this);
    if (publishQueue_) publishQueue_->cancelAllOperation();
}

void QVPublishService::close() {
    isActive_ = false;
    publishQueue_->cancelAllOperation();
    base::NotificationCenter::defaultCenter().removeObserver(this);
    retryGeneration_.clear();
    failures_.clear();
    if (QVPublishItem::uploadUserID() == userID_) QVPublishItem::setUploadUserID({});
    QVPersistenceService::close();
}

// --- Posts ----------------------------------------------------------------------

std::shared_ptr<QVPublishItem> QVPublishService::adopt(const std::shared_ptr<QVPublishItem>& stored) {
    if (!stored) return nullptr;
    auto id = stored->publishIdText();
    if (auto found = items_.find(id); found != items_.end()) return found->second;
    items_[id] = stored;
    return stored;
}

std::shared_ptr<QVPublishItem> QVPublishService::itemForPublishId(const std::string& publishId) {
    if (publishId.empty()) return nullptr;
    if (auto found = items_.find(publishId); found != items_.end()) return found->second;
    auto stored = findFirstObjectByClass<QVPublishItem>(std::string(kByPublishId), {db::Value(publishId)});
    if (!stored || !*stored) return nullptr;
    return adopt(*stored);
}

std::vector<std::shared_ptr<QVPublishItem>> QVPublishService::getSendingPublishItems() {
    std::vector<std::shared_ptr<QVPublishItem>> posts;
    auto stored = findObjectsByClass<QVPublishItem>(std::string(kAllByTime));
    if (!stored) return posts;
    for (const auto& item : *stored) posts.push_back(adopt(item));
    return posts;
}

std::shared_ptr<QVPublishItem> QVPublishService::sendPublishItem(const std::string& text,
                                                                 const std::vector<std::shared_ptr<gfx::Image>>& images) {
    if (images.empty() || !isActive_) return nullptr;
    auto item = QVPublishItem::initWithText(text);
    items_[item->publishIdText()] = item;
    auto folder = QVPublishItem::getUploadFolder();
    std::weak_ptr<QVPublishService> weak = std::static_pointer_cast<QVPublishService>(shared_from_this());
    const auto publishId = item->publishIdText();
    // The pictures are encoded and their files written before the first row;
    // posts are made one after another, in the order they were sent.
    encodeQueue_->async([weak, publishId, images, folder, item] {
        auto made = makeImagesInParallel(publishId, images, folder);
        base::DispatchQueue::main().async([weak, item, made = std::move(made)] {
            auto self = weak.lock();
            auto deleteFiles = [&] {
                for (const auto& image : made)
                    if (image->name) QVPublishItem::deleteImage(image->name->utf8());
            };
            if (!self || !self->isActive_ || item->status == QVPublishItem::Failed) {
                deleteFiles();
                return;
            }
            if (made.empty()) {
                // Nothing to send: the post is dropped and said to have failed.
                self->items_.erase(item->publishIdText());
                item->status = QVPublishItem::Failed;
                QVAnalytics::shared().logEvent(kFailEvent);
                postOnMain(kFansGroupSendFailNotification, item);
                return;
            }
            item->setImages(made);
            self->sendPublishItem(item);
        });
    });
    return item;
}

void QVPublishService::sendPublishItems(const std::vector<std::shared_ptr<QVPublishItem>>& items) {
    for (const auto& item : items) sendPublishItem(item);
}

void QVPublishService::sendPublishItem(const std::shared_ptr<QVPublishItem>& given) {
    if (!given || !isActive_) return;
    auto item = adopt(given);
    if (item->status == QVPublishItem::Sent || item->status == QVPublishItem::Failed) return;
    // A step already queued or on its way is not sent a second time.
    if (publishQueue_->operationExistsAtQueue(item)) return;
    retryGeneration_[item->publishIdText()]++;
    if (item->isTimeOut()) {
        failPost(item, {});
        return;
    }
    nextStep(item);
    if (item->status == QVPublishItem::Sending) postOnMain(kFansGroupStartSendNotification, item);
}

void QVPublishService::nextStep(const std::shared_ptr<QVPublishItem>& item) {
    if (item->groupIdText().empty())
        sendText(item);
    else if (item->imageCount() > 0)
        sendImage(item);
    else
        sendSuccess(item);
}

std::shared_ptr<QVPublishOperation> QVPublishService::sendText(const std::shared_ptr<QVPublishItem>& item) {
    auto parameters = base::Dictionary::make({
        {"aid", base::String::make(currentUserID())},
        {"picNum", base::String::make(std::to_string(item->imageCount()))},
        {"content", base::String::make(item->text ? item->text->utf8() : std::string())},
        // The server answers a publish id it has seen with the same post.
        {"pubId", base::String::make(item->publishIdText())},
    });
    return queueStep(item, std::string(kTextPath), parameters, kQVRequestTypePost, QVPublishOperation::Text);
}

std::shared_ptr<QVPublishOperation> QVPublishService::sendImage(const std::shared_ptr<QVPublishItem>& item) {
    auto image = item->firstImage();
    if (!image) return nullptr;
    image->groupId = item->groupId;
    auto parameters = image->requestDictionary();
    if (!parameters) {
        // No bytes or no server id: nothing goes out, the post fails and keeps what it has.
        spdlog::warn("publish: picture {} of a post has no file or no server id", image->number);
        failPost(item, {});
        return nullptr;
    }
    return queueStep(item, std::string(kImagePath), parameters, kQVRequestTypeRaw, QVPublishOperation::Image);
}

std::shared_ptr<QVPublishOperation> QVPublishService::sendSuccess(const std::shared_ptr<QVPublishItem>& item) {
    auto parameters = base::Dictionary::make({
        {"aid", base::String::make(currentUserID())},
        {"gid", base::String::make(item->groupIdText())},
    });
    return queueStep(item, std::string(kFinishPath), parameters, kQVRequestTypePost, QVPublishOperation::Finish);
}

std::shared_ptr<QVPublishOperation> QVPublishService::queueStep(
    const std::shared_ptr<QVPublishItem>& item, const std::string& path,
    const std::shared_ptr<const base::Dictionary>& parameters, std::uint32_t requestType, std::int64_t publishType) {
    std::weak_ptr<QVPublishService> weak = std::static_pointer_cast<QVPublishService>(shared_from_this());
    auto operation = QVPublishOperation::initWithAddress(
        path, parameters, requestType, item, publishType,
        [weak, publishType](const std::shared_ptr<QVPublishItem>& post, const base::ObjectPtr& value, bool success) {
            if (auto self = weak.lock()) self->stepAnswered(post, publishType, value, success);
        });
    operation->setTransferFailedBlock([weak](const std::shared_ptr<QVPublishItem>& post) {
        if (auto self = weak.lock()) self->retryLater(post);
    });
    // The row already says Sending from the post's earlier steps; a commit
    // per step is paid only where something changed.
    if (item->status != QVPublishItem::Sending) {
        item->status = QVPublishItem::Sending;
        save(item);
    }
    publishQueue_->addOpeartion(operation);
    return operation;
}

void QVPublishService::stepAnswered(const std::shared_ptr<QVPublishItem>& item, std::int64_t publishType,
                                    const base::ObjectPtr& value, bool success) {
    if (!isActive_ || !item || item->status != QVPublishItem::Sending) return;
    failures_.erase(item->publishIdText());
    if (!success) {
        auto message = base::as<base::String>(value);
        failPost(item, message ? message->utf8() : std::string());
        return;
    }
    switch (publishType) {
    case QVPublishOperation::Text: {
        auto groupId = groupIdOf(value);
        if (!groupId) {
            spdlog::warn("publish: the server gave a post no usable id");
            failPost(item, {});
            return;
        }
        item->setGroupId(base::String::make(*groupId));
        save(item);
        nextStep(item);
        return;
    }
    case QVPublishOperation::Image: {
        auto image = item->firstImage();
        if (image) item->images->removeObjectAtIndex(0);
        // The row forgets the picture before its file goes: a kill in between
        // leaves a harmless file, never a row naming a missing one.
        save(item);
        if (image && image->name) QVPublishItem::deleteImage(image->name->utf8());
        nextStep(item);
        return;
    }
    default: {
        QVAnalytics::shared().logEvent(kSuccessEvent);
        item->status = QVPublishItem::Sent;
        item->timestamp = serverTimeOf(value);
        (void)deleteObject(*item);
        items_.erase(item->publishIdText());
        retryGeneration_.erase(item->publishIdText());
        postOnMain(kFansGroupSendSuccessNotification, item);
        return;
    }
    }
}

void QVPublishService::failPost(const std::shared_ptr<QVPublishItem>& item, const std::string& message) {
    QVAnalytics::shared().logEvent(kFailEvent);
    item->status = QVPublishItem::Failed;
    failures_.erase(item->publishIdText());
    retryGeneration_[item->publishIdText()]++;
    save(item);
    if (!message.empty()) showError(message);
    postOnMain(kFansGroupSendFailNotification, item);
}

void QVPublishService::retryLater(const std::shared_ptr<QVPublishItem>& item) {
    if (!isActive_ || !item || item->status != QVPublishItem::Sending) return;
    const auto id = item->publishIdText();
    const int failures = ++failures_[id];
    const auto generation = ++retryGeneration_[id];
    spdlog::info("publish: a step's transfer failed ({} in a row); trying again in {} s", failures,
                 retryDelaySeconds(failures));
    std::weak_ptr<QVPublishService> weak = std::static_pointer_cast<QVPublishService>(shared_from_this());
    base::DispatchQueue::main().after(std::chrono::seconds(retryDelaySeconds(failures)), [weak, item, id, generation] {
        auto self = weak.lock();
        if (!self || !self->isActive_) return;
        auto current = self->retryGeneration_.find(id);
        if (current == self->retryGeneration_.end() || current->second != generation) return;
        self->sendPublishItem(item);
    });
}

void QVPublishService::save(const std::shared_ptr<QVPublishItem>& item) {
    if (auto saved = saveOrUpdateObject(*item); !saved)
        spdlog::warn("publish: a post could not be saved: {}", saved.error().description());
}

void QVPublishService::removeFilesAndRow(const std::shared_ptr<QVPublishItem>& item) {
    for (const auto& image : item->imageList())
        if (image->name) QVPublishItem::deleteImage(image->name->utf8());
    (void)deleteObject(*item);
}

void QVPublishService::cancelPublishItem(const std::shared_ptr<QVPublishItem>& given) {
    if (!given) return;
    auto item = adopt(given);
    item->status = QVPublishItem::Failed;
    publishQueue_->cancelOperation(item);
    removeFilesAndRow(item);
    const auto id = item->publishIdText();
    items_.erase(id);
    failures_.erase(id);
    retryGeneration_.erase(id);
    if (!item->groupIdText().empty()) deleteOnServer(item->groupIdText());
}

void QVPublishService::sendFailPublishItem(const std::shared_ptr<QVPublishItem>& given) {
    if (!given || !isActive_) return;
    auto item = adopt(given);
    item->status = QVPublishItem::Waiting;
    item->failCount = 0;
    item->timestamp = QVPublishItem::nowMilliseconds();
    save(item);
    sendPublishItem(item);
}

void QVPublishService::deleteOnServer(const std::string& groupId) {
    QVFansGroupRequestManager::deleteFeedWithBid(
        groupId, 1, [](const base::ObjectPtr&) {},
        [](const base::Error& error) {
            spdlog::warn("publish: the server kept a deleted post: {}", error.description());
            auto service = QVAppPersistence::getInstance().serviceAs<QVPublishService>(
                QVAppPersistence::ServiceKind::Publish);
            if (service) service->showError(QVError::messageWithError(error).value_or(std::string()));
        });
}

// --- The feed screens' view ---------------------------------------------------

std::vector<std::shared_ptr<QVFGFeedNormalItem>> QVPublishService::getQVFGFeedNormalList() {
    std::vector<std::shared_ptr<QVFGFeedNormalItem>> list;
    for (const auto& item : getSendingPublishItems()) list.push_back(QVPublishItem::getQVFGFeedNormalItem(item));
    return list;
}

void QVPublishService::refreshFeedNormalBid(const std::shared_ptr<QVFGFeedNormalItem>& feed) {
    if (!feed || !feed->sendingId) return;
    auto item = itemForPublishId(feed->sendingId->utf8());
    if (!item) return;
    if ((!feed->bid || feed->bid->utf8().empty()) && !item->groupIdText().empty()) feed->bid = item->groupId;
    feed->sendStatus = static_cast<std::uint64_t>(QVPublishItem::feedStatusFromSendStatus(item->status));
}

void QVPublishService::deleteByQVFGFeedNormal(const std::shared_ptr<QVFGFeedNormalItem>& feed) {
    if (!feed || !feed->sendingId) return;
    if (auto item = itemForPublishId(feed->sendingId->utf8())) cancelPublishItem(item);
}

std::shared_ptr<QVFGFeedNormalItem> QVPublishService::sendFailQVFGFeedNormal(
    const std::shared_ptr<QVFGFeedNormalItem>& feed) {
    auto item = feed && feed->sendingId ? itemForPublishId(feed->sendingId->utf8()) : nullptr;
    if (!item) {
        auto bare = QVPublishItem::getQVFGFeedNormalItem(nullptr);
        bare->sendStatus = QVFGFeedItem::kSendWaiting;
        return bare;
    }
    sendFailPublishItem(item);
    return QVPublishItem::getQVFGFeedNormalItem(item);
}

// --- Notices and events -------------------------------------------------------

void QVPublishService::showError(const std::string& message) {
    if (message.empty()) return;
    auto navigator = QVApp::sharedApp().navigator();
    auto nav = navigator ? navigator->currentContentNav() : nullptr;
    auto top = nav ? std::dynamic_pointer_cast<BaseViewController>(nav->topViewController()) : nullptr;
    if (!top) {
        spdlog::warn("publish: no screen to show \"{}\" on", message);
        return;
    }
    auto hud = top->showTimedHUD(true, message, kErrorSeconds);
    if (!hud) return;
    hud->setBlocksTouches(false);
    hud->setMargin(kErrorMargin);
    hud->setYOffset(DeviceQVAdd::screenSize().height / 2 - kErrorBottomOffset);
}

void QVPublishService::mqttConnected(const base::Notification&) {
    if (!isActive_) return;
    for (const auto& item : getSendingPublishItems()) {
        // A post waiting out a back-off goes at once.
        if (item->status == QVPublishItem::Sending) failures_.erase(item->publishIdText());
        sendPublishItem(item);
    }
}

void QVPublishService::sweepOrphanFiles() {
    // Nothing to sweep where no picture was ever written: the folder is not made for it.
    auto folder = QVPublishItem::uploadFolderPath();
    std::error_code missing;
    if (!folder || !std::filesystem::is_directory(*folder, missing)) return;
    std::set<std::string> stored;
    auto rows = findObjectsByClass<QVPublishItem>(std::string(kAllByTime));
    if (!rows) return; // unreadable rows: keep every file
    for (const auto& item : *rows) stored.insert(item->publishIdText());
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(*folder, error)) {
        if (!entry.is_regular_file(error) || entry.path().extension() != ".png") continue;
        auto stem = entry.path().stem().string();
        auto cut = stem.rfind('_');
        if (cut == std::string::npos || stored.contains(stem.substr(0, cut))) continue;
        std::error_code removeError;
        std::filesystem::remove(entry.path(), removeError);
    }
}

QV_REGISTER_CLASS(QVPublishService)

#include "app/AppBox/Persistence/QVAppPersistence.h"

#include <algorithm>
#include <system_error>

#include <spdlog/spdlog.h>

#include "app/AppBox/Persistence/QVPersistenceContext.h"
#include "app/AppBox/Persistence/QVPersistenceError.h"
#include "app/AppBox/Persistence/QVPersistenceService.h"
#include "platform/base/AppFolders.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Invocation.h"
#include "platform/base/KeyValueCoding.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Null.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/DatabaseQueue.h"

namespace {

constexpr QVAppPersistence::ServiceKind kCreationOrder[] = {
    QVAppPersistence::ServiceKind::DynamicMessage,
    QVAppPersistence::ServiceKind::MessageCenterSession,
    QVAppPersistence::ServiceKind::RemindMessage,
    QVAppPersistence::ServiceKind::Publish,
};

// The user id becomes a folder name: only plain decimal ids are used, so no
// id can name a path outside the store's folder.
constexpr std::size_t kMaxUserIDLength = 32;

// SQLite's primary codes for a file that is not a database or is damaged.
constexpr std::int64_t kSqliteCorrupt = 11;
constexpr std::int64_t kSqliteNotADatabase = 26;

bool isDamage(const base::Error& error) {
    if (error.domain != db::kErrorDomain) return false;
    const std::int64_t primary = error.code & 0xff;
    return primary == kSqliteCorrupt || primary == kSqliteNotADatabase;
}

// A damaged file (and its journal) goes aside with ".damaged", kept for a
// look later, and the caller makes the file afresh; true when it went aside.
bool setDamagedFileAside(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error) || db::DatabaseQueue::isOpen(path)) return false;
    auto opened = db::DatabaseQueue::open(path);
    if (opened || !isDamage(opened.error())) return false;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        const std::filesystem::path from = path.string() + suffix;
        if (!std::filesystem::exists(from, error)) continue;
        std::filesystem::rename(from, from.string() + ".damaged", error);
        if (error && *suffix == '\0') {
            spdlog::error("store: the damaged {} could not be set aside: {}", path.filename().string(), error.message());
            return false;
        }
    }
    spdlog::warn("store: {} was damaged ({}); kept as {}.damaged and made afresh", path.filename().string(),
                 opened.error().description(), path.filename().string());
    return true;
}

bool isUsableUserID(std::string_view id) {
    return !id.empty() && id.size() <= kMaxUserIDLength &&
           std::ranges::all_of(id, [](char c) { return c >= '0' && c <= '9'; });
}

struct Providers {
    std::mutex mutex;
    std::map<QVAppPersistence::ServiceKind, QVAppPersistence::ServiceDescriptor> services;
    std::function<std::string()> currentUserID;
};

Providers& providers() {
    static base::NoDestructor<Providers> instance;
    return *instance;
}

std::optional<QVAppPersistence::ServiceDescriptor> descriptorOf(QVAppPersistence::ServiceKind kind) {
    auto& shared = providers();
    std::lock_guard lock(shared.mutex);
    auto found = shared.services.find(kind);
    if (found == shared.services.end()) return std::nullopt;
    return found->second;
}

// A profile's user id as text: profiles answer "userID" as a string or a number.
std::optional<std::string> userIDOfProfile(const base::ObjectPtr& profile) {
    if (base::isAbsent(profile)) return std::nullopt;
    auto value = base::valueForKey(*profile, "userID");
    if (!value || base::isAbsent(*value)) return std::string();
    if (auto text = base::as<base::String>(*value)) return text->utf8();
    if (auto number = base::as<base::Number>(*value)) return number->stringValue();
    return std::string();
}

} // namespace

QVAppPersistence::ServiceRegistration::ServiceRegistration(ServiceKind kind, ServiceDescriptor descriptor)
    : kind_(kind) {
    auto& shared = providers();
    std::lock_guard lock(shared.mutex);
    if (auto found = shared.services.find(kind); found != shared.services.end()) previous_ = found->second;
    shared.services[kind] = std::move(descriptor);
}

QVAppPersistence::ServiceRegistration::~ServiceRegistration() {
    auto& shared = providers();
    std::lock_guard lock(shared.mutex);
    if (previous_)
        shared.services[kind_] = std::move(*previous_);
    else
        shared.services.erase(kind_);
}

void QVAppPersistence::setCurrentUserIDProvider(std::function<std::string()> provider) {
    auto& shared = providers();
    std::lock_guard lock(shared.mutex);
    shared.currentUserID = std::move(provider);
}

QVAppPersistence& QVAppPersistence::getInstance() {
    static base::NoDestructor<QVAppPersistence> instance(base::NotificationCenter::defaultCenter());
    static const bool opened = [] {
        std::function<std::string()> provider;
        {
            auto& shared = providers();
            std::lock_guard lock(shared.mutex);
            provider = shared.currentUserID;
        }
        // A tourist has no profile, and gets no stores.
        if (provider) (void)instance->switchToUser(provider());
        return true;
    }();
    (void)opened;
    return *instance;
}

QVAppPersistence::QVAppPersistence(base::NotificationCenter& center) : center_(center) {
    center_.addObserver(this, std::string(kProfileDidChangeNotification), nullptr,
                        [this](const base::Notification& notification) { userProfileDidChange(notification); });
    center_.addObserver(this, std::string(kSignOutNotification), nullptr,
                        [this](const base::Notification&) { close(); });
}

QVAppPersistence::~QVAppPersistence() {
    center_.removeObserver(this);
    close();
}

void QVAppPersistence::userProfileDidChange(const base::Notification& notification) {
    const auto& info = notification.userInfo;
    const auto newID = userIDOfProfile(info ? info->objectForKey(kNewProfileKey) : nullptr);
    if (!newID) {
        close();
        return;
    }
    const auto oldID = userIDOfProfile(info->objectForKey(kOldProfileKey));
    if (oldID == newID) return;
    (void)switchToUser(*newID);
}

base::Result<void> QVAppPersistence::switchToUser(const std::string& userID) {
    std::lock_guard lock(mutex_);
    if (userID.empty() || userID_ == userID) return {};
    if (!isUsableUserID(userID)) {
        close();
        return QVPersistenceError(QVPersistenceErrorCode::NoUser,
                                  "user id is not a plain decimal number; no store opened for it");
    }
    close();
    userID_ = userID;
    for (ServiceKind kind : kCreationOrder) (void)service(kind);
    return {};
}

void QVAppPersistence::close() {
    std::lock_guard lock(mutex_);
    userID_.reset();
    for (ServiceKind kind : kCreationOrder) {
        auto found = services_.find(kind);
        if (found == services_.end()) continue;
        if (found->second) found->second->close();
        services_.erase(found);
    }
    // Contexts still held by a service a screen keeps stay open until it goes.
    contextDic_.clear();
}

std::optional<std::string> QVAppPersistence::userID() const {
    std::lock_guard lock(mutex_);
    return userID_;
}

std::shared_ptr<QVPersistenceService> QVAppPersistence::dynamicMessagePersistenceService() {
    return service(ServiceKind::DynamicMessage);
}

std::shared_ptr<QVPersistenceService> QVAppPersistence::remindMessageService() {
    return service(ServiceKind::RemindMessage);
}

std::shared_ptr<QVPersistenceService> QVAppPersistence::messageCenterSessionService() {
    return service(ServiceKind::MessageCenterSession);
}

std::shared_ptr<QVPersistenceService> QVAppPersistence::publishService() { return service(ServiceKind::Publish); }

std::shared_ptr<QVPersistenceService> QVAppPersistence::service(ServiceKind kind) {
    std::lock_guard lock(mutex_);
    if (!userID_) return nullptr;
    if (auto found = services_.find(kind); found != services_.end()) return found->second;
    auto descriptor = descriptorOf(kind);
    if (!descriptor || !descriptor->create) return nullptr;
    auto made = descriptor->create(contextForFile(descriptor->sqliteFileName, descriptor->replaceDamagedFile));
    services_[kind] = made;
    return made;
}

std::shared_ptr<QVPersistenceContext> QVAppPersistence::getPersistenceContext(ServiceKind kind) {
    std::lock_guard lock(mutex_);
    if (!userID_) return nullptr;
    auto descriptor = descriptorOf(kind);
    if (!descriptor) return nullptr;
    return contextForFile(descriptor->sqliteFileName, descriptor->replaceDamagedFile);
}

std::filesystem::path QVAppPersistence::userFolder() const {
    std::lock_guard lock(mutex_);
    if (!userID_) return {};
    return base::AppFolders::documents() / "DB" / *userID_;
}

std::shared_ptr<QVPersistenceContext> QVAppPersistence::contextForFile(const std::string& fileName,
                                                                      bool replaceDamagedFile) {
    if (auto found = contextDic_.find(fileName); found != contextDic_.end()) return found->second;
    const std::filesystem::path folder = userFolder();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    spdlog::info("create folder success? {}", error ? 0 : 1);
    // A folder that could not be made still gets a context: its calls fail
    // (and say so) instead of the getters giving nothing.
    auto context = QVPersistenceContext::initWithDbFilePath(folder / fileName);
    if (!context->isOpen() && replaceDamagedFile && setDamagedFileAside(folder / fileName)) {
        context = QVPersistenceContext::initWithDbFilePath(folder / fileName);
        context->setMadeAfresh(true);
    }
    contextDic_[fileName] = context;
    return context;
}

void QVAppPersistence::didRegisterMessageCenterRemindNotification() {
    auto announce = [](const std::shared_ptr<QVPersistenceService>& service, std::string_view selector) {
        if (service && service->respondsToSelector(selector)) (void)base::invoke(*service, selector);
    };
    announce(dynamicMessagePersistenceService(), "requestAndNotifyUnReadDynamicMessageFromLocal");
    announce(messageCenterSessionService(), "updateSessions");
}

#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Result.h"

namespace base {
class NotificationCenter;
struct Notification;
class Object;
} // namespace base
class QVPersistenceContext;
class QVPersistenceService;

// The root of the signed-in user's object store: one context per database
// file in Documents/DB/<user id>/, and the user's store services, made over
// them. It follows the current profile: another user's profile switches the
// files, a cleared profile or a sign-out closes them. Nothing is ever
// deleted; signing in again reopens the same files.
class QVAppPersistence {
public:
    static constexpr std::string_view kProfileDidChangeNotification =
        "com.korvu.quenvar.QVProfileData.QVProfileDidChangeNotification";
    static constexpr std::string_view kSignOutNotification = "com.korvu.quenvar.QVLoginSignOutCompletionNotification";
    // Keys of the profile-change notification's user info; the profiles
    // answer "userID" by key-value coding.
    static constexpr std::string_view kOldProfileKey = "QVAccessTokenChangeOldKey";
    static constexpr std::string_view kNewProfileKey = "QVAccessTokenChangeNewKey";

    // The services, in the order a switch creates them.
    enum class ServiceKind { DynamicMessage, MessageCenterSession, RemindMessage, Publish };

    // How the owner of a service kind makes it: the file it lives in and a
    // factory taking that file's context.
    struct ServiceDescriptor {
        std::string sqliteFileName;
        std::function<std::shared_ptr<QVPersistenceService>(std::shared_ptr<QVPersistenceContext>)> create;
        // A file the server can refill: when it is damaged (not a database,
        // cut short, overwritten) it is renamed aside with ".damaged" and
        // made afresh. Other files are refused and left as they are.
        bool replaceDamagedFile = false;
    };
    // A static object of this type in the service's own file provides that
    // kind; while it lives it replaces an earlier one, which comes back when it goes.
    class ServiceRegistration {
    public:
        ServiceRegistration(ServiceKind kind, ServiceDescriptor descriptor);
        ~ServiceRegistration();
        ServiceRegistration(const ServiceRegistration&) = delete;
        ServiceRegistration& operator=(const ServiceRegistration&) = delete;

    private:
        ServiceKind kind_;
        std::optional<ServiceDescriptor> previous_;
    };

    // The user id of the current profile when the root is first made; the
    // profile owner sets it (an empty text for a tourist).
    static void setCurrentUserIDProvider(std::function<std::string()> provider);

    static QVAppPersistence& getInstance();

    // Observes the profile and sign-out notifications of `center`.
    explicit QVAppPersistence(base::NotificationCenter& center);
    ~QVAppPersistence();
    QVAppPersistence(const QVAppPersistence&) = delete;
    QVAppPersistence& operator=(const QVAppPersistence&) = delete;

    // Opens the stores of `userID` (closing another user's first). An empty
    // id or the id already open changes nothing; an id that is not decimal
    // digits closes what is open, opens nothing and says why.
    base::Result<void> switchToUser(const std::string& userID);
    void close();

    std::optional<std::string> userID() const;

    // None while no user is open, or when no service of that kind is provided.
    std::shared_ptr<QVPersistenceService> dynamicMessagePersistenceService();
    std::shared_ptr<QVPersistenceService> remindMessageService();
    std::shared_ptr<QVPersistenceService> messageCenterSessionService();
    std::shared_ptr<QVPersistenceService> publishService();
    std::shared_ptr<QVPersistenceService> service(ServiceKind kind);
    template <class T>
    std::shared_ptr<T> serviceAs(ServiceKind kind) {
        return std::dynamic_pointer_cast<T>(service(kind));
    }

    // The context of the kind's database file, opened on first use; none
    // while no user is open.
    std::shared_ptr<QVPersistenceContext> getPersistenceContext(ServiceKind kind);
    // The folder of the open user's files; empty while none is open.
    std::filesystem::path userFolder() const;

    // Has the message services count their unread messages and announce
    // the totals, so the badges are right from the start.
    void didRegisterMessageCenterRemindNotification();

private:
    void userProfileDidChange(const base::Notification& notification);
    std::shared_ptr<QVPersistenceContext> contextForFile(const std::string& fileName, bool replaceDamagedFile);

    base::NotificationCenter& center_;
    mutable std::recursive_mutex mutex_;
    std::optional<std::string> userID_;
    std::map<ServiceKind, std::shared_ptr<QVPersistenceService>> services_;
    std::map<std::string, std::shared_ptr<QVPersistenceContext>> contextDic_;
};

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/Object.h"
#include "platform/base/Result.h"

class QVAddress;
class QVProgram;
class QVPromo;

namespace base {
class Date;
class Dictionary;
class String;
class URL;
class UserDefaults;
} // namespace base

// Posted (object: QVProfile's class record) whenever the current profile is
// replaced; user info under QVAccessTokenChangeOldKey / QVAccessTokenChangeNewKey.
inline constexpr std::string_view QVProfileDidChangeNotification =
    "com.korvu.quenvar.QVProfileData.QVProfileDidChangeNotification";

// The signed-in user's profile. The class holds the process-wide current
// profile; installing one stores it in the user defaults and announces it.
// Features edit a copy and install it; the current-user facade writes into
// the current object directly.
class QVProfile : public base::Object {
    QV_CLASS(QVProfile, base::Object)
    struct Passkey {};

public:
    // The only way in: a profile for this user id (which may be absent).
    static std::shared_ptr<QVProfile> initWithUserID(std::shared_ptr<base::String> userID);
    static std::shared_ptr<QVProfile> initWithUserID(std::string_view userID);
    QVProfile(Passkey, std::shared_ptr<base::String> userID);

    // Built from the "data" object of the user-info reply: typed reads,
    // hometown from the city code, the shows with the user as host,
    // refreshDate now. A reply of the wrong shape reads as empty.
    static std::shared_ptr<QVProfile> profileWithUserInfo(const base::ObjectPtr& data);

    const std::shared_ptr<base::String>& userID() const { return userID_; }
    std::string userIDText() const;

    std::shared_ptr<base::String> username;
    std::shared_ptr<base::URL> avatarURL;
    std::shared_ptr<base::String> cityID;
    std::shared_ptr<base::Date> birthday;
    std::shared_ptr<base::URL> posterURL;
    std::shared_ptr<base::String> phoneNumber;
    std::shared_ptr<QVPromo> promo;
    std::shared_ptr<QVProgram> firstProgram;
    std::shared_ptr<base::String> introduction;
    std::shared_ptr<base::Date> refreshDate;
    std::shared_ptr<QVAddress> address;
    bool isAuthor = false;
    bool isLogged = false;
    bool isBanSpeak = false;
    bool isKickOut = false;
    std::int64_t gender = 0;
    std::int64_t level = 0;
    std::int64_t authorLevel = 0;
    std::int64_t currentEXP = 0;
    std::int64_t upgradeNeededEXP = 0;
    std::int64_t idealMoney = 0;
    std::int64_t unreadNewsfeedNumber = 0;

    // The current profile; null when signed out. Safe from any thread.
    static std::shared_ptr<QVProfile> currentProfile();
    // Installs a profile (the same or an equal one does nothing): stores it
    // (null removes the entry) and posts QVProfileDidChangeNotification on
    // the main thread.
    static void setCurrentProfile(const std::shared_ptr<QVProfile>& profile);
    // The user-defaults entry.
    static void cacheProfile(const std::shared_ptr<QVProfile>& profile);
    static std::shared_ptr<QVProfile> fetchCachedProfile();
    static constexpr std::string_view kCurrentProfileDefaultsKey = "com.korvu.quenvar.QVKProfile.currentProfile";

    // Equality over the compared fields; absent never equals absent.
    bool isEqualToProfile(const QVProfile& other) const;
    bool isEqual(const base::Object& other) const override;
    std::size_t hash() const override;
    // A new profile with every field; address and programs are copies.
    std::shared_ptr<base::Object> copy() const override;
    std::string description() const override;

    // The profile's archive and the way back; damaged bytes give an error.
    base::Result<std::string> archivedBytes() const;
    static base::Result<std::shared_ptr<QVProfile>> fromArchivedBytes(std::string_view bytes);

    // Tests: forgets the current profile without storing or posting anything.
    static void resetCurrentForTesting();

private:
    std::shared_ptr<base::String> userID_;
};

#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/base/Error.h"
#include "platform/base/Object.h"

class QVAccessToken;

namespace base {
class Keychain;
class UserDefaults;
} // namespace base

// What a store of the current token offers.
class QVAccessTokenCacheing {
public:
    virtual ~QVAccessTokenCacheing() = default;
    virtual std::shared_ptr<QVAccessToken> fetchAccessToken() = 0;
    virtual void cacheAccessToken(const std::shared_ptr<QVAccessToken>& token) = 0;
    // A failure to store is logged and, when `error` is given, handed back.
    virtual void cacheAccessToken(const std::shared_ptr<QVAccessToken>& token, std::optional<base::Error>* error) = 0;
    virtual void clearCache() = 0;
};

// Keeps one token in a keychain item, beside a guard UUID that also lives in
// the user defaults. A keychain item whose UUID does not match the defaults
// (the defaults were wiped, the app reinstalled) is deleted, never restored.
// The secret key therefore never reaches the user defaults: only the guard does.
class QVAccessTokenCache : public base::Object, public QVAccessTokenCacheing {
    QV_CLASS(QVAccessTokenCache, base::Object)
public:
    // The app's keychain and standard defaults.
    QVAccessTokenCache();
    // Other stores (tests); both must outlive the cache.
    QVAccessTokenCache(base::Keychain& keychain, base::UserDefaults& defaults);

    std::shared_ptr<QVAccessToken> fetchAccessToken() override;
    void cacheAccessToken(const std::shared_ptr<QVAccessToken>& token) override;
    void cacheAccessToken(const std::shared_ptr<QVAccessToken>& token, std::optional<base::Error>* error) override;
    void clearCache() override;

    // The keychain item and the defaults key.
    const std::string& service() const { return service_; }
    static constexpr std::string_view kAccount = "com.korvu.quenvar.accessTokenInformationKey";
    static constexpr std::string_view kGuardDefaultsKey = "com.korvu.quenvar.accessTokenInformationKey";
    static constexpr std::string_view kTokenUUIDKey = "tokenUUID";
    static constexpr std::string_view kTokenEncodedKey = "tokenEncoded";

private:
    base::Keychain& keychain() const;
    base::UserDefaults& defaults() const;

    base::Keychain* keychain_ = nullptr;      // null: the shared keychain
    base::UserDefaults* defaults_ = nullptr;  // null: the standard defaults
    std::string service_;
};

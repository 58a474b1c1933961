#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Object.h"
#include "platform/base/Result.h"

namespace base {
class Data;
class Date;
class String;
} // namespace base

// Where a token came from.
inline constexpr std::string_view kQVAccessTokenPlatformQuenVarSignIn = "QuenVarSignIn";
inline constexpr std::string_view kQVAccessTokenPlatformQuenVarSignUp = "QuenVarSignUp";
inline constexpr std::string_view kQVAccessTokenPlatformWechat = "Wechat";
inline constexpr std::string_view kQVAccessTokenPlatformTencentQQ = "TencentQQ";
inline constexpr std::string_view kQVAccessTokenPlatformSinaWeibo = "SinaWeibo";
// The tourist token the request layer fetches when nobody is signed in.
inline constexpr std::string_view kQVAccessTokenPlatformTourist = "quenvartemp";

// Posted (object: QVAccessToken's class record) whenever the current token is replaced.
inline constexpr std::string_view QVAccessTokenDidChangeNotification =
    "com.korvu.quenvar.QVAccessTokenData.QVAccessTokenDidChangeNotification";
// User-info keys of the token and the profile change notifications.
inline constexpr std::string_view QVAccessTokenChangeNewKey = "QVAccessTokenChangeNewKey";
inline constexpr std::string_view QVAccessTokenChangeOldKey = "QVAccessTokenChangeOldKey";

// The credential that signs every request: an immutable value. The class
// holds the process-wide current token; replacing it can store it in the
// keychain and always announces the change.
class QVAccessToken : public base::Object {
    QV_CLASS(QVAccessToken, base::Object)
    struct Passkey {};

public:
    using StringPtr = std::shared_ptr<base::String>;
    using DatePtr = std::shared_ptr<base::Date>;

    // Any value may be null. There is no empty token.
    static std::shared_ptr<QVAccessToken> create(StringPtr userID, StringPtr platform, StringPtr tokenString,
                                                 StringPtr secretKey, StringPtr zbtk, DatePtr expirationDate,
                                                 DatePtr refreshDate);
    // Convenience for callers holding plain text: empty texts stay absent,
    // the expiration is the distant future and the refresh date is now.
    static std::shared_ptr<QVAccessToken> make(std::string_view userID, std::string_view platform,
                                               std::string_view tokenString, std::string_view secretKey,
                                               std::string_view zbtk = {});

    QVAccessToken(Passkey, StringPtr userID, StringPtr platform, StringPtr tokenString, StringPtr secretKey,
                  StringPtr zbtk, DatePtr expirationDate, DatePtr refreshDate);

    const StringPtr& userID() const { return userID_; }
    const StringPtr& platform() const { return platform_; }
    const StringPtr& tokenString() const { return tokenString_; }
    const StringPtr& secretKey() const { return secretKey_; }
    const StringPtr& zbtk() const { return zbtk_; }
    const DatePtr& expirationDate() const { return expirationDate_; }
    const DatePtr& refreshDate() const { return refreshDate_; }

    // Plain-text views ("" when absent), for signing and comparisons.
    std::string userIDText() const;
    std::string tokenText() const;
    std::string secretKeyText() const;

    // Whether a request may be signed with it: token string and secret key
    // each longer than five characters.
    bool canSignRequests() const;
    // Whether it belongs to a signed-in user: a user id longer than one character.
    bool belongsToUser() const;

    // The current token; null when there is none. Safe from any thread.
    static std::shared_ptr<QVAccessToken> currentAccessToken();
    // Same as setCurrentAccessToken(token, true).
    static void setCurrentAccessToken(const std::shared_ptr<QVAccessToken>& token);
    // Replaces the current token (the same object does nothing), stores it in
    // the keychain cache (null clears it) when `cahce` is set, and posts
    // QVAccessTokenDidChangeNotification on the main thread.
    static void setCurrentAccessToken(const std::shared_ptr<QVAccessToken>& token, bool cahce);

    // Value equality: every field present and equal on both sides.
    bool isEqualToAccessToken(const QVAccessToken& other) const;
    bool isEqual(const base::Object& other) const override;
    std::size_t hash() const override;
    // Tokens are immutable: a copy is the same object.
    std::shared_ptr<base::Object> copy() const override;
    // Lists the fields for logs, with the token string, secret key and zbtk redacted.
    std::string description() const override;

    // The token's own archive (a keyed archive of its seven fields under
    // their fixed keys) and the way back; damaged bytes give an error.
    base::Result<std::string> archivedBytes() const;
    static base::Result<std::shared_ptr<QVAccessToken>> fromArchivedBytes(std::string_view bytes);

    // Tests: forgets the current token without storing or posting anything.
    static void resetCurrentForTesting();

private:
    StringPtr userID_;
    StringPtr platform_;
    StringPtr tokenString_;
    StringPtr secretKey_;
    StringPtr zbtk_;
    DatePtr expirationDate_;
    DatePtr refreshDate_;
};

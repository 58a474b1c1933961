#include "app/QVCore/QVAccessTokenCache.h"

#include <spdlog/spdlog.h>

#include "app/QVCore/QVAccessToken.h"
#include "platform/base/Bundle.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Data.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Keychain.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"
#include "platform/base/String.h"
#include "platform/base/UserDefaults.h"
#include "platform/base/Uuid.h"

QV_REGISTER_CLASS(QVAccessTokenCache)

namespace {

std::string serviceName() {
    std::string identifier;
    if (auto bundle = base::Bundle::main()) identifier = bundle->bundleIdentifier();
    return "com.korvu.quenvar.tokencache." + identifier;
}

// The error text never carries the item's contents.
std::string describeError(const base::Error& error) { return error.domain + " " + std::to_string(error.code); }

} // namespace

QVAccessTokenCache::QVAccessTokenCache() : service_(serviceName()) {}

QVAccessTokenCache::QVAccessTokenCache(base::Keychain& keychain, base::UserDefaults& defaults)
    : keychain_(&keychain), defaults_(&defaults), service_(serviceName()) {}

base::Keychain& QVAccessTokenCache::keychain() const { return keychain_ ? *keychain_ : base::Keychain::shared(); }

base::UserDefaults& QVAccessTokenCache::defaults() const {
    return defaults_ ? *defaults_ : base::UserDefaults::standard();
}

void QVAccessTokenCache::cacheAccessToken(const std::shared_ptr<QVAccessToken>& token) {
    cacheAccessToken(token, nullptr);
}

void QVAccessTokenCache::cacheAccessToken(const std::shared_ptr<QVAccessToken>& token,
                                          std::optional<base::Error>* error) {
    if (!token) {
        clearCache();
        return;
    }
    auto guard = defaults().stringForKey(kGuardDefaultsKey);
    if (!guard) {
        guard = base::String::make(base::makeUuidString());
        defaults().setObject(guard, kGuardDefaultsKey);
        defaults().synchronize();
    }
    auto fail = [&](const base::Error& failure) {
        spdlog::error("存储QVAccessTokens失败:{}", describeError(failure));
        if (error) *error = failure;
    };
    auto tokenBytes = token->archivedBytes();
    if (!tokenBytes) return fail(tokenBytes.error());
    auto item = base::Dictionary::make({{kTokenUUIDKey, guard}, {kTokenEncodedKey, base::Data::make(*tokenBytes)}});
    auto itemBytes = base::KeyedArchiver::archivedBytes(item);
    if (!itemBytes) return fail(itemBytes.error());
    // The token of the last run, set again at launch: the store already holds
    // it, and rewriting it (sealed afresh, synced to disk) held up the start.
    if (auto stored = keychain().data(service_, kAccount); stored && *stored == *itemBytes) return;
    if (auto saved = keychain().setData(service_, kAccount, *itemBytes); !saved) fail(saved.error());
}

std::shared_ptr<QVAccessToken> QVAccessTokenCache::fetchAccessToken() {
    auto guard = defaults().stringForKey(kGuardDefaultsKey);
    std::optional<std::string> itemBytes = keychain().data(service_, kAccount);
    if (!itemBytes) return nullptr;
    auto item = base::KeyedUnarchiver::unarchivedObjectOfClass<base::Dictionary>(*itemBytes, {});
    std::shared_ptr<base::String> storedGuard;
    if (item && *item) storedGuard = (*item)->objectForKeyAs<base::String>(kTokenUUIDKey);
    // Absent never matches: an item without a guard in the defaults came from
    // an earlier installation and is not to be trusted.
    if (!guard || !storedGuard || !guard->isEqual(*storedGuard)) {
        clearCache();
        return nullptr;
    }
    auto encoded = (*item)->objectForKeyAs<base::Data>(kTokenEncodedKey);
    if (!encoded) return nullptr;
    auto token = QVAccessToken::fromArchivedBytes(encoded->view());
    if (!token) {
        spdlog::warn("the cached access token could not be read: {}", describeError(token.error()));
        return nullptr;
    }
    return *token;
}

void QVAccessTokenCache::clearCache() {
    if (auto removed = keychain().remove(service_, kAccount); !removed) {
        spdlog::error("删除QVAccessTokens失败:{}", describeError(removed.error()));
    }
    defaults().removeObjectForKey(kGuardDefaultsKey);
    defaults().synchronize();
}

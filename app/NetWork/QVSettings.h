#pragma once

#include <memory>

class QVAccessTokenCache;

// Process-wide settings objects.
class QVSettings {
public:
    // The one keychain-backed token cache, created on first use.
    static std::shared_ptr<QVAccessTokenCache> accessTokenCache();
};

#include "app/NetWork/QVSettings.h"

#include "app/QVCore/QVAccessTokenCache.h"

std::shared_ptr<QVAccessTokenCache> QVSettings::accessTokenCache() {
    static const std::shared_ptr<QVAccessTokenCache> cache = std::make_shared<QVAccessTokenCache>();
    return cache;
}

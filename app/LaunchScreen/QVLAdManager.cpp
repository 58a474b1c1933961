#include "app/LaunchScreen/QVLAdManager.h"

#include <algorithm>
#include <cstdint>

#include "app/LaunchScreen/QVLAdAsset.h"
#include "app/LaunchScreen/QVLSAdToken.h"
#include "app/LaunchScreen/QVLUtility.h"
#include "platform/base/Array.h"
#include "platform/base/Date.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"

struct QVLAdManager::Refresh {
    std::shared_ptr<QVLSAdToken> token;
    std::optional<Assets> assets;
    std::vector<std::string> pictures;  // to cache
};

namespace {

std::int64_t adReplyMilliseconds(const base::Dictionary* dictionary, std::string_view key) {
    auto number = QVLUtility::dictionaryObjectForKey<base::Number>(dictionary, key);
    return number ? number->longLongValue() : 0;
}

std::shared_ptr<base::URL> adReplyURL(const base::Dictionary* dictionary, std::string_view key) {
    auto text = QVLUtility::dictionaryObjectForKey<base::String>(dictionary, key);
    return text ? base::URL::URLWithString(text->utf8()) : nullptr;
}

std::shared_ptr<base::Date> adReplyDate(std::int64_t milliseconds) {
    return base::Date::make(double(milliseconds) / 1000);
}

} // namespace

const std::shared_ptr<QVLAdManager>& QVLAdManager::sharedInstance() {
    static const std::shared_ptr<QVLAdManager> manager = make();
    return manager;
}

std::shared_ptr<QVLAdManager> QVLAdManager::make() {
    auto manager = std::make_shared<QVLAdManager>(Passkey{});
    manager->token_ = QVLSAdToken::fetchAdToken();
    manager->assets_ = QVLAdAsset::fetchAdAssets();
    manager->checkForUpdates();
    return manager;
}

void QVLAdManager::checkForUpdates() {
    std::optional<std::string> sign;
    if (token_ && token_->tokenString()) sign = token_->tokenString()->utf8();
    std::weak_ptr<QVLAdManager> weakSelf = weak_from_this();
    refreshing_ = true;
    request_ = QVLUtility::fetchLaunchScreenAdvertisementWithTokenString(
        sign, [weakSelf](const std::shared_ptr<const base::Dictionary>& data, const std::optional<base::Error>& error) {
            auto strong = weakSelf.lock();
            if (!strong) return;
            if (error || !data) {
                strong->refreshing_ = false;
                return;
            }
            // What the parse needs, taken here so the worker touches nothing of the manager.
            auto current = strong->token_;
            const std::int64_t nowMs = std::int64_t(base::Date::now()->timeIntervalSince1970() * 1000);
            base::DispatchQueue::global().async([weakSelf, data, current, nowMs] {
                auto sign = QVLUtility::dictionaryObjectForKey<base::String>(data.get(), "sign");
                const std::int64_t timestamp = adReplyMilliseconds(data.get(), "timestamp");
                auto refresh = std::make_shared<Refresh>();
                bool unchanged = !sign || timestamp / 1000 == 0;
                if (!unchanged) {
                    refresh->token = QVLSAdToken::initWithTokenString(sign, adReplyDate(timestamp));
                    unchanged = current && current->isEqual(*refresh->token);
                }
                if (!unchanged) {
                    auto items = QVLUtility::dictionaryObjectForKey<base::Array>(data.get(), "items");
                    if (items && !items->empty()) {
                        Assets kept;
                        for (std::size_t i = 0; i < items->count(); ++i) {
                            auto item = std::dynamic_pointer_cast<base::Dictionary>(items->objectAtIndex(i));
                            if (!item || !QVLUtility::dictionaryObjectForKey<base::Number>(item.get(), "end")) continue;
                            const std::int64_t end = adReplyMilliseconds(item.get(), "end");
                            if (end < nowMs) continue;
                            auto asset = QVLAdAsset::initWithName(
                                QVLUtility::dictionaryObjectForKey<base::String>(item.get(), "name"),
                                adReplyURL(item.get(), "smallUrl"), adReplyURL(item.get(), "bigUrl"),
                                adReplyURL(item.get(), "link"), adReplyDate(adReplyMilliseconds(item.get(), "start")),
                                adReplyDate(end));
                            if (!asset->isValid()) continue;
                            if (asset->fullscreenURL()) refresh->pictures.push_back(asset->fullscreenURL()->absoluteString());
                            kept.push_back(std::move(asset));
                        }
                        std::stable_sort(kept.begin(), kept.end(),
                                         [](const auto& a, const auto& b) { return a->compare(*b) < 0; });
                        refresh->assets = std::move(kept);
                    }
                }
                base::DispatchQueue::main().async([weakSelf, refresh, unchanged] {
                    auto manager = weakSelf.lock();
                    if (!manager) return;
                    if (!unchanged) manager->apply(*refresh);
                    manager->refreshing_ = false;
                });
            });
        });
}

void QVLAdManager::apply(const Refresh& refresh) {
    QVLAdAsset::cacheAdAssets(refresh.assets ? &*refresh.assets : nullptr);
    QVLSAdToken::cacheAdToken(refresh.token);
    assets_ = refresh.assets;
    token_ = refresh.token;
    // The image library lives on the main thread.
    for (const auto& picture : refresh.pictures) QVLUtility::cacheImageWithURL(picture);
}

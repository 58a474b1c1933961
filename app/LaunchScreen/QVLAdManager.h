#pragma once
// Keeps the list of current launch ads: starts from the stored list and asks
// the platform for a newer one at every launch, sending the token of the
// list it has; new ads are parsed off the main thread, their pictures
// cached at once, and the list and token stored in the user defaults.

#include <memory>
#include <optional>
#include <vector>

#include "app/NetWork/BaseRequest.h"

class QVLAdAsset;
class QVLSAdToken;

class QVLAdManager : public std::enable_shared_from_this<QVLAdManager> {
    struct Passkey {};

public:
    using Assets = std::vector<std::shared_ptr<QVLAdAsset>>;

    // The process-wide manager, built (and refreshing) on first use.
    static const std::shared_ptr<QVLAdManager>& sharedInstance();
    // A manager of its own: the stored list at once, then a refresh.
    static std::shared_ptr<QVLAdManager> make();
    explicit QVLAdManager(Passkey) {}

    // Asks for the list again.
    void checkForUpdates();
    // Sorted by start time; nothing when there is no list.
    const std::optional<Assets>& assets() const { return assets_; }
    const std::optional<Assets>& availableAdAseets() const { return assets_; }
    const std::shared_ptr<QVLSAdToken>& token() const { return token_; }
    // From checkForUpdates() until its answer has been handled.
    bool isRefreshing() const { return refreshing_; }

private:
    struct Refresh;
    void apply(const Refresh& refresh);

    std::optional<Assets> assets_;
    std::shared_ptr<QVLSAdToken> token_;
    BaseRequest::Pointer request_;
    bool refreshing_ = false;
};

#pragma once

// The viewer's free stars on one screen: it fetches the status once
// ("v1/star/get"), asks again 3 s later while the server says it is not
// ready (at most 4 times in the manager's life), then counts new stars up
// itself with a one-shot timer per star until today's pool or the total cap
// is used up. A status always sets the count, so stars held after the daily
// gain cap can still be sent; accrual runs only while today's pool lasts.
//
// Main thread. Timers reach the manager through a weak proxy and stop with
// it; the status request keeps it until its reply has run. The delegate is
// weak and cleared by clearMemory.

#include <cstdint>
#include <memory>

#include "app/Room/Controllers/QVStarDelegate.h"
#include "platform/base/Object.h"

namespace base {
class Timer;
}
class StarInfoObject;

class QVStarManager : public base::Object {
    QV_CLASS(QVStarManager, base::Object)
public:
    static constexpr double kRetrySeconds = 3;
    static constexpr std::int64_t kMaxRetries = 4;

    static std::shared_ptr<QVStarManager> create();
    QVStarManager();
    ~QVStarManager() override;

    std::shared_ptr<QVStarDelegate> starDelegate() const { return starDelegate_.lock(); }
    void setStarDelegate(std::weak_ptr<QVStarDelegate> delegate) { starDelegate_ = std::move(delegate); }

    // Disables the send button and asks the server at once.
    void reloadStar();
    void onGetStarPresentTimer();
    void restartNextStarTimer(float seconds);
    void onStarPresentTimer();
    // Lowers the count by what was sent (never below 0).
    void updateStarPresent(std::int64_t sent);
    void updateStarPresentCount(std::int64_t count);
    std::int64_t getStarPresentCount() const { return presentStarCount_; }
    std::int64_t getStarPresentTodayPoolSize() const { return starPresentTodayPoolSize_; }
    void clearMemory();

    // The status reply (the request's success handler).
    void didReceiveStatus(const std::shared_ptr<StarInfoObject>& info);

    const std::shared_ptr<StarInfoObject>& starPresentInfo() const { return starPresentInfo_; }
    std::int64_t getStarPresentRetryTimes() const { return getStarPresentRetryTimes_; }
    bool accruing() const { return starPresentTimer_ != nullptr; }
    bool retryPending() const { return getStarPresentTimer_ != nullptr; }

private:
    std::shared_ptr<base::Timer> oneShot(double seconds, void (QVStarManager::*action)());

    std::weak_ptr<QVStarDelegate> starDelegate_;
    std::shared_ptr<base::Timer> starPresentTimer_;
    std::shared_ptr<base::Timer> getStarPresentTimer_;
    std::shared_ptr<StarInfoObject> starPresentInfo_;
    std::int64_t starPresentTodayPoolSize_ = 0;
    std::int64_t getStarPresentRetryTimes_ = 0;
    std::int64_t presentStarCount_ = 0;
};

#pragma once

// Asks the user, after enough launches, to rate the app in the store or to
// send feedback instead, and stops asking once either was chosen. The
// counters live in the user defaults; every write is flushed at once.
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/ui/AlertView.h"

namespace ui {
class ViewController;
}

inline constexpr std::string_view kQVRateAppCheckCountKey = "RateAppCheckCount";
inline constexpr std::string_view kQVRateAppSuccessKey = "RateAppSuccess";
inline constexpr std::string_view kQVRateAppRejectKey = "RateAppReject";
inline constexpr std::string_view kQVRateAppHasDisplayedKey = "RateAppHasDisplayed";
inline constexpr std::string_view kQVRateAppAlertTitle = "亲，喜欢“岚屿”嘛？我们需要您的评价 ";
// The store's app link for this app.
inline constexpr std::string_view kQVRateAppStoreLink = "itms-apps://itunes.apple.com/app/id1099836521";

class QVRateAppManager : public ui::AlertViewDelegate, public std::enable_shared_from_this<QVRateAppManager> {
public:
    static std::shared_ptr<QVRateAppManager> sharedManager();

    // Makes the feedback screen (its type given); until the feedback screen
    // installs itself there is none, and "我要反馈" shows nothing.
    using FeedbackScreenFactory = std::function<std::shared_ptr<ui::ViewController>(std::int64_t type)>;
    static void setFeedbackScreenFactory(FeedbackScreenFactory factory);

    std::int64_t checkCount() const;
    void setCheckCount(std::int64_t count);
    bool success() const;
    void setSuccess(bool value);
    // Set only when the feedback screen was really shown.
    bool reject() const;
    void setReject(bool value);
    bool hasDisplayed() const;
    void setHasDisplayed(bool value);

    // Counts a launch; shows the prompt at the 5th, then every 20th.
    void checkRateTheApp();
    void showAlert();
    // The prompt on screen, if any.
    std::shared_ptr<ui::AlertView> alert() const { return alert_; }

    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;

    static constexpr std::int64_t kFirstPromptLaunches = 5;
    static constexpr std::int64_t kLaterPromptLaunches = 20;

private:
    std::shared_ptr<ui::AlertView> alert_;
};

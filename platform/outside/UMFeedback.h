#pragma once

// The analytics platform's feedback service: a screen posts the user's text
// (a dictionary: "content", optional "contact", "remark"); the service answers
// its delegate once per post, on the main thread, with no error on success.
// Spoken to through the outside-platform simulator ("sim/feedback").

#include <memory>
#include <optional>
#include <string>

#include "platform/base/Error.h"
#include "platform/base/Object.h"

namespace base {
class Dictionary;
}

namespace outside {

class UMFeedbackDataDelegate {
public:
    virtual ~UMFeedbackDataDelegate() = default;
    virtual void postFinishedWithError(const std::optional<base::Error>& error) = 0;
    virtual void getFinishedWithError(const std::optional<base::Error>&) {}
};

class UMFeedback {
public:
    static UMFeedback& sharedInstance();

    void setAppkey(std::string appKey, std::weak_ptr<UMFeedbackDataDelegate> delegate);
    void setDelegate(std::weak_ptr<UMFeedbackDataDelegate> delegate);
    std::shared_ptr<UMFeedbackDataDelegate> delegate() const { return delegate_.lock(); }
    const std::string& appKey() const { return appKey_; }

    // The answer goes to whichever delegate is set when it arrives.
    void post(const std::shared_ptr<const base::Dictionary>& feedback);

private:
    std::string appKey_;
    std::weak_ptr<UMFeedbackDataDelegate> delegate_;
};

inline constexpr std::string_view kUMFeedbackErrorDomain = "UMFeedbackErrorDomain";

} // namespace outside

#pragma once

// The roles an outside-platform adapter can play: taking part in the launch,
// taking the links its platform sends back, and running an authorisation.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Error.h"
#include "platform/base/Object.h"

namespace base {
class Dictionary;
class URL;
}
namespace ui {
class ViewController;
}

class QVTPPLaunchable {
public:
    virtual ~QVTPPLaunchable() = default;
    virtual bool applicationDidFinishLaunchingWithOptions(const std::shared_ptr<const base::Dictionary>& launchOptions) = 0;
};

class QVTPPOpenable {
public:
    virtual ~QVTPPOpenable() = default;
    virtual bool applicationOpenURLSourceApplicationAnnotation(const std::shared_ptr<base::URL>& url,
                                                               const std::string& sourceApplication,
                                                               const base::ObjectPtr& annotation) = 0;
    virtual bool applicationHandleOpenURL(const std::shared_ptr<base::URL>& url) = 0;
    virtual bool applicationOpenURLOptions(const std::shared_ptr<base::URL>& url,
                                           const std::shared_ptr<const base::Dictionary>& options) = 0;
};

class QVTPPAuthorizable {
public:
    // (response, error): the platform's response and no error, or no response and an error.
    using Handler = std::function<void(const base::ObjectPtr& response, const std::optional<base::Error>& error)>;

    virtual ~QVTPPAuthorizable() = default;
    virtual void authorizeWithPermissions(const std::vector<std::string>& permissions,
                                          const std::weak_ptr<ui::ViewController>& viewController,
                                          Handler handler) = 0;
};

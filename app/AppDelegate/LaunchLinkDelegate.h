#pragma once

// The launcher's application delegate until the app shell's own exists: it
// hands every link another app opens in this one to the outside-platform manager.

#include "platform/base/ApplicationDelegate.h"

class LaunchLinkDelegate : public base::ApplicationDelegate {
public:
    std::optional<bool> applicationOpenURL(const std::shared_ptr<base::URL>& url, const std::string& sourceApplication,
                                           const base::ObjectPtr& annotation) override;
};

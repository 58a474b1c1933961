#pragma once

// The analytics platform's update prompt: the newer version with a skip and
// an update button; the update button opens the platform's link (refused
// unless it is an http, https, itms-apps or itms-services link). Main thread.

#include <memory>
#include <string>

#include "platform/ui/AlertView.h"

class QVAnalyticsUpdatePrompt : public ui::AlertViewDelegate,
                                public std::enable_shared_from_this<QVAnalyticsUpdatePrompt> {
public:
    struct Texts {
        std::string title;
        std::string cancelButton;
        std::string otherButton;
    };
    QVAnalyticsUpdatePrompt(std::string version, std::string link, std::string note);

    void show(const Texts& texts);
    const std::shared_ptr<ui::AlertView>& alertView() const { return alertView_; }
    const std::string& link() const { return link_; }

    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;

    // "3.10.1" > "3.9": numeric parts, missing ones are 0.
    static bool isNewerVersion(const std::string& offered, const std::string& current);

private:
    std::string version_;
    std::string link_;
    std::string note_;
    std::shared_ptr<ui::AlertView> alertView_;
};

#include "app/NetWork/QVAnalyticsUpdatePrompt.h"

#include <spdlog/spdlog.h>

#include <cctype>
#include <vector>

#include "app/NetWork/QVUpdateLink.h"
#include "platform/base/Application.h"

namespace {

std::vector<unsigned long> qvUpdatePromptVersionParts(const std::string& version) {
    std::vector<unsigned long> parts;
    unsigned long part = 0;
    bool digits = false;
    for (char c : version) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            if (part < 100000000) part = part * 10 + unsigned(c - '0');
            digits = true;
        } else if (c == '.') {
            parts.push_back(part);
            part = 0;
            digits = false;
        } else {
            break;  // "3.2.0-beta": the numbers before the tag
        }
    }
    if (digits || !parts.empty()) parts.push_back(part);
    return parts;
}

} // namespace

QVAnalyticsUpdatePrompt::QVAnalyticsUpdatePrompt(std::string version, std::string link, std::string note)
    : version_(std::move(version)), link_(std::move(link)), note_(std::move(note)) {}

bool QVAnalyticsUpdatePrompt::isNewerVersion(const std::string& offered, const std::string& current) {
    auto a = qvUpdatePromptVersionParts(offered);
    auto b = qvUpdatePromptVersionParts(current);
    if (a.empty()) return false;
    const std::size_t count = std::max(a.size(), b.size());
    a.resize(count, 0);
    b.resize(count, 0);
    return a > b;
}

void QVAnalyticsUpdatePrompt::show(const Texts& texts) {
    std::string message = version_;
    if (!note_.empty()) message += "\n" + note_;
    alertView_ = ui::AlertView::create(texts.title, message, weak_from_this(), texts.cancelButton, {texts.otherButton});
    alertView_->show();
}

void QVAnalyticsUpdatePrompt::clickedButtonAtIndex(ui::AlertView& alert, int index) {
    if (&alert != alertView_.get() || index != alert.firstOtherButtonIndex()) return;
    if (!QVUpdateLinkIsOpenable(link_)) {
        spdlog::warn("analytics: an update link of another scheme was refused");
        return;
    }
    base::Application::shared().openURL(link_);
}

#include "app/Shell/QVAppGlobalSwitchManager.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "platform/base/Date.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/base/UserDefaults.h"

namespace {

bool switchBoolValue(const base::Dictionary& data, std::string_view key) {
    if (auto number = data.objectForKeyAs<base::Number>(key)) return number->boolValue();
    if (auto text = data.objectForKeyAs<base::String>(key)) return text->boolValue();
    return false;
}

// Texts are stored as received; a number is kept as its decimal text.
std::shared_ptr<base::String> switchTextValue(const base::Dictionary& data, std::string_view key) {
    if (auto text = data.objectForKeyAs<base::String>(key)) return text;
    if (auto number = data.objectForKeyAs<base::Number>(key)) return base::String::make(number->stringValue());
    return nullptr;
}

std::shared_ptr<base::String> switchRatioValue(const base::Dictionary& data) {
    std::int64_t ratio = 0;
    if (auto number = data.objectForKeyAs<base::Number>("ratio")) {
        ratio = number->longLongValue();
    } else if (auto text = data.objectForKeyAs<base::String>("ratio")) {
        ratio = text->longLongValue();
    } else {
        return nullptr;
    }
    return base::String::make(std::to_string(ratio));
}

} // namespace

QVAppGlobalSwitchManager& QVAppGlobalSwitchManager::shareManager() {
    static QVAppGlobalSwitchManager manager;
    return manager;
}

void QVAppGlobalSwitchManager::sendAppGlobalRequest() {
    auto last = base::UserDefaults::standard().dateForKey(kQVAppGlobalSwitchLastRequestDateKey);
    if (last) {
        double since = -last->timeIntervalSinceNow();
        auto wholeSeconds = static_cast<long long>(std::trunc(since));
        if (since >= 0 && wholeSeconds <= kRefreshIntervalSeconds) return;
    }
    request();
}

void QVAppGlobalSwitchManager::request() {
    if (running_) running_->cancel();
    running_ = BaseRequest::sendGetRequestWithMethod(
        "v1/switch/biz/get", nullptr,
        [](const base::ObjectPtr&, const base::ObjectPtr& data, const std::optional<base::Error>& error) {
            shareManager().running_ = nullptr;
            auto switches = std::dynamic_pointer_cast<base::Dictionary>(data);
            if (error || !switches) {
                spdlog::info("switches: fetch failed; trying again at the next activation");
                return;
            }
            UserGlobalSetting::setAppGlobalSwitchMsgLiveRedpack(
                switchBoolValue(*switches, "liveRedpack"), switchBoolValue(*switches, "liveGift"),
                switchTextValue(*switches, "liveTopic"), switchTextValue(*switches, "liveTopicWithTheme"),
                switchTextValue(*switches, "userShareTopic"), switchTextValue(*switches, "userShareTopicWithTheme"),
                switchTextValue(*switches, "shareRedPackets"), switchTextValue(*switches, "sharePraiseWin"),
                switchRatioValue(*switches));
            auto& defaults = base::UserDefaults::standard();
            defaults.setObject(base::Date::now(), kQVAppGlobalSwitchLastRequestDateKey);
            defaults.synchronize();
        });
}

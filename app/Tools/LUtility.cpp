#include "app/Tools/LUtility.h"

#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/QVNumberFormatter.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/Number.h"
#include "platform/base/Regex.h"
#include "platform/base/String.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Transform3D.h"

namespace {

bool systemVersionAtLeast(std::string_view version) {
    return DeviceQVAdd::compareNumerically(base::DeviceSettings::shared().systemVersion(), version) >= 0;
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return parts;
}

} // namespace

bool LUtility::isHigherIOS6() { return systemVersionAtLeast("6.0"); }

bool LUtility::isHigherIOS7() {
    static const bool answer = systemVersionAtLeast("7.0");
    return answer;
}

std::shared_ptr<base::MutableDictionary> LUtility::urlQueryInfo(std::string_view query) {
    if (query.empty()) return nullptr;
    auto info = base::MutableDictionary::make();
    for (std::string_view part : split(query, '&')) {
        auto pieces = split(part, '=');
        if (pieces.size() != 2) continue;
        info->setObjectForKey(base::String::make(pieces[1]), pieces[0]);
    }
    return info;
}

std::string LUtility::machineModel() { return DeviceQVAdd::machineModel(); }

std::string LUtility::currentDevice() { return base::DeviceSettings::shared().systemVersion(); }

bool LUtility::isValidateEmail(std::string_view text) {
    static const auto pattern = base::Regex::compile("^[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}$");
    return pattern && pattern->search(text);
}

std::string LUtility::changeNumberFormat(std::int64_t number) {
    return QVNumberFormatter::localizedStringWithDecimalStyleFromNumber(*base::Number::make(static_cast<long long>(number)));
}

std::shared_ptr<ui::KeyframeAnimation> LUtility::selectAnimation() {
    auto animation = ui::KeyframeAnimation::create("transform");
    for (double factor : {1.0, 1.4, 0.84, 1.05, 1.0}) animation->values.emplace_back(ui::Transform3D::scale(factor, factor, 1));
    animation->keyTimes = {0, 0.25, 0.5, 0.75, 1};
    auto ease = ui::TimingFunction::named(ui::TimingFunction::Name::EaseInEaseOut);
    animation->timingFunctions.assign(4, ease);
    animation->duration = 0.6;
    return animation;
}

#include "app/FansGroup/Checkin/QVCheckinText.h"

#include "app/FansGroup/Checkin/QVFGCheckinTableData.h"
#include "app/Tools/QVNumberFormatter.h"
#include "platform/base/Bundle.h"
#include "platform/base/Number.h"
#include "platform/base/Range.h"
#include "platform/base/Regex.h"
#include "platform/gfx/Color.h"
#include "platform/typeset/AttributedString.h"

namespace checkin_text {

std::string localized(std::string_view key) {
    if (auto bundle = base::Bundle::main()) return bundle->localizedString(key, "", "QuenVar");
    return std::string(key);
}

std::optional<std::string> fill(std::string_view format, const std::vector<std::string>& arguments) {
    std::string out;
    std::size_t used = 0;
    std::size_t at = 0;
    while (at < format.size()) {
        if (format.compare(at, 2, "{}") == 0) {
            if (used == arguments.size()) return std::nullopt;
            out += arguments[used++];
            at += 2;
        } else {
            out += format[at++];
        }
    }
    if (used != arguments.size()) return std::nullopt;
    return out;
}

std::string yesterdayLine(bool ownGroup, const std::string& podcastName, std::int64_t yesterdayCount) {
    const std::string number =
        QVNumberFormatter::localizedStringWithDecimalStyleFromNumber(*base::Number::make(yesterdayCount));
    std::optional<std::string> line =
        ownGroup ? fill(localized("CheckinCalendar.yesterdayNumber"), {number})
                 : fill(localized("CheckinCalendar.yesterdayNumberAsPodcasts"), {podcastName, number});
    return line.value_or(std::string());
}

std::shared_ptr<typeset::AttributedString> prompt(std::int64_t list, const QVFGCheckinTableData* data) {
    std::string text;
    if (list == 0) {
        const auto count = data ? static_cast<std::int64_t>(data->dCount) : 0;
        const auto rank = data ? static_cast<std::int64_t>(data->dRank) : 0;
        text = "今日已有" + std::to_string(count) + "人签到，日榜单排在第" + std::to_string(rank) + "名！";
    } else if (list == 1) {
        const auto count = data ? data->mCount : 0;
        const auto rank = data ? data->mRank : 0;
        text = "本月已有" + std::to_string(count) + "人签到，月榜单排在第" + std::to_string(rank) + "名！";
    } else {
        return nullptr;
    }
    auto attributed = typeset::AttributedString::make(text);
    attributed->setForegroundColor(base::Range{0, attributed->length()}, gfx::Color::fromWhite(0.49));
    static const auto numbers = base::Regex::compile("[0-9]\\d*");
    if (numbers) {
        for (const auto& match : numbers.value().matches(text))
            attributed->setForegroundColor(match.range, gfx::Color(0.96, 0.67, 0.69));
    }
    return attributed;
}

} // namespace checkin_text

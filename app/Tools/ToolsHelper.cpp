#include "app/Tools/ToolsHelper.h"

#include <cfloat>
#include <cstdio>
#include <limits>
#include <system_error>
#include <utility>
#include <unicode/ubrk.h>

#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/Category/KeyedUnarchiverQVAdd.h"
#include "app/Tools/UserHomeTownObject.h"
#include "platform/base/AppEvent.h"
#include "platform/base/AppFolders.h"
#include "platform/base/Array.h"
#include "platform/base/Bundle.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Null.h"
#include "platform/base/Number.h"
#include "platform/base/PropertyList.h"
#include "platform/base/String.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/TextMeasurer.h"

namespace {

constexpr std::int64_t kTenThousand = 10000;
constexpr std::int64_t kTenMillion = 10000000;
constexpr std::int64_t kHundredMillion = 100000000;
constexpr std::int64_t kGiftCountLimit = 99999;

std::string formattedNumber(const char* format, auto value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

std::string whole(std::int64_t value, const char* unit = "") {
    return formattedNumber("%lld", static_cast<long long>(value)) + unit;
}

std::string oneDecimal(double value, const char* unit) { return formattedNumber("%.1f", value) + unit; }

double unitWidth(char16_t unit) { return unit >= 32 && unit <= 126 ? 0.5 : 1.0; }

std::shared_ptr<base::String> codeText(const base::ObjectPtr& value) {
    if (auto text = base::as<base::String>(value)) return text;
    if (auto number = base::as<base::Number>(value)) return base::String::make(number->stringValue());
    return nullptr;
}

bool isWhitespaceOrLineBreak(char16_t unit) {
    switch (unit) {
    case ' ': case '\t': case '\n': case '\r': case 0x0B: case 0x0C: case 0x85: case 0xA0: case 0x1680:
    case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
        return true;
    default:
        return unit >= 0x2000 && unit <= 0x200A;
    }
}

bool isEmojiSequence(const std::u16string& units, std::size_t start, std::size_t end) {
    char16_t h = units[start];
    std::size_t length = end - start;
    if (h >= 0xD800 && h <= 0xDBFF) {
        if (length < 2) return false;
        char16_t low = units[start + 1];
        char32_t codePoint = 0x10000 + ((static_cast<char32_t>(h) - 0xD800) << 10) + (low - 0xDC00);
        return codePoint >= 0x1D000 && codePoint <= 0x1F77F;
    }
    if (length >= 2) return units[start + 1] == 0x20E3;
    return (h >= 0x2100 && h <= 0x27FF) || (h >= 0x2B05 && h <= 0x2B07) || (h >= 0x2934 && h <= 0x2935) ||
           (h >= 0x3297 && h <= 0x3299) || h == 0x00A9 || h == 0x00AE || h == 0x303D || h == 0x3030 ||
           h == 0x2B55 || h == 0x2B1C || h == 0x2B1B || h == 0x2B50;
}

bool archive(const base::ObjectPtr& object, const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error && !std::filesystem::is_directory(path.parent_path())) return false;
    return base::KeyedArchiver::archiveRootObjectToFile(object, path).ok();
}

std::filesystem::path missionConfigPath() { return ToolsHelper::commonPath() / "missionConfig"; }

} // namespace

ToolsHelper& ToolsHelper::shareInstance() {
    static base::NoDestructor<ToolsHelper> shared(loadBundledProvinces());
    return *shared;
}

ToolsHelper::ToolsHelper(std::shared_ptr<base::Array> provinces) : provinces_(std::move(provinces)) {
    memoryWarning_ = base::NotificationCenter::defaultCenter().addObserver(
        base::ApplicationDidReceiveMemoryWarningNotification, nullptr,
        [this](const base::Notification&) { clearHomeTownDataMap(); });
}

std::shared_ptr<base::Array> ToolsHelper::loadBundledProvinces() {
    auto path = base::Bundle::main()->pathForResource("hometown", "plist");
    if (!path) return nullptr;
    auto list = base::PropertyList::readFile(*path);
    return list ? base::as<base::Array>(list.value()) : nullptr;
}

std::shared_ptr<UserHomeTownObject> ToolsHelper::getHomwTownObjectWithCityCode(std::string_view cityCode) {
    if (homeTownCount() == 0) resetHomeTownData();
    std::lock_guard lock(mutex_);
    if (!homeTownMap_) return nullptr;
    return base::as<UserHomeTownObject>(homeTownMap_->objectForKey(cityCode));
}

void ToolsHelper::resetHomeTownData() {
    auto map = std::make_shared<base::MutableDictionary>();
    if (provinces_) {
        for (const auto& entry : *provinces_) {
            auto province = base::as<base::Dictionary>(entry);
            if (!province) continue;
            auto provinceName = base::as<base::String>(province->objectForKey("province"));
            auto cities = base::as<base::Array>(province->objectForKey("cities"));
            if (!cities) continue;
            for (const auto& cityEntry : *cities) {
                auto city = base::as<base::Dictionary>(cityEntry);
                if (!city) continue;
                // A city without a code cannot be looked up; leave it out.
                auto code = codeText(city->objectForKey("cityID"));
                if (!code) continue;
                auto hometown = std::make_shared<UserHomeTownObject>();
                hometown->city = base::as<base::String>(city->objectForKey("cityName"));
                hometown->cityCode = code;
                hometown->province = provinceName;
                map->setObjectForKey(hometown, code);
            }
        }
    }
    std::lock_guard lock(mutex_);
    homeTownMap_ = std::move(map);
}

void ToolsHelper::clearHomeTownDataMap() {
    std::lock_guard lock(mutex_);
    homeTownMap_.reset();
}

std::size_t ToolsHelper::homeTownCount() const {
    std::lock_guard lock(mutex_);
    return homeTownMap_ ? homeTownMap_->count() : 0;
}

std::string ToolsHelper::getCurrentSystem() {
    std::lock_guard lock(mutex_);
    if (!currentSystem_) currentSystem_ = DeviceQVAdd::machineModel();
    return *currentSystem_;
}

std::string ToolsHelper::getCurrentDevice() {
    std::lock_guard lock(mutex_);
    if (!currentDevice_) currentDevice_ = base::DeviceSettings::shared().systemVersion();
    return *currentDevice_;
}

gfx::Size ToolsHelper::calculateSize(std::string_view text, double maxWidth, double fontSize) {
    return calculateSize(text, gfx::Size(maxWidth, DBL_MAX), fontSize);
}

gfx::Size ToolsHelper::calculateSizeByFont(const std::shared_ptr<const typeset::Font>& font, std::string_view text,
                                           double maxWidth) {
    if (stringIsEmpty(text)) return gfx::Size::zero();
    return typeset::measureText(text, font, {maxWidth, DBL_MAX});
}

gfx::Size ToolsHelper::calculateSize(std::string_view text, gfx::Size containSize, double fontSize) {
    if (stringIsEmpty(text)) return gfx::Size::zero();
    return typeset::measureText(text, typeset::Font::systemFont(fontSize), containSize);
}

double ToolsHelper::calculateSingleLineHeight(double fontSize) {
    return calculateSize("text", DBL_MAX, fontSize).height;
}

std::filesystem::path ToolsHelper::documentPath() { return base::AppFolders::documents(); }

std::filesystem::path ToolsHelper::commonPath() {
    auto path = documentPath() / "common";
    std::error_code ignored;
    std::filesystem::create_directories(path, ignored);
    return path;
}

std::filesystem::path ToolsHelper::persistFileDir() { return documentPath() / "persistDir"; }

std::filesystem::path ToolsHelper::dataFilePathForKey(std::string_view key, std::int64_t userId) {
    return documentPath().string() + "/persistDir/User_persistence_" + whole(userId) + "_object_" + std::string(key);
}

bool ToolsHelper::setObjectToFile(const base::ObjectPtr& object, std::string_view key, std::int64_t userId) {
    return archive(object, dataFilePathForKey(key, userId));
}

base::ObjectPtr ToolsHelper::objectInFileForKey(std::string_view key, std::int64_t userId,
                                                const std::vector<std::string>& allowedClasses) {
    return unarchiveObjectWithFile(dataFilePathForKey(key, userId), allowedClasses);
}

bool ToolsHelper::setMissionConfigToFile(const base::ObjectPtr& object) { return archive(object, missionConfigPath()); }

base::ObjectPtr ToolsHelper::missionConfigObjectInFile(const std::vector<std::string>& allowedClasses) {
    return unarchiveObjectWithFile(missionConfigPath(), allowedClasses);
}

bool ToolsHelper::stringIsEmpty(const base::ObjectPtr& value) {
    if (!value || base::is<base::Null>(value)) return true;
    auto text = base::as<base::String>(value);
    return text && stringIsEmpty(text->view());
}

namespace {

// One UTF-8 character at `at`: its code point and byte length; a broken
// sequence reads as U+FFFD one byte long.
std::pair<char32_t, std::size_t> utf8At(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = 0;
    char32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2, code = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, code = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, code = lead & 0x07;
    else return {0xFFFD, 1};
    if (at + length > text.size()) return {0xFFFD, 1};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return {0xFFFD, 1};
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {0xFFFD, 1};
    return {code, length};
}

bool isControl(char32_t code) { return code < 0x20 || (code >= 0x7F && code < 0xA0); }

} // namespace

std::string ToolsHelper::displayText(std::string_view text, double maxWidth) {
    std::string shown;
    double width = 0;
    for (std::size_t at = 0; at < text.size();) {
        const auto [code, length] = utf8At(text, at);
        const std::string_view piece = text.substr(at, length);
        at += length;
        const bool blank = code == '\t' || code == '\n' || code == '\r';
        if (isControl(code) && !blank) continue;
        // As stringLen weighs UTF-16 units: a character beyond the BMP is two.
        const double weight = blank ? 0.5 : code > 0xFFFF ? 2.0 : unitWidth(static_cast<char16_t>(code));
        if (width + weight > maxWidth) {
            shown += "…";
            break;
        }
        width += weight;
        if (blank) shown += ' ';
        else if (code == 0xFFFD && length == 1) shown += "\uFFFD";
        else shown += piece;
    }
    return shown;
}

bool ToolsHelper::isBlankLine(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const auto [code, length] = utf8At(text, at);
        at += length;
        if (isControl(code) || code == 0xFEFF || code == 0x200B) continue;
        if (code > 0xFFFF || !isWhitespaceOrLineBreak(static_cast<char16_t>(code))) return false;
    }
    return true;
}

bool ToolsHelper::stringIsEmpty(std::string_view text) {
    for (char16_t unit : base::String::make(text)->utf16())
        if (!isWhitespaceOrLineBreak(unit)) return false;
    return true;
}

std::string ToolsHelper::shortPrice(std::int64_t amount) {
    if (amount < kTenThousand) return whole(amount);
    if (amount % kTenThousand == 0) return whole(amount / kTenThousand, "万");
    return oneDecimal(static_cast<double>(amount) / kTenThousand, "万");
}

std::string ToolsHelper::shortFansCount(std::int64_t count) {
    if (count >= kHundredMillion) {
        if (count % kHundredMillion == 0) return whole(count / kHundredMillion, "亿");
        return oneDecimal(static_cast<double>(count) / kHundredMillion, "亿");
    }
    if (count >= kTenMillion) {
        if (count % kTenMillion == 0) return whole(count / kTenMillion, "千万");
        return oneDecimal(static_cast<double>(count) / kTenMillion, "千万");
    }
    return shortPrice(count);
}

std::int64_t ToolsHelper::stringLen(std::string_view text) {
    double width = 0;
    for (char16_t unit : base::String::make(text)->utf16()) width += unitWidth(unit);
    return static_cast<std::int64_t>(width);
}

std::string ToolsHelper::shortString(std::string_view text, std::int64_t length) {
    if (text.empty()) return {};
    auto string = base::String::make(text);
    std::u16string units = string->utf16();
    std::size_t cut = units.size();
    double width = 0;
    for (std::size_t i = 0; i < units.size(); ++i) {
        width += unitWidth(units[i]);
        if (width >= static_cast<double>(length)) {
            cut = i;
            break;
        }
    }
    if (cut + 1 < units.size()) return string->substringToIndex(cut)->utf8() + "...";
    return string->utf8();
}

bool ToolsHelper::stringContainsEmoji(std::string_view text) {
    std::u16string units = base::String::make(text)->utf16();
    if (units.empty()) return false;
    UErrorCode status = U_ZERO_ERROR;
    UBreakIterator* characters = ubrk_open(UBRK_CHARACTER, "", reinterpret_cast<const UChar*>(units.data()),
                                           static_cast<int32_t>(units.size()), &status);
    if (U_FAILURE(status)) {
        if (characters) ubrk_close(characters);
        return false;
    }
    bool found = false;
    for (int32_t start = ubrk_first(characters), end = ubrk_next(characters); end != UBRK_DONE && !found;
         start = end, end = ubrk_next(characters))
        found = isEmojiSequence(units, static_cast<std::size_t>(start), static_cast<std::size_t>(end));
    ubrk_close(characters);
    return found;
}

std::int64_t ToolsHelper::getGiftInputMaxNumber(std::int64_t price, std::int64_t coins) {
    if (price < 1) return kGiftCountLimit;
    std::int64_t count = coins / price;
    if (count >= kGiftCountLimit) return kGiftCountLimit;
    if (count <= 100) return count;
    return count / 100 * 100;
}

#include "app/LaunchScreen/QVLUtility.h"

#include <charconv>
#include <cstdio>

#include "app/Tools/Category/BundleQVAdd.h"
#include "app/Tools/Category/CommonFunc.h"
#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/base/Array.h"
#include "platform/base/Bundle.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/String.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/webimage/ImageManager.h"

namespace {

std::shared_ptr<ui::Button> launchUtilityButton(gfx::Rect frame, std::string_view normal, std::string_view highlighted) {
    auto button = ui::Button::create(ui::ButtonType::Custom, frame);
    button->setBackgroundImage(ImageResource::imageForKey(normal), ui::ControlState::Normal);
    button->setBackgroundImage(ImageResource::imageForKey(highlighted), ui::ControlState::Highlighted);
    button->setTitle(std::nullopt);
    button->setAdjustsImageWhenHighlighted(false);
    button->sizeToFit();
    return button;
}

std::optional<double> launchUtilityNumber(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '{')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '}')) text.remove_suffix(1);
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace

std::string QVLUtility::deviceSubtype() {
    if (DeviceQVAdd::isPad()) return {};
    char text[32];
    std::snprintf(text, sizeof text, "%.0fh", ui::Screen::main().bounds().size.height);
    return text;
}

std::string QVLUtility::orientationStringWithNumber(std::int64_t orientation) {
    return orientation == kOrientationPortrait || orientation == kOrientationPortraitUpsideDown ? "portrait"
                                                                                               : "landscape";
}

void QVLUtility::arrayAddObject(const std::shared_ptr<base::MutableArray>& array, const base::ObjectPtr& object) {
    if (array && object) array->addObject(object);
}

std::optional<std::pair<double, double>> QVLUtility::sizeFromString(std::string_view text) {
    auto comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    auto width = launchUtilityNumber(text.substr(0, comma));
    auto height = launchUtilityNumber(text.substr(comma + 1));
    if (!width || !height) return std::nullopt;
    return std::make_pair(*width, *height);
}

std::optional<std::string> QVLUtility::launchImageNameWithOrientation(std::int64_t orientation) {
    auto bundle = base::Bundle::main();
    auto images = std::dynamic_pointer_cast<base::Array>(bundle->objectForInfoDictionaryKey("UILaunchImages"));
    if (!images) return std::nullopt;
    const gfx::Size screen = ui::Screen::main().bounds().size;
    const std::string wanted = orientationStringWithNumber(orientation) == "portrait" ? "Portrait" : "Landscape";
    std::optional<std::string> name;
    for (std::size_t i = 0; i < images->count(); ++i) {
        auto entry = std::dynamic_pointer_cast<base::Dictionary>(images->objectAtIndex(i));
        auto sizeText = dictionaryObjectForKey<base::String>(entry.get(), "UILaunchImageSize");
        auto entryOrientation = dictionaryObjectForKey<base::String>(entry.get(), "UILaunchImageOrientation");
        auto entryName = dictionaryObjectForKey<base::String>(entry.get(), "UILaunchImageName");
        if (!sizeText || !entryOrientation || !entryName) continue;
        auto size = sizeFromString(sizeText->utf8());
        if (!size || size->first != screen.width || size->second != screen.height) continue;
        if (entryOrientation->utf8() == wanted) name = entryName->utf8();
    }
    return name;
}

std::optional<std::filesystem::path> QVLUtility::qv_ls_launchImagePath() {
    auto name = launchImageNameWithOrientation(kOrientationPortrait);
    if (!name) return std::nullopt;
    auto bundle = base::Bundle::main();
    return BundleQVAdd::pathForScaledResource(*name, "png", bundle->resourcePath());
}

std::shared_ptr<ui::Button> QVLUtility::skipButton() {
    return launchUtilityButton({0, 0, 49, 30}, "launch_screen_skip_bg", "launch_screen_skip_hl_bg");
}

std::shared_ptr<ui::Button> QVLUtility::startButton() {
    return launchUtilityButton({0, 0, 251, 47}, "launch_screen_start_bg", "launch_screen_start_hl_bg");
}

BaseRequest::Pointer QVLUtility::fetchLaunchScreenAdvertisementWithTokenString(
    const std::optional<std::string>& tokenString, AdvertisementCompletion completion) {
    auto parameters = base::MutableDictionary::make();
    parameters->setObjectForKey(base::String::make(tokenString.value_or("-1")), "sign");
    return BaseRequest::sendGetRequestWithMethod(
        "v1/start/ads", parameters,
        [completion = std::move(completion)](const base::ObjectPtr&, const base::ObjectPtr& data,
                                             const std::optional<base::Error>& error) {
            if (completion) completion(std::dynamic_pointer_cast<const base::Dictionary>(data), error);
        });
}

void QVLUtility::cacheImageWithURL(const std::string& url, std::function<void(std::shared_ptr<gfx::Image>)> completion) {
    webimage::ImageManager::shared().loadImage(
        url, 0,
        [completion = std::move(completion)](std::shared_ptr<gfx::Image> image, std::optional<base::Error>,
                                             webimage::CacheKind, const std::string&) {
            if (completion) completion(std::move(image));
        });
}

std::uint64_t QVLUtility::hashWithLong(std::uint64_t value) { return CommonFunc::hashWithLong(value); }

std::uint64_t QVLUtility::hashWithIntegerAndInteger(std::uint64_t a, std::uint64_t b) {
    return CommonFunc::hashWithInteger(a, b);
}

std::uint64_t QVLUtility::hashWithIntegerArray(std::span<const std::uint64_t> values) {
    return CommonFunc::hashWithIntegerArray(values);
}

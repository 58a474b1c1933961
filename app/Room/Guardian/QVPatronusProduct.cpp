#include "app/Room/Guardian/QVPatronusProduct.h"

#include <cctype>
#include <limits>

#include "app/Room/Guardian/GuardianText.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/base/ClassRegistration.h"

QV_REGISTER_CLASS(QVPatronusProductFunction, QV_PROPERTY(type))
QV_REGISTER_CLASS(QVPatronusProduct, QV_PROPERTY(validTimeInterval), QV_PROPERTY(price))

namespace {

// Leading white space, a sign and digits, saturated at the bounds.
template <class T>
T leadingInteger(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long double value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long double>(std::numeric_limits<T>::max()) + 1) break;
    }
    if (negative) value = -value;
    if (value > static_cast<long double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    if (value < static_cast<long double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
    return static_cast<T>(value);
}

std::shared_ptr<QVPatronusProductFunction> privilege(std::string_view name, std::string_view normal,
                                                     std::string_view granted, std::int64_t type, bool available) {
    auto made = QVPatronusProductFunction::productFunctionWithName(
        guardianText(name), "", "", ImageResource::QVImageNamed(normal),
        granted.empty() ? nullptr : ImageResource::QVImageNamed(granted), type);
    made->setAvailable(available);
    return made;
}

QVPatronusProduct::Functions privileges(bool year) {
    return {
        privilege("身份图标", "guardian_privilege_identity_highlight", "", 0, true),
        privilege("专享礼物", "guardian_privilege_present", "", 1, true),
        privilege("守护位置", "guardian_privilege_sofa", "", 2, true),
        privilege("排序靠前", "guardian_privilege_rank_normal", "guardian_privilege_rank_highlight", 3, year),
        privilege("影分身", "guardian_privilege_both_normal", "guardian_privilege_both_highlight", 4, year),
    };
}

} // namespace

std::shared_ptr<QVPatronusProductFunction> QVPatronusProductFunction::productFunctionWithName(
    const std::string& name, const std::string& description, const std::string& locale) {
    auto made = std::make_shared<QVPatronusProductFunction>();
    made->localizedName = name;
    made->localizedDescription = description;
    made->locale = locale.empty() ? "zh_CN" : locale;
    return made;
}

std::shared_ptr<QVPatronusProductFunction> QVPatronusProductFunction::productFunctionWithName(
    const std::string& name, const std::string& description, const std::string& locale,
    const std::shared_ptr<gfx::Image>& normalImage, const std::shared_ptr<gfx::Image>& highlightedImage,
    std::int64_t productFunctionType) {
    auto made = productFunctionWithName(name, description, locale);
    made->normalImage = normalImage;
    made->highlightedImage = highlightedImage ? highlightedImage : normalImage;
    made->type = productFunctionType;
    return made;
}

std::int64_t QVPatronusProduct::priceFromText(const std::string& text) { return leadingInteger<std::int64_t>(text); }

std::int32_t QVPatronusProduct::intValueOfText(const std::string& text) { return leadingInteger<std::int32_t>(text); }

const QVPatronusProduct::Functions& QVPatronusProduct::commonProductFunctions() {
    static const Functions list = privileges(false);
    return list;
}

const QVPatronusProduct::Functions& QVPatronusProduct::yearProductFunctions() {
    static const Functions list = privileges(true);
    return list;
}

std::shared_ptr<QVPatronusProduct> QVPatronusProduct::patronusProductWithPrice(
    const std::string& price, const std::string& localizedName, const std::string& productIdentifier,
    const std::string& localizedDescription, const Functions& funtions, const std::string& /*localizedTitle*/,
    std::uint64_t validTimeInterval) {
    auto made = std::make_shared<QVPatronusProduct>();
    made->price = priceFromText(price);
    made->localizedName = localizedName;
    made->localizedDescription = localizedDescription;
    made->productIdentifier = productIdentifier;
    made->functionArray = funtions;
    made->functions = funtions;
    made->validTimeInterval = validTimeInterval;
    made->localizedTitle = validTimeInterval == 12 ? guardianText("尊享年费会员")
                                                   : guardianFormat("%zi个月", static_cast<long long>(validTimeInterval));
    return made;
}

std::vector<std::shared_ptr<QVPatronusProduct>> QVPatronusProduct::patronusProductsWithMonthlyPrice(
    const std::string& monthly, const std::string& annual) {
    const std::int64_t month = intValueOfText(monthly);
    auto product = [&](std::int64_t months, std::string_view name) {
        auto text = guardianText(name);
        return patronusProductWithPrice(std::to_string(month * months), text, "", text, commonProductFunctions(), "",
                                        static_cast<std::uint64_t>(months));
    };
    auto yearName = guardianText("一年守护");
    return {product(1, "一个月守护"), product(3, "三个月守护"), product(6, "半年守护"),
            patronusProductWithPrice(annual, yearName, "", yearName, yearProductFunctions(), "", 12)};
}

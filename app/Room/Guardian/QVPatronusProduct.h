#pragma once
// Guardian status sold in four lengths (1, 3, 6 and 12 months), built from
// the two prices the server publishes, each with the privileges it grants.
// Value objects: nothing changes them after they are built.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Object.h"

namespace gfx {
class Image;
}

// One privilege; kind 4 is the limited-time one.
class QVPatronusProductFunction : public base::Object {
    QV_CLASS(QVPatronusProductFunction, base::Object)
public:
    bool isAvailable() const { return available_; }
    void setAvailable(bool available) { available_ = available; }
    std::shared_ptr<gfx::Image> normalImage;
    std::int64_t type = 0;
    std::shared_ptr<gfx::Image> highlightedImage;
    std::string localizedName;
    std::string localizedDescription;
    std::string locale = "zh_CN";

    // Available; the locale "zh_CN" when none is given.
    static std::shared_ptr<QVPatronusProductFunction> productFunctionWithName(const std::string& name,
                                                                              const std::string& description,
                                                                              const std::string& locale);
    // The granted image is the normal one when none is given.
    static std::shared_ptr<QVPatronusProductFunction> productFunctionWithName(
        const std::string& name, const std::string& description, const std::string& locale,
        const std::shared_ptr<gfx::Image>& normalImage, const std::shared_ptr<gfx::Image>& highlightedImage,
        std::int64_t productFunctionType);

private:
    bool available_ = true;
};

class QVPatronusProduct : public base::Object {
    QV_CLASS(QVPatronusProduct, base::Object)
public:
    using Functions = std::vector<std::shared_ptr<QVPatronusProductFunction>>;

    std::uint64_t validTimeInterval = 0; // months
    std::int64_t price = 0;              // coins, whole
    std::string priceLocale = "zh_CN";
    std::string productIdentifier;
    std::string localizedDescription;
    std::string localizedName;
    Functions functions;                 // unordered in meaning; the same privileges
    std::string localizedTitle;
    Functions functionArray;             // display order

    // Exactly four products: 1, 3, 6 and 12 months.
    static std::vector<std::shared_ptr<QVPatronusProduct>> patronusProductsWithMonthlyPrice(const std::string& monthly,
                                                                                           const std::string& annual);
    // The title argument is replaced by the rule of the length.
    static std::shared_ptr<QVPatronusProduct> patronusProductWithPrice(const std::string& price,
                                                                       const std::string& localizedName,
                                                                       const std::string& productIdentifier,
                                                                       const std::string& localizedDescription,
                                                                       const Functions& funtions,
                                                                       const std::string& localizedTitle,
                                                                       std::uint64_t validTimeInterval);
    // The privilege lists, built once each and shared by every product.
    static const Functions& commonProductFunctions();
    static const Functions& yearProductFunctions();
    // A decimal text as a price: leading digits (and sign), 0 for none; saturated to 64 bits.
    static std::int64_t priceFromText(const std::string& text);
    // The monthly price as the server's text is read: a 32-bit integer, saturated.
    static std::int32_t intValueOfText(const std::string& text);
};

#include "app/QVCore/QVAddress.h"

#include <array>

#include "app/QVCore/PresentAndEqual.h"
#include "app/QVCore/QVCoreProperty.h"
#include "app/Tools/Category/CommonFunc.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(QVAddress,
                  QV_NAMED_PROPERTY(country_, "country", base::attr::readonly, base::attr::copy),
                  QV_NAMED_PROPERTY(state_, "state", base::attr::readonly, base::attr::copy),
                  QV_NAMED_PROPERTY(city_, "city", base::attr::readonly, base::attr::copy),
                  QV_NAMED_PROPERTY(street_, "street", base::attr::readonly, base::attr::copy),
                  QV_NAMED_PROPERTY(postalCode_, "postalCode", base::attr::readonly, base::attr::copy))

namespace {

constexpr std::string_view kCountryKey = "QV_ADDRESS_COUNTRY";
constexpr std::string_view kStateKey = "QV_ADDRESS_STATE";
constexpr std::string_view kCityKey = "QV_ADDRESS_CITY";
constexpr std::string_view kStreetKey = "QV_ADDRESS_STREET";
constexpr std::string_view kPostalCodeKey = "QV_ADDRESS_POSTAL_CODE";

std::shared_ptr<base::String> copiedText(const std::shared_ptr<base::String>& value) {
    return value ? std::static_pointer_cast<base::String>(value->copy()) : nullptr;
}

} // namespace

std::shared_ptr<QVAddress> QVAddress::create(StringPtr country, StringPtr state, StringPtr city, StringPtr street,
                                             StringPtr postalCode) {
    auto address = std::make_shared<QVAddress>();
    address->country_ = copiedText(country);
    address->state_ = copiedText(state);
    address->city_ = copiedText(city);
    address->street_ = copiedText(street);
    address->postalCode_ = copiedText(postalCode);
    return address;
}

bool QVAddress::isEqualToAddress(const QVAddress& other) const {
    return presentAndEqual(country_, other.country_) && presentAndEqual(state_, other.state_) && presentAndEqual(city_, other.city_) &&
           presentAndEqual(street_, other.street_) && presentAndEqual(postalCode_, other.postalCode_);
}

bool QVAddress::isEqual(const base::Object& other) const {
    if (this == &other) return true;
    auto address = dynamic_cast<const QVAddress*>(&other);
    return address && isEqualToAddress(*address);
}

std::size_t QVAddress::hash() const {
    auto hashOf = [](const StringPtr& value) -> std::uint64_t { return value ? value->hash() : 0; };
    const std::array<std::uint64_t, 5> values{hashOf(country_), hashOf(state_), hashOf(city_), hashOf(street_),
                                              hashOf(postalCode_)};
    return static_cast<std::size_t>(CommonFunc::hashWithIntegerArray(values));
}

std::shared_ptr<base::Object> QVAddress::copy() const {
    return create(country_, state_, city_, street_, postalCode_);
}

std::string QVAddress::toString() const {
    std::string text;
    auto addLine = [&](const std::string& line) {
        if (line.empty()) return;
        if (!text.empty()) text += '\n';
        text += line;
    };
    auto join = [](std::initializer_list<const StringPtr*> parts) {
        std::string line;
        for (const StringPtr* part : parts) {
            if (!*part || (*part)->utf8().empty()) continue;
            if (!line.empty()) line += ' ';
            line += (*part)->utf8();
        }
        return line;
    };
    addLine(join({&street_}));
    addLine(join({&city_, &state_, &postalCode_}));
    addLine(join({&country_}));
    return text;
}

void QVAddress::encodeWithCoder(base::KeyedArchiver& coder) const {
    coder.encodeObject(country_, kCountryKey);
    coder.encodeObject(state_, kStateKey);
    coder.encodeObject(city_, kCityKey);
    coder.encodeObject(street_, kStreetKey);
    coder.encodeObject(postalCode_, kPostalCodeKey);
}

bool QVAddress::initWithCoder(base::KeyedUnarchiver& coder) {
    // Read without a class check; anything but text leaves the field absent.
    auto read = [&](std::string_view key) { return base::as<base::String>(coder.decodeObject(key)); };
    country_ = read(kCountryKey);
    state_ = read(kStateKey);
    city_ = read(kCityKey);
    street_ = read(kStreetKey);
    postalCode_ = read(kPostalCodeKey);
    return !coder.hasFailed();
}

#include "app/HomeSource/QVHomeCityObject.h"

#include <mutex>

#include "platform/base/Array.h"
#include "platform/base/Bundle.h"
#include "platform/base/Dictionary.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/PropertyList.h"
#include "platform/base/String.h"

namespace {

std::string cityText(const base::Dictionary& dictionary, std::string_view key) {
    auto text = dictionary.objectForKeyAs<base::String>(std::string(key));
    return text ? text->utf8() : std::string();
}

// Containment as the list's lookups use it: an empty needle is found nowhere.
bool holds(std::string_view haystack, std::string_view needle) {
    return !needle.empty() && haystack.find(needle) != std::string_view::npos;
}

// The first city (in list order) whose `key` holds `needle`; `key` of the result is `want`.
std::optional<std::string> findCity(std::string_view key, std::string_view needle, std::string_view want) {
    auto provinces = QVHomeCityObject::getProvincesList();
    if (!provinces || needle.empty()) return std::nullopt;
    for (const auto& entry : *provinces) {
        auto province = base::as<base::Dictionary>(entry);
        auto cities = province ? province->objectForKeyAs<base::Array>("cities") : nullptr;
        if (!cities) continue;
        for (const auto& cityEntry : *cities) {
            auto city = base::as<base::Dictionary>(cityEntry);
            if (city && holds(cityText(*city, key), needle)) return cityText(*city, want);
        }
    }
    return std::nullopt;
}

std::mutex& geocoderMutex() {
    static std::mutex mutex;
    return mutex;
}

QVHomeCityObject::Geocode& geocoderOverride() {
    static QVHomeCityObject::Geocode geocode;
    return geocode;
}

} // namespace

std::shared_ptr<base::Array> QVHomeCityObject::getProvincesList() {
    static const std::shared_ptr<base::Array> list = []() -> std::shared_ptr<base::Array> {
        auto bundle = base::Bundle::main();
        auto path = bundle ? bundle->pathForResource("hometown", "plist") : std::nullopt;
        if (!path) return nullptr;
        auto read = base::PropertyList::readFile(*path);
        return read ? base::as<base::Array>(*read) : nullptr;
    }();
    return list;
}

std::optional<std::string> QVHomeCityObject::getCityName(std::string_view cityId) {
    return findCity("cityID", cityId, "cityName");
}

std::optional<std::string> QVHomeCityObject::getCityId(std::string_view cityName) {
    return findCity("cityName", cityName, "cityID");
}

std::shared_ptr<base::Dictionary> QVHomeCityObject::acquireCityCodeWithProvince(std::string_view province,
                                                                                std::string_view city) {
    auto provinces = getProvincesList();
    if (!provinces) return nullptr;
    for (const auto& entry : *provinces) {
        auto record = base::as<base::Dictionary>(entry);
        if (!record || !holds(province, cityText(*record, "province"))) continue;
        auto cities = record->objectForKeyAs<base::Array>("cities");
        if (!cities) continue;
        for (const auto& cityEntry : *cities) {
            auto found = base::as<base::Dictionary>(cityEntry);
            if (!found || !holds(cityText(*found, "cityName"), city)) continue;
            auto result = base::MutableDictionary::make();
            result->setObjectForKey(base::String::make(std::string(city)), "cityName");
            result->setObjectForKey(base::String::make(cityText(*found, "cityID")), "cityID");
            return result;
        }
    }
    return nullptr;
}

base::Error QVHomeCityObject::createErrorWithDomain(std::string_view domain, std::int64_t code,
                                                    std::shared_ptr<const base::Dictionary> userInfo) {
    return base::Error(std::string(domain), code, std::move(userInfo));
}

base::Error QVHomeCityObject::notFoundError() {
    auto info = base::MutableDictionary::make();
    info->setObjectForKey(base::String::make(std::string(kNotFoundText)), std::string(kNotFoundKey));
    return createErrorWithDomain(kErrorDomain, kNotFoundCode, info);
}

std::string QVHomeCityObject::removeSpecialChar(std::string_view suffix, std::string_view text) {
    if (!suffix.empty() && text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix)
        return std::string(text.substr(0, text.size() - suffix.size()));
    return std::string(text);
}

void QVHomeCityObject::setGeocoderForTesting(Geocode geocode) {
    std::lock_guard lock(geocoderMutex());
    geocoderOverride() = std::move(geocode);
}

void QVHomeCityObject::getCityDictionary(const std::vector<outside::Location>& locations, CityBlock block) {
    if (locations.empty()) {
        if (block) block(nullptr, notFoundError());
        return;
    }
    Geocode geocode;
    {
        std::lock_guard lock(geocoderMutex());
        geocode = geocoderOverride();
    }
    if (!geocode) geocode = &outside::Geocoder::reverseGeocodeLocation;
    // The locale goes with the call: nothing process-wide changes for it.
    geocode(locations.back(), kGeocoderLocale, [block = std::move(block)](std::optional<outside::Placemark> place) {
        if (!block) return;
        if (!place || place->locality.empty()) {
            block(nullptr, notFoundError());
            return;
        }
        auto city = acquireCityCodeWithProvince(place->administrativeArea, removeSpecialChar("市", place->locality));
        if (city) block(city, std::nullopt);
        else block(nullptr, notFoundError());
    });
}

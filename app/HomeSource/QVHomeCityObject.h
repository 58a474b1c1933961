#pragma once

// The bundle's provinces and cities ("hometown.plist": [{province, cities:
// [{cityName, cityID}]}]), read once per process: a city's name from its id,
// an id from a name, and a device location's city through the platform's
// reverse geocoder. Every match is substring containment (an empty text
// matches nothing), the first in list order winning. Lookups only read the
// shared list and may run on any thread; getCityDictionary completes on the
// main queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Error.h"
#include "platform/outside/Geocoder.h"

namespace base {
class Array;
class Dictionary;
} // namespace base

class QVHomeCityObject {
public:
    static constexpr std::string_view kErrorDomain = "com.locationSucceedErr.ErrorDomain";
    static constexpr std::int64_t kNotFoundCode = -110;
    static constexpr std::string_view kNotFoundKey = "NotFoundOfCity";
    static constexpr std::string_view kNotFoundText = "当前城市不支持定位，请手动选择需要的城市";
    // The locale the geocoder is asked to name places in, as the list does.
    static constexpr std::string_view kGeocoderLocale = "zh-Hans";

    using CityBlock = std::function<void(const std::shared_ptr<base::Dictionary>& city,
                                         const std::optional<base::Error>& error)>;
    using Geocode = std::function<void(const outside::Location&, std::string_view locale,
                                       outside::Geocoder::Completion)>;

    // Null when the bundle has no readable list.
    static std::shared_ptr<base::Array> getProvincesList();
    static std::optional<std::string> getCityName(std::string_view cityId);
    static std::optional<std::string> getCityId(std::string_view cityName);
    // {"cityName": city as given, "cityID": the id found}, or null.
    static std::shared_ptr<base::Dictionary> acquireCityCodeWithProvince(std::string_view province,
                                                                         std::string_view city);
    // Reverse-geocodes the last location (in kGeocoderLocale) and completes
    // with the city or the not-found error; an empty list fails at once.
    static void getCityDictionary(const std::vector<outside::Location>& locations, CityBlock block);
    static base::Error createErrorWithDomain(std::string_view domain, std::int64_t code,
                                             std::shared_ptr<const base::Dictionary> userInfo);
    // `text` without the trailing `suffix`, or `text` when it does not end so.
    static std::string removeSpecialChar(std::string_view suffix, std::string_view text);

    // Tests put a geocoder of their own in (null: the platform's again).
    static void setGeocoderForTesting(Geocode geocode);

private:
    static base::Error notFoundError();
};

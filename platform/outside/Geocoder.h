#pragma once

// The platform's reverse geocoder: a place's administrative area and
// locality, named in the locale asked for (the stand-in's simulator plays it).

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace outside {

struct Location {
    double latitude = 0;
    double longitude = 0;
};

struct Placemark {
    std::string administrativeArea;
    std::string locality; // empty when the place has none
};

class Geocoder {
public:
    using Completion = std::function<void(std::optional<Placemark>)>;
    // No placemark when the place is unknown or the geocoder cannot be
    // reached. The completion comes on the main queue.
    static void reverseGeocodeLocation(const Location& location, std::string_view locale, Completion completion);
};

} // namespace outside

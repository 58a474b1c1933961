#include "platform/outside/Geocoder.h"

#include <fmt/format.h>

#include <map>

#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/String.h"
#include "platform/outside/Simulator.h"

namespace outside {

namespace {

std::optional<Placemark> placemarkOfReply(const std::optional<std::string>& body) {
    if (!body) return std::nullopt;
    auto parsed = base::Json::parse(*body);
    if (!parsed) return std::nullopt;
    auto outer = base::as<base::Dictionary>(*parsed);
    auto response = outer ? outer->objectForKeyAs<base::Dictionary>("response") : nullptr;
    auto data = response ? response->objectForKeyAs<base::Dictionary>("data") : nullptr;
    auto area = data ? data->objectForKeyAs<base::String>("administrativeArea") : nullptr;
    if (!area) return std::nullopt;
    auto locality = data->objectForKeyAs<base::String>("locality");
    return Placemark{area->utf8(), locality ? locality->utf8() : std::string()};
}

} // namespace

void Geocoder::reverseGeocodeLocation(const Location& location, std::string_view locale, Completion completion) {
    std::map<std::string, std::string> fields{{"lat", fmt::format("{}", location.latitude)},
                                              {"lng", fmt::format("{}", location.longitude)},
                                              {"locale", std::string(locale)}};
    Simulator::query("geo/reverse", std::move(fields),
                     [completion = std::move(completion)](std::optional<std::string> body) {
                         if (completion) completion(placemarkOfReply(body));
                     });
}

} // namespace outside

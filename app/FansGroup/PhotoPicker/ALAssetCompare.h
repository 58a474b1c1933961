#pragma once

// Identity of a library picture: two objects for the same picture, from two
// enumerations, are equal when file name and date agree.

#include <memory>
#include <string>

namespace base {
class Date;
}
namespace media {
class PhotoAsset;
}

// The last "/"-separated component of the picture's address.
std::string uniqueFileName(const media::PhotoAsset& asset);
double timeIntervalSince1970(const media::PhotoAsset& asset);
std::shared_ptr<base::Date> propertyDate(const media::PhotoAsset& asset);
// File name then the date with six decimals.
std::string uniqueId(const media::PhotoAsset& asset);
// The same object, or the same file name and date; never equal to nothing.
bool isEqual(const media::PhotoAsset* asset, const media::PhotoAsset* other);

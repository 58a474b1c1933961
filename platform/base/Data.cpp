#include "platform/base/Data.h"

#include <algorithm>

#include "platform/base/Base64.h"
#include "platform/base/MutableData.h"

namespace base {

Data::Data(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

std::shared_ptr<Data> Data::make(std::span<const std::uint8_t> bytes) {
    return std::make_shared<Data>(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

std::shared_ptr<Data> Data::make(std::string_view bytes) {
    return std::make_shared<Data>(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

std::shared_ptr<Data> Data::adopt(std::vector<std::uint8_t> bytes) { return std::make_shared<Data>(std::move(bytes)); }

std::shared_ptr<Data> Data::fromBase64(std::string_view text) {
    auto bytes = base64Decode(text);
    if (!bytes) return nullptr;
    return adopt(std::move(*bytes));
}

std::string_view Data::view() const {
    return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()};
}

std::shared_ptr<Data> Data::subdata(Range range) const {
    std::size_t start = std::min(range.location, bytes_.size());
    std::size_t length = std::min(range.length, bytes_.size() - start);
    return make(span().subspan(start, length));
}

std::string Data::base64Encoded() const { return base64Encode(span()); }

std::string Data::hexString() const {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes_.size() * 2);
    for (std::uint8_t byte : bytes_) {
        out.push_back(kDigits[byte >> 4]);
        out.push_back(kDigits[byte & 0xF]);
    }
    return out;
}

std::shared_ptr<Data> Data::immutableCopy() const {
    if (auto me = std::dynamic_pointer_cast<Data>(copy())) return me;
    return adopt(bytes_);
}

std::shared_ptr<MutableData> Data::mutableCopy() const { return std::make_shared<MutableData>(bytes_); }

bool Data::isEqual(const Object& other) const {
    auto data = dynamic_cast<const Data*>(&other);
    return data && data->bytes_ == bytes_;
}

std::size_t Data::hash() const {
    // Hashing the first bytes is enough to spread keys and keeps big blobs cheap.
    std::string_view bytes = view().substr(0, 80);
    return std::hash<std::string_view>{}(bytes) ^ bytes_.size();
}

std::string Data::description() const {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out = "<";
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        if (i > 0 && i % 4 == 0) out.push_back(' ');
        out.push_back(kDigits[bytes_[i] >> 4]);
        out.push_back(kDigits[bytes_[i] & 0xF]);
    }
    out.push_back('>');
    return out;
}

ObjectPtr Data::copy() const {
    if (auto me = self()) return me;
    return adopt(bytes_);
}

std::shared_ptr<MutableData> MutableData::make(std::span<const std::uint8_t> bytes) {
    return std::make_shared<MutableData>(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

std::shared_ptr<MutableData> MutableData::make(std::string_view bytes) {
    return std::make_shared<MutableData>(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

std::shared_ptr<MutableData> MutableData::withLength(std::size_t length) {
    return std::make_shared<MutableData>(std::vector<std::uint8_t>(length, 0));
}

void MutableData::appendBytes(std::span<const std::uint8_t> bytes) {
    if (bytes.data() >= bytes_.data() && bytes.data() < bytes_.data() + bytes_.size()) {
        // Appending part of ourselves: copy first, the buffer may move.
        std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
        bytes_.insert(bytes_.end(), copy.begin(), copy.end());
        return;
    }
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

void MutableData::appendBytes(std::string_view bytes) {
    appendBytes(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

void MutableData::setLength(std::size_t length) { bytes_.resize(length, 0); }

void MutableData::replaceBytesInRange(Range range, std::span<const std::uint8_t> replacement) {
    std::vector<std::uint8_t> copy(replacement.begin(), replacement.end());
    std::size_t start = std::min(range.location, bytes_.size());
    std::size_t length = std::min(range.length, bytes_.size() - start);
    auto first = bytes_.begin() + static_cast<std::ptrdiff_t>(start);
    bytes_.erase(first, first + static_cast<std::ptrdiff_t>(length));
    bytes_.insert(bytes_.begin() + static_cast<std::ptrdiff_t>(start), copy.begin(), copy.end());
}

void MutableData::resetBytesInRange(Range range) {
    std::size_t start = std::min(range.location, bytes_.size());
    std::size_t length = std::min(range.length, bytes_.size() - start);
    std::fill_n(bytes_.begin() + static_cast<std::ptrdiff_t>(start), length, std::uint8_t{0});
}

void MutableData::setData(const Data& data) {
    if (&data == this) return;
    bytes_ = data.vector();
}

ObjectPtr MutableData::copy() const { return Data::adopt(bytes_); }

} // namespace base

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Object.h"
#include "platform/base/Range.h"

namespace base {

class MutableData;

// An immutable run of bytes.
class Data : public Object {
    QV_CLASS_NAMED(Data, "NSData", Object)

    static std::shared_ptr<Data> make(std::span<const std::uint8_t> bytes = {});
    static std::shared_ptr<Data> make(std::string_view bytes);
    static std::shared_ptr<Data> adopt(std::vector<std::uint8_t> bytes);
    // Nothing when the text is not valid base64 (white space is ignored).
    static std::shared_ptr<Data> fromBase64(std::string_view text);

    Data() = default;
    explicit Data(std::vector<std::uint8_t> bytes);

    std::size_t length() const { return bytes_.size(); }
    bool empty() const { return bytes_.empty(); }
    const std::uint8_t* bytes() const { return bytes_.data(); }
    std::span<const std::uint8_t> span() const { return bytes_; }
    std::string_view view() const;
    const std::vector<std::uint8_t>& vector() const { return bytes_; }

    // Clamped to the data.
    std::shared_ptr<Data> subdata(Range range) const;
    std::string base64Encoded() const;
    // Lower-case hex, two digits per byte.
    std::string hexString() const;

    bool isEqualToData(const Data& other) const { return bytes_ == other.bytes_; }

    std::shared_ptr<Data> immutableCopy() const;
    std::shared_ptr<MutableData> mutableCopy() const;

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    // "<0a0b0c0d 0e0f>" in groups of four bytes.
    std::string description() const override;
    ValueKind valueKind() const override { return ValueKind::Data; }
    ObjectPtr copy() const override;

protected:
    std::vector<std::uint8_t> bytes_;
};

using DataPtr = std::shared_ptr<Data>;

} // namespace base

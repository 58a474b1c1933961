#pragma once

#include <memory>

#include "platform/base/Data.h"

namespace base {

class MutableData : public Data {
    QV_CLASS_NAMED(MutableData, "NSMutableData", Data)

    static std::shared_ptr<MutableData> make(std::span<const std::uint8_t> bytes = {});
    static std::shared_ptr<MutableData> make(std::string_view bytes);
    static std::shared_ptr<MutableData> withLength(std::size_t length); // zero-filled

    using Data::Data;

    std::uint8_t* mutableBytes() { return bytes_.data(); }
    std::vector<std::uint8_t>& mutableVector() { return bytes_; }

    void appendBytes(std::span<const std::uint8_t> bytes);
    void appendBytes(std::string_view bytes);
    void appendData(const Data& data) { appendBytes(data.span()); }
    // Grows with zeros or truncates.
    void setLength(std::size_t length);
    void increaseLengthBy(std::size_t extra) { setLength(length() + extra); }
    // Replaces the bytes in `range` (clamped) with `replacement`.
    void replaceBytesInRange(Range range, std::span<const std::uint8_t> replacement);
    void resetBytesInRange(Range range); // zero-fills
    void setData(const Data& data);

    ObjectPtr copy() const override;
};

using MutableDataPtr = std::shared_ptr<MutableData>;

} // namespace base

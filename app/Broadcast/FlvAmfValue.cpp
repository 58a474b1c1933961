#include "app/Broadcast/FlvAmfValue.h"

#include <limits>

#include "app/Broadcast/FlvByteOrder.h"

namespace {

constexpr std::size_t kAmfMaxStringLength = std::numeric_limits<std::uint16_t>::max();
constexpr std::uint8_t kAmfObjectEnd[3] = {0x00, 0x00, 0x09};

std::unique_ptr<FlvAmfValue> amfNode(std::uint8_t kind) {
    auto node = std::make_unique<FlvAmfValue>();
    node->kind = kind;
    return node;
}

std::size_t amfWriteBytes(FlvAmfWriteCallback write, void* userData, const std::uint8_t* bytes, std::size_t length) {
    return write(bytes, length, userData);
}

std::size_t amfWriteKey(const std::string& key, FlvAmfWriteCallback write, void* userData) {
    std::uint8_t length[2];
    FlvPutBE16(length, static_cast<std::uint16_t>(key.size()));
    return amfWriteBytes(write, userData, length, 2) +
           amfWriteBytes(write, userData, reinterpret_cast<const std::uint8_t*>(key.data()), key.size());
}

std::size_t amfPropertiesSize(const FlvAmfValue& value) {
    std::size_t size = 0;
    for (std::size_t i = 0; i + 1 < value.entries.size(); i += 2)
        size += 2 + value.entries[i]->text.size() + FlvAmfValueSize(*value.entries[i + 1]);
    return size;
}

std::size_t amfWriteProperties(const FlvAmfValue& value, FlvAmfWriteCallback write, void* userData) {
    std::size_t written = 0;
    for (std::size_t i = 0; i + 1 < value.entries.size(); i += 2) {
        written += amfWriteKey(value.entries[i]->text, write, userData);
        written += FlvAmfWriteValue(*value.entries[i + 1], write, userData);
    }
    return written + amfWriteBytes(write, userData, kAmfObjectEnd, sizeof kAmfObjectEnd);
}

} // namespace

std::unique_ptr<FlvAmfValue> FlvAmfNumber(double value) {
    auto node = amfNode(FlvAmfValue::Number);
    node->number = value;
    return node;
}

std::unique_ptr<FlvAmfValue> FlvAmfBoolean(bool value) {
    auto node = amfNode(FlvAmfValue::Boolean);
    node->boolean = value ? 1 : 0;
    return node;
}

std::unique_ptr<FlvAmfValue> FlvAmfString(std::string_view text) {
    if (text.size() > kAmfMaxStringLength) return nullptr;
    auto node = amfNode(FlvAmfValue::String);
    node->text = std::string(text);
    return node;
}

std::unique_ptr<FlvAmfValue> FlvAmfObject() { return amfNode(FlvAmfValue::Object); }
std::unique_ptr<FlvAmfValue> FlvAmfEcmaArray() { return amfNode(FlvAmfValue::EcmaArray); }
std::unique_ptr<FlvAmfValue> FlvAmfStrictArray() { return amfNode(FlvAmfValue::StrictArray); }

std::unique_ptr<FlvAmfValue> FlvAmfDate(double milliseconds, std::int16_t timeZone) {
    auto node = amfNode(FlvAmfValue::Date);
    node->number = milliseconds;
    node->timeZone = timeZone;
    return node;
}

bool FlvAmfAddProperty(FlvAmfValue& container, std::string_view key, std::unique_ptr<FlvAmfValue> value) {
    if (container.kind != FlvAmfValue::Object && container.kind != FlvAmfValue::EcmaArray) return false;
    auto keyNode = FlvAmfString(key);
    if (!keyNode || !value) return false;
    container.entries.push_back(std::move(keyNode));
    container.entries.push_back(std::move(value));
    return true;
}

bool FlvAmfAppendValue(FlvAmfValue& array, std::unique_ptr<FlvAmfValue> value) {
    if (array.kind != FlvAmfValue::StrictArray || !value) return false;
    array.entries.push_back(std::move(value));
    return true;
}

std::size_t FlvAmfValueSize(const FlvAmfValue& value) {
    switch (value.kind) {
    case FlvAmfValue::Number: return 9;
    case FlvAmfValue::Boolean: return 2;
    case FlvAmfValue::String: return 3 + value.text.size();
    case FlvAmfValue::Object: return 1 + amfPropertiesSize(value) + 3;
    case FlvAmfValue::EcmaArray: return 5 + amfPropertiesSize(value) + 3;
    case FlvAmfValue::StrictArray: {
        std::size_t size = 5;
        for (const auto& entry : value.entries) size += FlvAmfValueSize(*entry);
        return size;
    }
    case FlvAmfValue::Date: return 11;
    default: return 1;
    }
}

std::size_t FlvAmfWriteValue(const FlvAmfValue& value, FlvAmfWriteCallback write, void* userData) {
    std::size_t written = amfWriteBytes(write, userData, &value.kind, 1);
    std::uint8_t scratch[10];
    switch (value.kind) {
    case FlvAmfValue::Number:
        FlvPutDouble(scratch, value.number);
        return written + amfWriteBytes(write, userData, scratch, 8);
    case FlvAmfValue::Boolean: return written + amfWriteBytes(write, userData, &value.boolean, 1);
    case FlvAmfValue::String: return written + amfWriteKey(value.text, write, userData);
    case FlvAmfValue::Object: return written + amfWriteProperties(value, write, userData);
    case FlvAmfValue::EcmaArray:
        FlvPutBE32(scratch, static_cast<std::uint32_t>(value.entries.size() / 2));
        written += amfWriteBytes(write, userData, scratch, 4);
        return written + amfWriteProperties(value, write, userData);
    case FlvAmfValue::StrictArray:
        FlvPutBE32(scratch, static_cast<std::uint32_t>(value.entries.size()));
        written += amfWriteBytes(write, userData, scratch, 4);
        for (const auto& entry : value.entries) written += FlvAmfWriteValue(*entry, write, userData);
        return written;
    case FlvAmfValue::Date:
        FlvPutDouble(scratch, value.number);
        FlvPutBE16(scratch + 8, static_cast<std::uint16_t>(value.timeZone));
        return written + amfWriteBytes(write, userData, scratch, 10);
    default: return written;
    }
}

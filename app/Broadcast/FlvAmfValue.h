#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A small AMF0 value tree, enough for the onMetaData script tag.
// Objects and ECMA arrays keep alternating entries: a key (a string node)
// and its value; a strict array keeps its values.
struct FlvAmfValue {
    enum Kind : std::uint8_t { Number = 0, Boolean = 1, String = 2, Object = 3, EcmaArray = 8, StrictArray = 10, Date = 11 };

    std::uint8_t kind = Number;  // the AMF0 type marker
    double number = 0;           // Number, Date
    std::uint8_t boolean = 0;
    std::string text;            // String, at most 65535 bytes
    std::int16_t timeZone = 0;   // Date
    std::vector<std::unique_ptr<FlvAmfValue>> entries;

    bool isList() const { return kind == Object || kind == EcmaArray || kind == StrictArray; }
};

std::unique_ptr<FlvAmfValue> FlvAmfNumber(double value);
std::unique_ptr<FlvAmfValue> FlvAmfBoolean(bool value);
// Nothing for a text longer than an AMF0 string holds (65535 bytes).
std::unique_ptr<FlvAmfValue> FlvAmfString(std::string_view text);
std::unique_ptr<FlvAmfValue> FlvAmfObject();
std::unique_ptr<FlvAmfValue> FlvAmfEcmaArray();
std::unique_ptr<FlvAmfValue> FlvAmfStrictArray();
std::unique_ptr<FlvAmfValue> FlvAmfDate(double milliseconds, std::int16_t timeZone);

// Appends key and value to an object or ECMA array. Without a value (or with
// a key no AMF0 string holds) nothing stays appended and the answer is false.
bool FlvAmfAddProperty(FlvAmfValue& container, std::string_view key, std::unique_ptr<FlvAmfValue> value);
// Appends a value to a strict array.
bool FlvAmfAppendValue(FlvAmfValue& array, std::unique_ptr<FlvAmfValue> value);

// The serialised length of a node.
std::size_t FlvAmfValueSize(const FlvAmfValue& value);

// Takes (bytes, length, user data) and answers how many bytes it took.
using FlvAmfWriteCallback = std::size_t (*)(const std::uint8_t* bytes, std::size_t length, void* userData);
// Serialises a node through the callback; answers the sum of what it took.
std::size_t FlvAmfWriteValue(const FlvAmfValue& value, FlvAmfWriteCallback write, void* userData);

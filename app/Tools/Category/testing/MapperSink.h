#pragma once

// Models with a property of every kind the model mapper knows, shared by its
// tests.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/base/Object.h"
#include "platform/base/Selector.h"
#include "platform/base/Values.h"
#include "platform/gfx/Point.h"

namespace base {
class DecimalNumber;
class URL;
class Value;
} // namespace base

namespace qv::testing {

// A small model, equal by its properties.
class MapperItem : public base::Object {
    QV_CLASS(MapperItem, base::Object)
public:
    std::int64_t itemId = 0; // "id"
    std::shared_ptr<base::String> name;

    bool isEqual(const base::Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override;
    static std::shared_ptr<base::Dictionary> modelCustomPropertyMapper();
};

class MapperSink : public base::Object {
    QV_CLASS(MapperSink, base::Object)
public:
    bool flag = false;
    std::int8_t i8 = 0;
    std::uint8_t u8 = 0;
    std::int16_t i16 = 0;
    std::uint16_t u16 = 0;
    std::int32_t i32 = 0;
    std::uint32_t u32 = 0;
    std::int64_t i64 = 0;
    std::uint64_t u64 = 0;
    float f32 = 0;
    double f64 = 0;
    long double f80 = 0;
    std::shared_ptr<base::String> text;
    std::shared_ptr<base::MutableString> mutableText;
    std::shared_ptr<base::Value> value;
    std::shared_ptr<base::Number> number;
    std::shared_ptr<base::DecimalNumber> decimal;
    std::shared_ptr<base::Data> data;
    std::shared_ptr<base::MutableData> mutableData;
    std::shared_ptr<base::Date> date;
    std::shared_ptr<base::URL> url;
    std::shared_ptr<base::Array> array;
    std::shared_ptr<base::MutableArray> mutableArray;
    std::shared_ptr<base::Array> items; // of MapperItem
    std::shared_ptr<base::Dictionary> dictionary;
    std::shared_ptr<base::MutableDictionary> mutableDictionary;
    std::shared_ptr<base::Dictionary> itemMap; // of MapperItem
    std::shared_ptr<base::Set> set;
    std::shared_ptr<base::MutableSet> mutableSet;
    std::shared_ptr<base::Set> itemSet; // of MapperItem
    std::shared_ptr<MapperItem> item;
    std::shared_ptr<base::Object> anything;
    const base::Class* cls = nullptr;
    base::Selector selector;
    std::function<void()> block;
    void* pointer = nullptr;
    const char* cString = nullptr;
    gfx::Point point;

    static std::shared_ptr<base::Dictionary> modelContainerPropertyGenericClass();
};

// Names of MapperSink's properties, in declaration order.
const std::vector<std::string>& mapperSinkPropertyNames();

// Whether two sinks hold the same values, property by property (objects by
// equality, blocks by whether they are set). On a difference, `where` names
// the property.
bool sameSink(const MapperSink& a, const MapperSink& b, std::string* where = nullptr);

} // namespace qv::testing

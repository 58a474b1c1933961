// Fuzzes the model mapper with JSON text. Reading straight from the text must
// give the same models as reading a dictionary first (or nothing on both
// sides); whatever comes out must copy to an equal model and write back out
// as JSON.
//
// The first byte picks the entry point, the rest is the text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/Tools/Category/QVModel.h"
#include "app/Tools/Category/testing/MapperSink.h"
#include "app/Tools/Category/testing/RoomListFixture.h"
#include "platform/base/Json.h"
#include "platform/base/Values.h"

namespace {

base::ObjectPtr parsed(std::string_view text) {
    auto result = base::Json::parse(text);
    return result.ok() ? result.value() : nullptr;
}

void check(bool condition) {
    if (!condition) std::abort();
}

void checkWritable(const base::Object& model) {
    base::ObjectPtr json = modelToJSONObject(model);
    if (json) check(base::Json::write(json).ok());
    (void)modelDescription(model);
    (void)modelHash(model);
}

void sink(std::string_view text) {
    using qv::testing::MapperSink;
    auto direct = modelWithJSON<MapperSink>(text);
    auto viaDictionary = modelWithDictionary<MapperSink>(parsed(text));
    check((direct == nullptr) == (viaDictionary == nullptr));
    if (!direct) return;
    check(qv::testing::sameSink(*direct, *viaDictionary));
    auto copy = std::dynamic_pointer_cast<MapperSink>(modelCopy(*direct));
    check(copy && qv::testing::sameSink(*copy, *direct));
    checkWritable(*direct);
}

void roomList(std::string_view text) {
    const base::Class* cls = &qv::testing::RoomListItem::classObject();
    auto direct = modelArrayWithClassJson(cls, text);
    auto viaDictionaries = modelArrayWithClassArray(cls, parsed(text));
    check((direct == nullptr) == (viaDictionaries == nullptr));
    if (!direct) return;
    check(direct->isEqual(*viaDictionaries));
    for (const base::ObjectPtr& item : *direct) checkWritable(*item);
}

void itemMap(std::string_view text) {
    const base::Class* cls = &qv::testing::MapperItem::classObject();
    auto direct = modelDictionaryWithClassJson(cls, text);
    auto viaDictionary = modelDictionaryWithClassDictionary(cls, parsed(text));
    check((direct == nullptr) == (viaDictionary == nullptr));
    if (direct) check(direct->isEqual(*viaDictionary));
}

void refill(std::string_view text) {
    qv::testing::MapperSink model;
    model.i64 = 1;
    model.text = base::String::make("kept");
    model.item = std::make_shared<qv::testing::MapperItem>();
    (void)modelSetWithJSON(model, text);
    checkWritable(model);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 4) {
    case 0: sink(text); break;
    case 1: roomList(text); break;
    case 2: itemMap(text); break;
    default: refill(text); break;
    }
    return 0;
}

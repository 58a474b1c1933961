#include "app/Tools/Category/testing/MapperSink.h"

#include "app/Tools/Category/QVModel.h"
#include "platform/base/Block.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/DecimalNumber.h"
#include "platform/base/Property.h"
#include "platform/base/URL.h"
#include "platform/base/Value.h"
#include "platform/gfx/GeometryEncoding.h"

namespace qv::testing {

bool MapperItem::isEqual(const base::Object& other) const { return modelIsEqual(*this, &other); }
std::size_t MapperItem::hash() const { return modelHash(*this); }
std::string MapperItem::description() const { return modelDescription(*this); }
std::shared_ptr<base::Dictionary> MapperItem::modelCustomPropertyMapper() {
    return base::Dictionary::make({{"itemId", base::String::make("id")}});
}

std::shared_ptr<base::Dictionary> MapperSink::modelContainerPropertyGenericClass() {
    auto item = MapperItem::classObject().self();
    return base::Dictionary::make({{"items", item}, {"itemMap", item}, {"itemSet", base::String::make("MapperItem")}});
}

QV_REGISTER_CLASS(MapperItem,
                  QV_PROPERTY(itemId),
                  QV_PROPERTY(name),
                  QV_CLASS_METHOD(modelCustomPropertyMapper))

QV_REGISTER_CLASS(MapperSink,
                  QV_PROPERTY(flag),
                  QV_PROPERTY(i8),
                  QV_PROPERTY(u8),
                  QV_PROPERTY(i16),
                  QV_PROPERTY(u16),
                  QV_PROPERTY(i32),
                  QV_PROPERTY(u32),
                  QV_PROPERTY(i64),
                  QV_PROPERTY(u64),
                  QV_PROPERTY(f32),
                  QV_PROPERTY(f64),
                  QV_PROPERTY(f80),
                  QV_PROPERTY(text),
                  QV_PROPERTY(mutableText),
                  QV_PROPERTY(value),
                  QV_PROPERTY(number),
                  QV_PROPERTY(decimal),
                  QV_PROPERTY(data),
                  QV_PROPERTY(mutableData),
                  QV_PROPERTY(date),
                  QV_PROPERTY(url),
                  QV_PROPERTY(array),
                  QV_PROPERTY(mutableArray),
                  QV_PROPERTY(items),
                  QV_PROPERTY(dictionary),
                  QV_PROPERTY(mutableDictionary),
                  QV_PROPERTY(itemMap),
                  QV_PROPERTY(set),
                  QV_PROPERTY(mutableSet),
                  QV_PROPERTY(itemSet),
                  QV_PROPERTY(item),
                  QV_PROPERTY(anything),
                  QV_PROPERTY(cls),
                  QV_PROPERTY(selector),
                  QV_PROPERTY(block),
                  QV_PROPERTY(pointer),
                  QV_PROPERTY(cString),
                  QV_PROPERTY(point),
                  QV_CLASS_METHOD(modelContainerPropertyGenericClass))

const std::vector<std::string>& mapperSinkPropertyNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const base::Property* property : MapperSink::classObject().properties()) list.push_back(property->name());
        return list;
    }();
    return names;
}

bool sameSink(const MapperSink& a, const MapperSink& b, std::string* where) {
    for (const base::Property* property : MapperSink::classObject().properties()) {
        base::ObjectPtr first = property->value(a);
        base::ObjectPtr second = property->value(b);
        bool same;
        if (base::is<base::Block>(first) || base::is<base::Block>(second)) {
            same = (first == nullptr) == (second == nullptr);
        } else if (!first || !second) {
            same = first == second;
        } else {
            // Mutable and immutable forms must match too.
            same = &first->objectClass() == &second->objectClass() && first->isEqual(*second);
        }
        if (!same) {
            if (where) *where = property->name();
            return false;
        }
    }
    return true;
}

} // namespace qv::testing

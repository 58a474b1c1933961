#include "app/Tools/Category/ArrayQVAdd.h"

#include <spdlog/spdlog.h>

#include <random>

#include "platform/base/Json.h"
#include "platform/base/MutableArray.h"
#include "platform/base/Null.h"

namespace {

std::mt19937_64& randomEngine() {
    thread_local std::mt19937_64 engine{std::random_device{}()};
    return engine;
}

// A uniform index in [0, bound].
std::size_t randomIndexUpTo(std::size_t bound) {
    return std::uniform_int_distribution<std::size_t>(0, bound)(randomEngine());
}

std::optional<std::string> encodeJson(const base::Array& array, bool pretty) {
    // The writer takes a shared pointer; an array on the stack is copied.
    base::ObjectPtr object = array.self();
    if (!object) object = array.immutableCopy();
    if (!base::Json::isValidJSONObject(object)) return std::nullopt;
    auto text = base::Json::write(object, {.prettyPrinted = pretty});
    if (!text.ok()) return std::nullopt;
    return std::move(text).value();
}

} // namespace

base::ObjectPtr randomObject(const base::Array& array) {
    std::size_t count = array.count();
    if (count == 0) return nullptr;
    return array.objectAtIndex(randomIndexUpTo(count - 1));
}

base::ObjectPtr objectOrNilAtIndex(const base::Array& array, std::size_t index) {
    return index < array.count() ? array.objectAtIndex(index) : nullptr;
}

std::optional<std::string> jsonStringEncoded(const base::Array& array) { return encodeJson(array, false); }
std::optional<std::string> jsonPrettyStringEncoded(const base::Array& array) { return encodeJson(array, true); }

void removeFirstObject(base::MutableArray& array) {
    if (array.count() > 0) array.removeObjectAtIndex(0);
}

void removeLastObject(base::MutableArray& array) {
    std::size_t count = array.count();
    if (count > 0) array.removeObjectAtIndex(count - 1);
}

base::ObjectPtr popFirstObject(base::MutableArray& array) {
    if (array.count() == 0) return nullptr;
    base::ObjectPtr first = array.objectAtIndex(0);
    array.removeObjectAtIndex(0);
    return first;
}

base::ObjectPtr popLastObject(base::MutableArray& array) {
    std::size_t count = array.count();
    if (count == 0) return nullptr;
    base::ObjectPtr last = array.objectAtIndex(count - 1);
    array.removeObjectAtIndex(count - 1);
    return last;
}

void appendObject(base::MutableArray& array, base::ObjectPtr object) { array.addObject(std::move(object)); }

void prependObject(base::MutableArray& array, base::ObjectPtr object) { array.insertObject(std::move(object), 0); }

void appendObjects(base::MutableArray& array, const base::Array* objects) {
    if (!objects) return;
    insertObjects(array, objects, array.count());
}

void prependObjects(base::MutableArray& array, const base::Array* objects) { insertObjects(array, objects, 0); }

void insertObjects(base::MutableArray& array, const base::Array* objects, std::size_t index) {
    if (!objects) return;
    if (index > array.count()) {
        spdlog::warn("insertObjects: index {} beyond the count {}", index, array.count());
        return;
    }
    // A snapshot first, so inserting an array into itself is safe.
    for (const auto& object : objects->objects()) array.insertObject(object, index++);
}

void reverse(base::MutableArray& array) {
    std::size_t count = array.count();
    for (std::size_t i = 0; i < count / 2; ++i) array.exchangeObjectAtIndex(i, count - 1 - i);
}

void shuffle(base::MutableArray& array) {
    for (std::size_t i = array.count(); i > 1; --i) array.exchangeObjectAtIndex(i - 1, randomIndexUpTo(i - 1));
}

void qv_appendObject(base::MutableArray& array, base::ObjectPtr object) {
    if (base::isAbsent(object)) return;
    array.addObject(std::move(object));
}

void qv_appendObjects(base::MutableArray& array, const base::ObjectPtr& objects) {
    if (auto list = base::as<base::Array>(objects)) appendObjects(array, list.get());
}

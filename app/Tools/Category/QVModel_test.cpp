#include "app/Tools/Category/QVModel.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/Tools/Category/QVModelMeta.h"
#include "app/Tools/Category/testing/Concurrently.h"
#include "app/Tools/Category/testing/MapperSink.h"
#include "app/Tools/Category/testing/RoomListFixture.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Json.h"
#include "platform/base/Values.h"

namespace {

using qv::testing::MapperItem;
using qv::testing::MapperSink;

class MapperUser : public base::Object {
    QV_CLASS(MapperUser, base::Object)
public:
    std::int64_t userId = 0;
    std::shared_ptr<base::String> idText;
    std::shared_ptr<base::String> name;
    std::shared_ptr<base::String> city;
    std::shared_ptr<base::String> avatar;

    static std::shared_ptr<base::Dictionary> modelCustomPropertyMapper() {
        return base::Dictionary::make({
            {"userId", base::String::make("id")},
            {"idText", base::String::make("id")},
            {"city", base::String::make("location.city")},
            {"avatar", base::Array::make({base::String::make("face.url"), base::String::make("avatar")})},
        });
    }
};

// A base class that picks its subclass by the "kind" key.
class MapperAnimal : public base::Object {
    QV_CLASS(MapperAnimal, base::Object)
public:
    std::shared_ptr<base::String> name;
    static const base::Class* modelCustomClassForDictionary(const std::shared_ptr<base::Dictionary>& dictionary);
};
class MapperDog : public MapperAnimal {
    QV_CLASS(MapperDog, MapperAnimal)
public:
    bool barks = false;
};
class MapperCat : public MapperAnimal {
    QV_CLASS(MapperCat, MapperAnimal)
};
const base::Class* MapperAnimal::modelCustomClassForDictionary(const std::shared_ptr<base::Dictionary>& dictionary) {
    auto kind = dictionary->objectForKeyAs<base::String>("kind");
    if (kind && kind->utf8() == "dog") return &MapperDog::classObject();
    if (kind && kind->utf8() == "cat") return &MapperCat::classObject();
    return nullptr;
}

class MapperZoo : public base::Object {
    QV_CLASS(MapperZoo, base::Object)
public:
    std::shared_ptr<MapperAnimal> star;
    std::shared_ptr<base::Array> animals;
    static std::shared_ptr<base::Dictionary> modelContainerPropertyGenericClass() {
        return base::Dictionary::make({{"animals", MapperAnimal::classObject().self()}});
    }
};

// Refuses a fill without a "token", after filling.
class MapperStrict : public base::Object {
    QV_CLASS(MapperStrict, base::Object)
public:
    std::shared_ptr<base::String> token;
    std::int32_t retries = 0;
    bool modelCustomTransformFromDictionary(const std::shared_ptr<base::Dictionary>& dictionary) {
        return dictionary->objectForKey("token") != nullptr;
    }
};

class MapperReadOnly : public base::Object {
    QV_CLASS(MapperReadOnly, base::Object)
public:
    std::int32_t count = 0;
};

class MapperPair : public base::Object {
    QV_CLASS(MapperPair, base::Object)
public:
    std::int32_t first = 0;
    std::shared_ptr<base::String> second;
};

class MapperNode : public base::Object {
    QV_CLASS(MapperNode, base::Object)
public:
    std::int32_t level = 0;
    std::shared_ptr<MapperNode> child;
};

QV_REGISTER_CLASS(MapperNode, QV_PROPERTY(level), QV_PROPERTY(child))
QV_REGISTER_CLASS(MapperUser,
                  QV_PROPERTY(userId),
                  QV_PROPERTY(idText),
                  QV_PROPERTY(name),
                  QV_PROPERTY(city),
                  QV_PROPERTY(avatar),
                  QV_CLASS_METHOD(modelCustomPropertyMapper))
QV_REGISTER_CLASS(MapperAnimal, QV_PROPERTY(name), QV_CLASS_METHOD(modelCustomClassForDictionary))
QV_REGISTER_CLASS(MapperDog, QV_PROPERTY(barks))
QV_REGISTER_CLASS(MapperCat)
QV_REGISTER_CLASS(MapperZoo,
                  QV_PROPERTY(star),
                  QV_PROPERTY(animals),
                  QV_CLASS_METHOD(modelContainerPropertyGenericClass))
QV_REGISTER_CLASS(MapperStrict,
                  QV_PROPERTY(token),
                  QV_PROPERTY(retries),
                  QV_METHOD(modelCustomTransformFromDictionary))
QV_REGISTER_CLASS(MapperReadOnly, QV_PROPERTY(count, base::attr::readonly))
QV_REGISTER_CLASS(MapperPair, QV_PROPERTY(first), QV_PROPERTY(second))

base::ObjectPtr parse(std::string_view text) {
    auto parsed = base::Json::parse(text);
    return parsed.ok() ? parsed.value() : nullptr;
}

// The model from JSON text, read straight from the text and through a
// dictionary; the test fails unless both agree.
template <class T>
std::shared_ptr<T> bothWays(std::string_view text) {
    auto direct = modelWithJSON<T>(text);
    auto viaDictionary = modelWithDictionary<T>(parse(text));
    EXPECT_EQ(direct == nullptr, viaDictionary == nullptr) << text;
    return viaDictionary;
}

TEST(QVModel, CustomKeysKeyPathsAndCandidates) {
    auto user = bothWays<MapperUser>(
        R"({"id": 5, "userId": 9, "name": "Ann", "location": {"city": "Hangzhou"}, "face": {"url": "f.png"}})");
    ASSERT_TRUE(user);
    EXPECT_EQ(user->userId, 5); // the key spelled like the property is ignored
    EXPECT_EQ(base::describe(user->idText), "5");
    EXPECT_EQ(user->name->utf8(), "Ann");
    EXPECT_EQ(user->city->utf8(), "Hangzhou");
    EXPECT_EQ(user->avatar->utf8(), "f.png");

    // The outer key of a key path holding a text: no value.
    user = bothWays<MapperUser>(R"({"location": "Hangzhou", "avatar": "a.png"})");
    ASSERT_TRUE(user);
    EXPECT_FALSE(user->city);
    EXPECT_EQ(user->avatar->utf8(), "a.png"); // the first candidate is absent

    // The first candidate present wins, even when it is null.
    auto filled = std::make_shared<MapperUser>();
    filled->avatar = base::String::make("old.png");
    EXPECT_TRUE(modelSetWithJSON(*filled, std::string_view(R"({"face": {"url": null}, "avatar": "a.png"})")));
    EXPECT_FALSE(filled->avatar);
}

TEST(QVModel, WalksTheSmallerSideWithTheSameResult) {
    // More entries than properties: the class's properties are walked; fewer:
    // the dictionary's entries. Both fill the same way.
    auto fromLarge = bothWays<MapperPair>(R"({"a": 1, "first": "7", "b": 2, "second": 3, "c": [], "d": {}})");
    auto fromSmall = bothWays<MapperPair>(R"({"second": 3, "first": "7"})");
    ASSERT_TRUE(fromLarge && fromSmall);
    EXPECT_EQ(fromLarge->first, 7);
    EXPECT_EQ(fromSmall->first, 7);
    EXPECT_EQ(fromLarge->second->utf8(), "3");
    EXPECT_EQ(fromSmall->second->utf8(), "3");
}

TEST(QVModel, ClassWithoutSettablePropertiesGivesNothing) {
    EXPECT_FALSE(bothWays<MapperReadOnly>(R"({"count": 3})"));
    MapperReadOnly model;
    EXPECT_FALSE(modelSetWithDictionary(model, parse(R"({"count": 3})")));
}

TEST(QVModel, TransformFromDictionaryDecides) {
    auto strict = bothWays<MapperStrict>(R"({"token": "t", "retries": 2})");
    ASSERT_TRUE(strict);
    EXPECT_EQ(strict->retries, 2);
    EXPECT_FALSE(bothWays<MapperStrict>(R"({"retries": 2})"));
    // The fill reports the hook's answer, but the properties are set already.
    MapperStrict model;
    EXPECT_FALSE(modelSetWithJSON(model, parse(R"({"retries": 4})")));
    EXPECT_EQ(model.retries, 4);
}

TEST(QVModel, CustomClassForDictionary) {
    auto dog = modelWithJSON(MapperAnimal::classObject(),
                             std::string_view(R"({"kind": "dog", "name": "Rex", "barks": true})"));
    ASSERT_TRUE(dog);
    EXPECT_EQ(dog->className(), "MapperDog");
    EXPECT_TRUE(std::static_pointer_cast<MapperDog>(dog)->barks);
    auto plain = bothWays<MapperAnimal>(R"({"kind": "fish", "name": "Nemo"})");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->className(), "MapperAnimal");

    auto zoo = bothWays<MapperZoo>(
        R"({"star": {"kind": "cat", "name": "Tom"}, "animals": [{"kind": "dog"}, {"kind": "cat"}, {"name": "x"}, 4]})");
    ASSERT_TRUE(zoo);
    EXPECT_EQ(zoo->star->className(), "MapperCat");
    ASSERT_EQ(zoo->animals->count(), 3u);
    EXPECT_EQ(zoo->animals->objectAtIndex(0)->className(), "MapperDog");
    EXPECT_EQ(zoo->animals->objectAtIndex(1)->className(), "MapperCat");
    EXPECT_EQ(zoo->animals->objectAtIndex(2)->className(), "MapperAnimal");
}

TEST(QVModel, ArraysAndDictionariesOfModels) {
    const base::Class* cls = &MapperItem::classObject();
    std::string_view list = R"([{"id": 1}, 2, "x", {"id": 3, "name": "c"}, null, {}])";
    auto items = modelArrayWithClassJson(cls, list);
    ASSERT_TRUE(items);
    EXPECT_EQ(items->count(), 3u); // every dictionary gives a model, {} included
    EXPECT_TRUE(items->isEqual(*modelArrayWithClassArray(cls, parse(list))));
    EXPECT_TRUE(items->isEqual(*modelArrayWithClassJson(cls, base::String::make(list))));
    EXPECT_FALSE(modelArrayWithClassJson(nullptr, list));
    EXPECT_FALSE(modelArrayWithClassJson(cls, std::string_view(R"({"id": 1})")));
    EXPECT_FALSE(modelArrayWithClassArray(cls, parse(R"({"id": 1})")));

    std::string_view map = R"({"a": {"id": 1}, "b": 2, "c": {"id": 3}})";
    auto byKey = modelDictionaryWithClassJson(cls, map);
    ASSERT_TRUE(byKey);
    EXPECT_EQ(byKey->count(), 2u);
    EXPECT_EQ(byKey->objectForKeyAs<MapperItem>("c")->itemId, 3);
    EXPECT_TRUE(byKey->isEqual(*modelDictionaryWithClassDictionary(cls, parse(map))));
    EXPECT_FALSE(modelDictionaryWithClassJson(cls, std::string_view("[]")));

    // Keys that are not texts are dropped.
    auto mixed = base::MutableDictionary::make();
    mixed->setObjectForKey(parse(R"({"id": 1})"), base::Number::make(1));
    mixed->setObjectForKey(parse(R"({"id": 2})"), base::String::make("two"));
    auto models = modelDictionaryWithClassDictionary(cls, mixed);
    ASSERT_TRUE(models);
    EXPECT_EQ(models->count(), 1u);
}

TEST(QVModel, TakesDictionariesTextsAndData) {
    std::string text = R"({"id": 12, "name": "n"})";
    const base::Class& cls = MapperItem::classObject();
    base::ObjectPtr inputs[] = {parse(text), base::String::make(text), base::Data::make(std::string_view(text))};
    for (const base::ObjectPtr& input : inputs) {
        auto item = std::dynamic_pointer_cast<MapperItem>(modelWithJSON(cls, input));
        ASSERT_TRUE(item) << input->className();
        EXPECT_EQ(item->itemId, 12);
        MapperItem filled;
        EXPECT_TRUE(modelSetWithJSON(filled, input));
        EXPECT_EQ(filled.itemId, 12);
    }
    base::ObjectPtr refused[] = {nullptr, base::Null::null(), base::Number::make(1), parse("[{}]")};
    for (const base::ObjectPtr& input : refused) {
        EXPECT_FALSE(modelWithJSON(cls, input));
        MapperItem filled;
        EXPECT_FALSE(modelSetWithJSON(filled, input));
    }
}

TEST(QVModel, FillsAnExistingModelKeepingWhatIsNotGiven) {
    MapperItem item;
    item.name = base::String::make("kept");
    EXPECT_TRUE(modelSetWithJSON(item, std::string_view(R"({"id": 8})")));
    EXPECT_EQ(item.itemId, 8);
    EXPECT_EQ(item.name->utf8(), "kept");
}

// Bad input gives nothing, whichever entry point reads it, and never more.
TEST(QVModel, BadInputGivesNothing) {
    std::string deep = R"({"array": )" + std::string(600, '[') + std::string(600, ']') + "}";
    std::string deepModels;
    for (int i = 0; i < 600; ++i) deepModels += R"({"item": )";
    deepModels += "1" + std::string(600, '}');
    const std::string cases[] = {
        "",
        "   ",
        "nul",
        "{",
        "[",
        R"({"i64": })",
        R"({"i64": 1,})",
        R"({"i64": 1} trailing)",
        R"({"i64" 1})",
        "42",
        R"("text")",
        "{\"text\": \"\xff\xfe\"}",
        "{\"text\": \"\xed\xa0\x80\"}",
        R"({"text": "\ud800"})",
        R"({"i64": 1e999})",
        R"({"f64": -1e400})",
        R"({"items": [{"id": 1}, {"id": }]})",
        R"({"item": {"id": 1, "name": "x")",
        deep,
        deepModels,
        std::string("{\"text\": \"a\0b\"}", 15),
    };
    const base::Class& cls = MapperSink::classObject();
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 60));
        EXPECT_FALSE(modelWithJSON(cls, std::string_view(text)));
        // A String always holds valid UTF-8 (bad bytes become U+FFFD).
        if (base::isValidUtf8(text)) {
            EXPECT_FALSE(modelWithJSON(cls, base::String::make(text)));
        }
        EXPECT_FALSE(modelWithJSON(cls, base::Data::make(std::string_view(text))));
        EXPECT_FALSE(modelArrayWithClassJson(&cls, std::string_view(text)));
        EXPECT_FALSE(modelDictionaryWithClassJson(&cls, std::string_view(text)));
        MapperSink sink;
        EXPECT_FALSE(modelSetWithJSON(sink, std::string_view(text)));
    }
    // A root of the other kind.
    EXPECT_FALSE(modelWithJSON(cls, std::string_view("[1, 2]")));
    EXPECT_EQ(modelArrayWithClassJson(&cls, std::string_view("[1, 2]"))->count(), 0u);
    EXPECT_FALSE(modelArrayWithClassJson(&cls, std::string_view("{}")));
}

std::string nestedNodes(int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += R"({"level": )" + std::to_string(i) + R"(, "child": )";
    return text + "null" + std::string(static_cast<std::size_t>(levels), '}');
}

TEST(QVModel, NestingUpToTheReadersLimit) {
    auto root = bothWays<MapperNode>(nestedNodes(500));
    ASSERT_TRUE(root);
    int depth = 0;
    for (auto node = root; node; node = node->child) EXPECT_EQ(node->level, depth++);
    EXPECT_EQ(depth, 500);
    EXPECT_FALSE(bothWays<MapperNode>(nestedNodes(600)));
}

// Reading straight from the text gives what reading a dictionary first
// gives: every property against every kind of JSON value.
TEST(QVModel, TextAndDictionaryPathsAgreeOnEveryConversion) {
    const char* values[] = {
        "null", "true", "false", "0", "-1", "300", "12.9", "1e39", "-0.0", "9223372036854775807",
        "18446744073709551615", "18446744073709551616", "\"\"", "\"abc\"", "\"12.9\"", "\"true\"", "\"TRUE \"",
        "\"null\"", "\"12345678901234567\"", "\"2024-06-08 12:30:45\"", "\"2024-06-08T20:30:45+08:00\"",
        "\"  http://a.example/x  \"", "\"MapperItem\"", "\"reload:\"", "\"\\u00e9\\ud83d\\ude00 \\\"q\\\" \\/ \\n\"",
        "\"小明😀\"", "[]", "[1, \"a\", null, true]", R"([{"id": 1}, {"id": 2, "name": "b"}, 3, "x"])",
        R"([[{"id": 1}]])", "{}", R"({"id": 5, "name": "x"})", R"({"id": "7", "name": 3})",
        R"({"a": {"id": 1}, "b": 2})", R"({"id": 1, "extra": [1, {"deep": [2]}]})",
    };
    // Objects of these classes are filled straight from the text.
    ASSERT_TRUE(QVModelMeta::metaWithClass(&MapperSink::classObject())->fillsFromText);
    ASSERT_TRUE(QVModelMeta::metaWithClass(&MapperItem::classObject())->fillsFromText);
    for (const std::string& property : qv::testing::mapperSinkPropertyNames()) {
        for (const char* value : values) {
            std::string text = "{\"" + property + "\": " + value + ", \"unknown\": [1, {\"x\": null}]}";
            SCOPED_TRACE(text);
            auto direct = modelWithJSON<MapperSink>(std::string_view(text));
            auto viaDictionary = modelWithDictionary<MapperSink>(parse(text));
            ASSERT_TRUE(direct && viaDictionary);
            std::string where;
            EXPECT_TRUE(qv::testing::sameSink(*direct, *viaDictionary, &where)) << "differs at " << where;
        }
    }
}

// A number too small for a double reads as zero on both paths, however it
// is written, and the rest of the document still comes in; one too large
// fails the document on both.
TEST(QVModel, TextAndDictionaryPathsReadUnderflowingNumbersAsZero) {
    struct Case {
        std::string number;
        bool valid;
        double value;
    };
    const Case cases[] = {
        {"1e-400", true, 0.0},
        {"-1e-400", true, -0.0},
        {"0." + std::string(330, '0') + "1", true, 0.0},
        {"-0." + std::string(330, '0') + "1", true, -0.0},
        {"1e-310", true, 1e-310},
        {"1e400", false, 0},
        {"1" + std::string(400, '0'), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number.substr(0, 12) + "… (" + std::to_string(c.number.size()) + " chars)");
        const std::string text = "{\"f64\": " + c.number + ", \"number\": " + c.number + ", \"i64\": 7}";
        auto direct = modelWithJSON<MapperSink>(std::string_view(text));
        auto parsed = base::Json::parse(text);
        ASSERT_EQ(static_cast<bool>(direct), c.valid);
        ASSERT_EQ(parsed.ok(), c.valid);
        if (!c.valid) continue;
        auto viaDictionary = modelWithDictionary<MapperSink>(parsed.value());
        ASSERT_TRUE(viaDictionary);
        for (const MapperSink* sink : {direct.get(), viaDictionary.get()}) {
            EXPECT_EQ(sink->f64, c.value);
            EXPECT_EQ(std::signbit(sink->f64), std::signbit(c.value));
            ASSERT_TRUE(sink->number);
            EXPECT_EQ(sink->number->doubleValue(), c.value);
            EXPECT_EQ(sink->i64, 7);
        }
    }
}

TEST(QVModel, TextAndDictionaryPathsAgreeOnRepeatedKeys) {
    // A dictionary keeps the later value of a key given twice.
    const char* cases[] = {
        R"({"i64": 1, "i64": 2})",
        R"({"text": "a", "text": [1]})",
        R"({"item": {"id": 1}, "item": {"name": "x"}})",
        R"({"items": [{"id": 1}], "item": {"id": 2, "id": 3}})",
        R"({"unknown": 1, "unknown": 2, "i32": 3})",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        auto direct = modelWithJSON<MapperSink>(std::string_view(text));
        auto viaDictionary = modelWithDictionary<MapperSink>(parse(text));
        ASSERT_TRUE(direct && viaDictionary);
        std::string where;
        EXPECT_TRUE(qv::testing::sameSink(*direct, *viaDictionary, &where)) << "differs at " << where;
    }
    auto item = modelWithJSON<MapperSink>(std::string_view(R"({"item": {"id": 1}, "item": {"name": "x"}})"))->item;
    EXPECT_EQ(item->itemId, 0);
    EXPECT_EQ(item->name->utf8(), "x");

    const base::Class* cls = &MapperItem::classObject();
    std::string_view repeated = R"({"a": {"id": 1}, "a": 2, "b": {"id": 3}})";
    auto models = modelDictionaryWithClassJson(cls, repeated);
    ASSERT_TRUE(models);
    EXPECT_TRUE(models->isEqual(*modelDictionaryWithClassDictionary(cls, parse(repeated))));
    EXPECT_FALSE(models->objectForKey("a"));
}

TEST(QVModel, TextAndDictionaryPathsAgreeOnTheRoomList) {
    std::string text = qv::testing::makeRoomListJson(200);
    const base::Class* cls = &qv::testing::RoomListItem::classObject();
    auto direct = modelArrayWithClassJson(cls, std::string_view(text));
    auto viaDictionaries = modelArrayWithClassArray(cls, parse(text));
    ASSERT_TRUE(direct && viaDictionaries);
    ASSERT_EQ(direct->count(), 200u);
    EXPECT_TRUE(direct->isEqual(*viaDictionaries));
    auto first = base::as<qv::testing::RoomListItem>(direct->objectAtIndex(0));
    EXPECT_GT(first->roomId, 1'000'000'000'000'000'000LL);
    EXPECT_TRUE(first->anchor);
    EXPECT_GT(first->anchor->uid, 0);
}

TEST(QVModel, ReadsFromManyThreadsAtOnce) {
    std::string text = qv::testing::makeRoomListJson(20);
    std::vector<std::shared_ptr<base::MutableArray>> results(8);
    qv::testing::runConcurrently(8, [&](int index) {
        results[static_cast<std::size_t>(index)] =
            modelArrayWithClassJson(&qv::testing::RoomListItem::classObject(), std::string_view(text));
    });
    for (const auto& result : results) {
        ASSERT_TRUE(result);
        EXPECT_TRUE(result->isEqual(*results[0]));
    }
}

} // namespace

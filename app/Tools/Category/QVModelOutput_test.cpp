#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/Tools/Category/QVModel.h"
#include "app/Tools/Category/testing/MapperSink.h"
#include "app/Tools/Category/testing/RoomListFixture.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Json.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/URL.h"
#include "platform/base/Values.h"
#include "platform/base/VirtualClock.h"

namespace {

using qv::testing::MapperItem;
using qv::testing::MapperSink;

// "nick" is written through "user.nick" before "user" is written plainly.
class OutputProfile : public base::Object {
    QV_CLASS(OutputProfile, base::Object)
public:
    std::shared_ptr<base::String> nick;
    std::shared_ptr<base::String> user;
    std::shared_ptr<base::String> city;
    static std::shared_ptr<base::Dictionary> modelCustomPropertyMapper() {
        return base::Dictionary::make({{"nick", base::String::make("user.nick")},
                                       {"user", base::String::make("user")},
                                       {"city", base::String::make("user.home.city")}});
    }
};

// The same keys in the other order: the plain "user" comes first.
class OutputProfileFlipped : public base::Object {
    QV_CLASS(OutputProfileFlipped, base::Object)
public:
    std::shared_ptr<base::String> user;
    std::shared_ptr<base::String> nick;
    static std::shared_ptr<base::Dictionary> modelCustomPropertyMapper() {
        return base::Dictionary::make(
            {{"user", base::String::make("user")}, {"nick", base::String::make("user.nick")}});
    }
};

// Adds a key on the way out, or refuses to be written.
class OutputTransformed : public base::Object {
    QV_CLASS(OutputTransformed, base::Object)
public:
    std::int32_t count = 0;
    bool modelCustomTransformToDictionary(const std::shared_ptr<base::MutableDictionary>& dictionary) {
        if (count < 0) return false;
        dictionary->setObjectForKey(base::String::make("added"), "extra");
        return true;
    }
};

QV_REGISTER_CLASS(OutputProfile,
                  QV_PROPERTY(nick),
                  QV_PROPERTY(user),
                  QV_PROPERTY(city),
                  QV_CLASS_METHOD(modelCustomPropertyMapper))
QV_REGISTER_CLASS(OutputProfileFlipped,
                  QV_PROPERTY(user),
                  QV_PROPERTY(nick),
                  QV_CLASS_METHOD(modelCustomPropertyMapper))
QV_REGISTER_CLASS(OutputTransformed, QV_PROPERTY(count), QV_METHOD(modelCustomTransformToDictionary))

std::shared_ptr<base::Dictionary> jsonOf(const base::Object& model) {
    return base::as<base::Dictionary>(modelToJSONObject(model));
}

std::string outputText(const base::ObjectPtr& value) {
    if (!value) return "<absent>";
    auto written = base::Json::write(value, {.fragmentsAllowed = true, .escapeSlashes = false});
    return written.ok() ? written.value() : "<not JSON>";
}

TEST(QVModelOutput, EveryKindOfProperty) {
    base::ScopedVirtualClock clock;
    clock->setTimeZone("Asia/Shanghai");
    auto sink = std::make_shared<MapperSink>();
    sink->flag = true;
    sink->i8 = -5;
    sink->u64 = 18446744073709551615ULL;
    sink->f32 = std::numeric_limits<float>::infinity();
    sink->f64 = std::nan("");
    sink->f80 = 2.5;
    sink->text = base::String::make("t/x");
    sink->data = base::Data::make(std::string_view("bytes"));
    sink->date = base::Date::make(1717849845); // 2024-06-08 12:30:45 UTC
    sink->url = base::URL::URLWithString("http://a.example/p?q=1");
    auto item = std::make_shared<MapperItem>();
    item->itemId = 3;
    item->name = base::String::make("c");
    sink->items = base::Array::make({item, base::Data::make(std::string_view("x")), base::Null::null()});
    sink->set = base::Set::make({base::Number::make(1)});
    auto keyed = base::MutableDictionary::make();
    keyed->setObjectForKey(base::Data::make(std::string_view("x")), base::Number::make(7));
    sink->mutableDictionary = keyed;
    sink->item = item;
    sink->anything = base::Null::null();
    sink->cls = &MapperItem::classObject();
    sink->selector = base::Selector::named("reload:");
    sink->point = {1, 2};

    auto json = jsonOf(*sink);
    ASSERT_TRUE(json);
    struct Case {
        const char* key;
        const char* text;
    };
    const Case cases[] = {
        {"flag", "true"},
        {"i8", "-5"},
        {"u64", "18446744073709551615"},
        {"f32", "<absent>"}, // not finite
        {"f64", "<absent>"},
        {"f80", "2.5"},
        {"text", "\"t/x\""},
        {"data", "<absent>"},
        {"date", "\"2024-06-08T20:30:45+0800\""},
        {"url", "\"http://a.example/p?q=1\""},
        {"items", "[{\"id\":3,\"name\":\"c\"}]"}, // data and null elements are left out
        {"set", "[1]"},
        {"mutableDictionary", "{\"7\":null}"}, // keys become texts, unwritable values null
        {"item", "{\"id\":3,\"name\":\"c\"}"},
        {"anything", "<absent>"},
        {"cls", "\"MapperItem\""},
        {"selector", "\"reload:\""},
        {"block", "<absent>"},
        {"pointer", "<absent>"},
        {"point", "<absent>"},
        {"number", "<absent>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(outputText(json->objectForKey(c.key)), c.text);
    }
    EXPECT_EQ(base::as<base::Number>(json->objectForKey("i8"))->kind(), base::NumberKind::Int8);
    EXPECT_TRUE(base::Json::isValidJSONObject(json));
}

TEST(QVModelOutput, KeyPathsNeverOverwrite) {
    OutputProfile profile; // not even held by a shared pointer
    profile.nick = base::String::make("n");
    profile.user = base::String::make("u");
    profile.city = base::String::make("c");
    EXPECT_EQ(outputText(modelToJSONObject(profile)), "{\"user\":{\"nick\":\"n\",\"home\":{\"city\":\"c\"}}}");

    auto flipped = std::make_shared<OutputProfileFlipped>();
    flipped->user = base::String::make("u");
    flipped->nick = base::String::make("n");
    EXPECT_EQ(outputText(modelToJSONObject(*flipped)), "{\"user\":\"u\"}");
}

TEST(QVModelOutput, TransformToDictionaryAddsOrRefuses) {
    auto model = std::make_shared<OutputTransformed>();
    model->count = 2;
    EXPECT_EQ(outputText(modelToJSONObject(*model)), "{\"count\":2,\"extra\":\"added\"}");
    model->count = -1;
    EXPECT_FALSE(modelToJSONObject(*model));
    EXPECT_FALSE(modelToJSONString(*model));
}

TEST(QVModelOutput, OnlyArraysAndDictionariesComeOut) {
    auto item = std::make_shared<MapperItem>();
    item->itemId = 3;
    item->name = base::String::make("a/b");
    auto text = modelToJSONString(*item);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->utf8(), "{\"id\":3,\"name\":\"a\\/b\"}");
    EXPECT_EQ(modelToJSONData(*item)->view(), text->view());

    EXPECT_FALSE(modelToJSONObject(*base::String::make("text")));
    EXPECT_FALSE(modelToJSONString(*base::Number::make(1)));
    auto list = base::Array::make({item, item});
    EXPECT_EQ(outputText(modelToJSONObject(*list)), "[{\"id\":3,\"name\":\"a/b\"},{\"id\":3,\"name\":\"a/b\"}]");
    auto plain = base::Dictionary::make({{"a", base::Number::make(1)}});
    EXPECT_EQ(modelToJSONObject(*plain), plain); // already JSON: as it is
}

TEST(QVModelOutput, RoomListRoundTrips) {
    auto items = modelArrayWithClassJson(&qv::testing::RoomListItem::classObject(),
                                         std::string_view(qv::testing::makeRoomListJson(50)));
    ASSERT_TRUE(items);
    for (const base::ObjectPtr& item : *items) {
        auto text = modelToJSONString(*item);
        ASSERT_TRUE(text);
        auto again = modelWithJSON(qv::testing::RoomListItem::classObject(), std::string_view(text->utf8()));
        ASSERT_TRUE(again);
        EXPECT_TRUE(item->isEqual(*again)) << text->utf8();
    }
}

} // namespace

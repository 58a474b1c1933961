#include "platform/base/KeyValueCoding.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "platform/base/Block.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/DecimalNumber.h"
#include "platform/base/PropertyObserver.h"
#include "platform/base/Values.h"

namespace {

class KvcUser : public base::Object {
    QV_CLASS(KvcUser, base::Object)
    std::shared_ptr<base::String> nickname;
    std::int32_t age = 0;
};

class KvcRoom : public base::Object {
    QV_CLASS(KvcRoom, base::Object)
    bool flag = false;
    std::int8_t tiny = 0;
    std::uint8_t utiny = 0;
    std::int16_t shortValue = 0;
    std::int32_t medium = 0;
    std::uint32_t umedium = 0;
    std::int64_t large = 0;
    std::uint64_t ularge = 0;
    float ratio = 0;
    double score = 0;
    std::shared_ptr<base::String> title;
    std::shared_ptr<base::MutableString> draft;
    std::shared_ptr<base::Number> hot;
    std::shared_ptr<base::Object> anything;
    std::shared_ptr<KvcUser> user;
    std::weak_ptr<KvcUser> owner;
    std::function<int(int)> transform;
    base::Range range;
    const base::Class* kind = nullptr;
    std::shared_ptr<base::String> copied;

    // A key served by methods rather than a member.
    std::int32_t hidden = 0;
    std::int32_t doubled() const { return hidden * 2; }
    void setDoubled(std::int32_t value) { hidden = value / 2; }
};

QV_REGISTER_CLASS(KvcUser, QV_PROPERTY(nickname), QV_PROPERTY(age))
QV_REGISTER_CLASS(KvcRoom,
                  QV_PROPERTY(flag),
                  QV_PROPERTY(tiny),
                  QV_PROPERTY(utiny),
                  QV_PROPERTY(shortValue),
                  QV_PROPERTY(medium),
                  QV_PROPERTY(umedium),
                  QV_PROPERTY(large),
                  QV_PROPERTY(ularge),
                  QV_PROPERTY(ratio),
                  QV_PROPERTY(score),
                  QV_PROPERTY(title),
                  QV_PROPERTY(draft),
                  QV_PROPERTY(hot),
                  QV_PROPERTY(anything),
                  QV_PROPERTY(user),
                  QV_PROPERTY(owner),
                  QV_PROPERTY(transform),
                  QV_PROPERTY(range),
                  QV_PROPERTY(kind),
                  QV_PROPERTY(copied, base::attr::copy),
                  QV_METHOD(doubled),
                  QV_METHOD(setDoubled))

using base::Number;
using base::ObjectPtr;

// Numbers written into scalar properties narrow to the member's width the
// way a C cast does; the stored value reads back through KVC.
TEST(KeyValueCodingTest, NumbersNarrowToThePropertyWidth) {
    struct Case {
        const char* key;
        ObjectPtr written;
        ObjectPtr expected;
    };
    const std::vector<Case> cases = {
        {"tiny", Number::make(300), Number::make(static_cast<signed char>(44))},
        {"tiny", Number::make(-129), Number::make(static_cast<signed char>(127))},
        {"utiny", Number::make(-1), Number::make(static_cast<unsigned char>(255))},
        {"shortValue", Number::make(70000), Number::make(static_cast<short>(4464))},
        {"medium", Number::make(static_cast<long long>(1) << 32 | 5), Number::make(5)},
        {"umedium", Number::make(-2), Number::make(4294967294u)},
        {"large", Number::make(9007199254740993LL), Number::make(9007199254740993LL)},
        {"ularge", Number::make(18446744073709551615ULL), Number::make(18446744073709551615ULL)},
        {"medium", Number::make(12.9), Number::make(12)},
        {"medium", Number::make(-12.9), Number::make(-12)},
        {"large", Number::make(1e300), Number::make(std::numeric_limits<long long>::max())},
        {"flag", Number::make(2), Number::make(true)},
        {"flag", Number::make(0.0), Number::make(false)},
        {"score", Number::make(7), Number::make(7.0)},
        {"ratio", Number::make(0.1), Number::make(0.1f)},
        {"medium", base::DecimalNumber::fromString("42.75"), Number::make(42)},
        {"score", Number::make(true), Number::make(1.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " <- " + c.written->description());
        KvcRoom room;
        ASSERT_TRUE(base::setValueForKey(room, c.written, c.key));
        base::Result<ObjectPtr> read = base::valueForKey(room, c.key);
        ASSERT_TRUE(read);
        auto number = std::dynamic_pointer_cast<Number>(*read);
        ASSERT_NE(number, nullptr);
        EXPECT_TRUE(number->isEqual(*c.expected)) << number->description();
    }
}

TEST(KeyValueCodingTest, ScalarsReadBackAsNumbersOfTheirOwnKind) {
    KvcRoom room;
    room.tiny = -3;
    room.ularge = 7;
    room.flag = true;
    room.ratio = 1.5f;
    struct Case {
        const char* key;
        base::NumberKind kind;
    };
    for (const Case& c : std::vector<Case>{{"tiny", base::NumberKind::Int8},
                                           {"ularge", base::NumberKind::UInt64},
                                           {"flag", base::NumberKind::Bool},
                                           {"ratio", base::NumberKind::Float},
                                           {"shortValue", base::NumberKind::Int16}}) {
        auto number = std::dynamic_pointer_cast<Number>(base::valueForKey(room, c.key).value());
        ASSERT_NE(number, nullptr) << c.key;
        EXPECT_EQ(number->kind(), c.kind) << c.key;
    }
}

// What does not fit is refused with an error, and the property stays as it was.
TEST(KeyValueCodingTest, MismatchesAreErrorsThatLeaveThePropertyAlone) {
    struct Case {
        const char* key;
        ObjectPtr written;
        base::KeyValueCodingError code;
    };
    const std::vector<Case> cases = {
        {"medium", base::String::make("12"), base::KeyValueCodingError::TypeMismatch},
        {"medium", nullptr, base::KeyValueCodingError::NilForScalar},
        {"medium", base::Null::null(), base::KeyValueCodingError::TypeMismatch},
        {"title", Number::make(3), base::KeyValueCodingError::TypeMismatch},
        {"hot", base::String::make("3"), base::KeyValueCodingError::TypeMismatch},
        {"draft", base::String::make("immutable"), base::KeyValueCodingError::TypeMismatch},
        {"user", base::Dictionary::make(), base::KeyValueCodingError::TypeMismatch},
        {"range", base::Value::make(base::Range{1, 2}), base::KeyValueCodingError::TypeMismatch},
        {"range", nullptr, base::KeyValueCodingError::NilForScalar},
        {"transform", base::Block::make(std::function<void()>([] {})), base::KeyValueCodingError::TypeMismatch},
        {"kind", base::String::make("KvcUser"), base::KeyValueCodingError::TypeMismatch},
        {"noSuchKey", Number::make(1), base::KeyValueCodingError::UndefinedKey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        KvcRoom room;
        room.medium = 5;
        room.title = base::String::make("kept");
        room.range = {3, 4};
        if (std::string_view(c.key) == "range" && c.written) {
            // A range boxed with another encoding than the member's.
            auto wrong = base::Value::withBytes(&room.range, sizeof room.range, "{_NSRange=II}");
            base::Result<void> result = base::setValueForKey(room, wrong, c.key);
            ASSERT_FALSE(result);
            EXPECT_TRUE(base::isKeyValueCodingError(result.error(), c.code));
            EXPECT_EQ(room.range, (base::Range{3, 4}));
            continue;
        }
        base::Result<void> result = base::setValueForKey(room, c.written, c.key);
        ASSERT_FALSE(result);
        EXPECT_TRUE(base::isKeyValueCodingError(result.error(), c.code)) << result.error().description();
        EXPECT_EQ(room.medium, 5);
        EXPECT_EQ(room.title->utf8(), "kept");
    }
}

TEST(KeyValueCodingTest, ObjectsOfTheMemberClassOrASubclassAreStored) {
    KvcRoom room;
    auto mutableTitle = base::MutableString::make("mutable");
    ASSERT_TRUE(base::setValueForKey(room, mutableTitle, "title"));
    EXPECT_EQ(room.title, mutableTitle); // a mutable string is a string
    ASSERT_TRUE(base::setValueForKey(room, base::Number::make(1), "anything"));
    ASSERT_TRUE(base::setValueForKey(room, base::DecimalNumber::fromString("2.5"), "hot"));
    EXPECT_DOUBLE_EQ(room.hot->doubleValue(), 2.5);
    ASSERT_TRUE(base::setValueForKey(room, nullptr, "title"));
    EXPECT_EQ(room.title, nullptr);

    // A copy property stores an immutable copy of a mutable value.
    ASSERT_TRUE(base::setValueForKey(room, mutableTitle, "copied"));
    EXPECT_NE(room.copied, mutableTitle);
    EXPECT_TRUE(room.copied->isMemberOfClass(base::String::classObject()));
    mutableTitle->appendString("!");
    EXPECT_EQ(room.copied->utf8(), "mutable");
}

TEST(KeyValueCodingTest, WeakPropertiesReadNullOnceTheValueIsGone) {
    KvcRoom room;
    auto user = std::make_shared<KvcUser>();
    ASSERT_TRUE(base::setValueForKey(room, user, "owner"));
    EXPECT_EQ(base::valueForKey(room, "owner").value(), user);
    user.reset();
    EXPECT_EQ(base::valueForKey(room, "owner").value(), nullptr);
}

TEST(KeyValueCodingTest, StructsBlocksAndClassesTravelBoxed) {
    KvcRoom room;
    ASSERT_TRUE(base::setValueForKey(room, base::Value::make(base::Range{2, 5}), "range"));
    EXPECT_EQ(room.range, (base::Range{2, 5}));
    auto boxed = std::dynamic_pointer_cast<base::Value>(base::valueForKey(room, "range").value());
    ASSERT_NE(boxed, nullptr);
    EXPECT_EQ(boxed->typeEncoding(), "{_NSRange=QQ}");
    EXPECT_EQ(boxed->get<base::Range>(), (base::Range{2, 5}));

    ASSERT_TRUE(base::setValueForKey(room, base::Block::make(std::function<int(int)>([](int x) { return x + 1; })),
                                     "transform"));
    ASSERT_TRUE(room.transform);
    EXPECT_EQ(room.transform(1), 2);
    auto block = std::dynamic_pointer_cast<base::Block>(base::valueForKey(room, "transform").value());
    ASSERT_NE(block, nullptr);
    EXPECT_EQ((*block->function<int(int)>())(41), 42);

    ASSERT_TRUE(base::setValueForKey(room, KvcUser::classObject().self(), "kind"));
    EXPECT_EQ(room.kind, &KvcUser::classObject());
    EXPECT_EQ(base::valueForKey(room, "kind").value().get(), &KvcUser::classObject());
}

TEST(KeyValueCodingTest, KeysWithoutPropertiesFallBackToMethods) {
    KvcRoom room;
    ASSERT_TRUE(base::setValueForKey(room, Number::make(10), "doubled"));
    EXPECT_EQ(room.hidden, 5);
    auto read = std::dynamic_pointer_cast<Number>(base::valueForKey(room, "doubled").value());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->intValue(), 10);
    base::Result<void> refused = base::setValueForKey(room, base::String::make("10"), "doubled");
    EXPECT_FALSE(refused);
    EXPECT_EQ(room.hidden, 5);
}

TEST(KeyValueCodingTest, KeyPathsWalkThroughObjectsAndDictionaries) {
    KvcRoom room;
    room.user = std::make_shared<KvcUser>();
    room.user->nickname = base::String::make("moon");
    room.anything = base::MutableDictionary::make({{"inner", base::Dictionary::make({{"n", Number::make(3)}})}});

    EXPECT_EQ(std::dynamic_pointer_cast<base::String>(base::valueForKeyPath(room, "user.nickname").value())->utf8(),
              "moon");
    EXPECT_TRUE(base::valueForKeyPath(room, "anything.inner.n").value()->isEqual(*Number::make(3)));
    EXPECT_EQ(base::valueForKeyPath(room, "anything.missing.n").value(), nullptr);
    EXPECT_FALSE(base::valueForKeyPath(room, "user.unknown"));

    ASSERT_TRUE(base::setValueForKeyPath(room, Number::make(31), "user.age"));
    EXPECT_EQ(room.user->age, 31);
    ASSERT_TRUE(base::setValueForKeyPath(room, base::String::make("v"), "anything.added"));
    EXPECT_NE(std::dynamic_pointer_cast<base::Dictionary>(room.anything)->objectForKey("added"), nullptr);

    room.user = nullptr;
    base::Result<void> refused = base::setValueForKeyPath(room, Number::make(1), "user.age");
    ASSERT_FALSE(refused);
    EXPECT_TRUE(base::isKeyValueCodingError(refused.error(), base::KeyValueCodingError::NotAContainer));
    EXPECT_EQ(base::valueForKeyPath(room, "user.age").value(), nullptr);
}

TEST(KeyValueCodingTest, CollectionsAnswerByKey) {
    auto dictionary = base::MutableDictionary::make({{"a", Number::make(1)}});
    EXPECT_TRUE(base::valueForKey(*dictionary, "a").value()->isEqual(*Number::make(1)));
    EXPECT_EQ(base::valueForKey(*dictionary, "b").value(), nullptr);
    ASSERT_TRUE(base::setValueForKey(*dictionary, nullptr, "a"));
    EXPECT_EQ(dictionary->count(), 0u);
    EXPECT_FALSE(base::setValueForKey(*base::Dictionary::make(), Number::make(1), "a"));

    auto first = std::make_shared<KvcUser>();
    first->age = 1;
    auto second = std::make_shared<KvcUser>();
    second->age = 2;
    auto ages = std::dynamic_pointer_cast<base::Array>(
        base::valueForKey(*base::Array::make({first, second}), "age").value());
    ASSERT_NE(ages, nullptr);
    ASSERT_EQ(ages->count(), 2u);
    EXPECT_TRUE(ages->objectAtIndex(1)->isEqual(*Number::make(2)));
}

TEST(KeyValueCodingTest, TypedAccessorsConvertWithoutBoxing) {
    KvcRoom room;
    const base::Class& cls = KvcRoom::classObject();
    const base::PropertyAccessor& tiny = cls.propertyNamed("tiny")->accessor();
    EXPECT_TRUE(tiny.setInt64(room, 300));
    EXPECT_EQ(room.tiny, 44);
    EXPECT_EQ(tiny.int64Value(room), 44);
    EXPECT_TRUE(tiny.setDouble(room, 1e10)); // saturates instead of being undefined
    EXPECT_EQ(room.tiny, 127);
    EXPECT_FALSE(tiny.setObject(room, Number::make(1)));

    const base::PropertyAccessor& title = cls.propertyNamed("title")->accessor();
    EXPECT_FALSE(title.setInt64(room, 1));
    EXPECT_TRUE(title.setObject(room, base::String::make("t")));
    EXPECT_EQ(room.title->utf8(), "t");
    EXPECT_FALSE(title.setObject(room, Number::make(1)));
    EXPECT_EQ(room.title->utf8(), "t");
    EXPECT_EQ(title.object(room), room.title);

    const base::PropertyAccessor& flag = cls.propertyNamed("flag")->accessor();
    EXPECT_TRUE(flag.setUInt64(room, 0x100)); // any non-zero value is true
    EXPECT_TRUE(room.flag);
}

class KvcRecordingObserver : public base::PropertyObserver {
public:
    struct Change {
        std::string key;
        ObjectPtr oldValue;
        ObjectPtr newValue;
    };
    void propertyWillChange(base::Object&, std::string_view key, const ObjectPtr&) override {
        prior.push_back(std::string(key));
    }
    void propertyDidChange(base::Object&, std::string_view key, const ObjectPtr& oldValue,
                           const ObjectPtr& newValue) override {
        changes.push_back({std::string(key), oldValue, newValue});
    }
    std::vector<std::string> prior;
    std::vector<Change> changes;
};

TEST(KeyValueCodingTest, WritesTellThePropertyObserverOldAndNewValues) {
    KvcRoom room;
    room.medium = 1;
    auto observer = std::make_shared<KvcRecordingObserver>();
    base::setPropertyObserver(room, observer);
    ASSERT_TRUE(base::setValueForKey(room, Number::make(2), "medium"));
    KvcRoom::classObject().propertyNamed("title")->accessor().setObject(room, base::String::make("x"));
    ASSERT_FALSE(base::setValueForKey(room, base::String::make("no"), "medium")); // refused: no change

    ASSERT_EQ(observer->changes.size(), 2u);
    EXPECT_EQ(observer->prior, (std::vector<std::string>{"medium", "title"}));
    EXPECT_EQ(observer->changes[0].key, "medium");
    EXPECT_TRUE(observer->changes[0].oldValue->isEqual(*Number::make(1)));
    EXPECT_TRUE(observer->changes[0].newValue->isEqual(*Number::make(2)));
    EXPECT_EQ(observer->changes[1].oldValue, nullptr);

    base::setPropertyObserver(room, nullptr);
    ASSERT_TRUE(base::setValueForKey(room, Number::make(3), "medium"));
    EXPECT_EQ(observer->changes.size(), 2u);
}

} // namespace

#include <gtest/gtest.h>

#include <mutex>

#include "platform/base/DictionaryCopy.h"
#include "platform/base/Values.h"

namespace base {
namespace {

StringPtr str(std::string_view text) { return String::make(text); }

TEST(Dictionary, KeysCompareByValueAndKeepInsertionOrder) {
    auto dictionary = MutableDictionary::make();
    for (int i = 0; i < 40; ++i) dictionary->setObjectForKey(Number::make(i), "k" + std::to_string(i));
    dictionary->setObjectForKey(Number::make(100), MutableString::make("k5")); // replaces, keeps place
    dictionary->setObjectForKey(str("one"), Number::make(1));
    EXPECT_EQ(dictionary->count(), 41u);
    EXPECT_EQ(as<Number>(dictionary->objectForKey("k5"))->intValue(), 100);
    // A number key found through an equal number of another kind.
    EXPECT_EQ(describe(dictionary->objectForKey(*Number::make(1.0))), "one");

    dictionary->removeObjectForKey("k0");
    for (int i = 1; i < 30; ++i) dictionary->removeObjectForKey("k" + std::to_string(i));
    std::vector<std::string> keys;
    for (const auto& key : dictionary->allKeys()) keys.push_back(describe(key));
    std::vector<std::string> expected;
    for (int i = 30; i < 40; ++i) expected.push_back("k" + std::to_string(i));
    expected.push_back("1");
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(as<Number>(dictionary->objectForKey("k39"))->intValue(), 39);
    EXPECT_EQ(dictionary->objectForKey("k3"), nullptr);
}

TEST(Dictionary, MutableKeyIsCopiedOnInsert) {
    auto key = MutableString::make("name");
    auto dictionary = MutableDictionary::make();
    dictionary->setObjectForKey(str("value"), key);
    key->setString("changed");
    EXPECT_NE(dictionary->objectForKey("name"), nullptr);
    EXPECT_EQ(dictionary->objectForKey("changed"), nullptr);
}

TEST(Dictionary, KeyPathAndTypedLookup) {
    auto inner = Dictionary::make({{"b", Number::make(7)}});
    auto outer = Dictionary::make({{"a", inner}, {"s", str("text")}});
    EXPECT_EQ(as<Number>(outer->valueForKeyPath("a.b"))->intValue(), 7);
    EXPECT_EQ(outer->valueForKeyPath("s.b"), nullptr);
    EXPECT_EQ(outer->valueForKeyPath("a.c"), nullptr);
    EXPECT_EQ(outer->objectForKeyAs<Number>("s"), nullptr);
    EXPECT_TRUE(outer->objectForKeyAs<String>("s"));
}

TEST(Values, EqualityIsByContent) {
    auto a = Dictionary::make({{"list", Array::make({Number::make(1), str("x"), Null::null()})},
                               {"set", Set::make({Number::make(2), Number::make(3)})}});
    auto b = MutableDictionary::make({{"set", MutableSet::make({Number::make(3.0), Number::make(2)})},
                                      {"list", MutableArray::make({Number::make(1.0), str("x"), Null::null()})}});
    EXPECT_TRUE(a->isEqual(*b));
    EXPECT_EQ(a->hash(), b->hash());
    b->setObjectForKey(Number::make(0), "extra");
    EXPECT_FALSE(a->isEqual(*b));
    EXPECT_FALSE(Data::make("ab")->isEqual(*str("ab")));
    EXPECT_TRUE(Date::make(5)->isEqual(*Date::make(5.0)));
}

TEST(Values, DeepCopiesAreIndependent) {
    auto inner = MutableArray::make({str("a")});
    auto outer = MutableDictionary::make({{"inner", inner}});

    auto shallow = outer->mutableCopy();
    auto deep = as<Dictionary>(deepCopy(outer));
    auto deepMutable = as<MutableDictionary>(deepMutableCopy(outer));
    ASSERT_TRUE(deep && deepMutable);
    EXPECT_EQ(dynamic_cast<MutableArray*>(deep->objectForKey("inner").get()), nullptr);
    ASSERT_TRUE(deepMutable->objectForKeyAs<MutableArray>("inner"));

    inner->addObject(str("b"));
    EXPECT_EQ(shallow->objectForKeyAs<Array>("inner")->count(), 2u); // shares the inner array
    EXPECT_EQ(deep->objectForKeyAs<Array>("inner")->count(), 1u);
    EXPECT_EQ(deepMutable->objectForKeyAs<Array>("inner")->count(), 1u);

    // An immutable value's copy is itself; a mutable one's is a new immutable value.
    auto frozen = Array::make({str("x")});
    EXPECT_EQ(frozen->copy(), frozen);
    EXPECT_NE(inner->copy(), inner);
    EXPECT_EQ(dynamic_cast<MutableArray*>(inner->copy().get()), nullptr);
}

TEST(Dictionary, MutableCopyWithRoomKeepsEntriesInOrderAndStandsApart) {
    // Past the size searched linearly, with a removed entry's hole.
    auto original = MutableDictionary::make();
    for (int i = 0; i < 24; ++i) original->setObjectForKey(Number::make(i), "k" + std::to_string(i));
    original->removeObjectForKey("k3");
    auto copy = mutableCopyWithRoom(*original, 2);
    EXPECT_TRUE(copy->isEqual(*original));
    EXPECT_EQ(copy->allKeys(), original->allKeys());
    EXPECT_EQ(copy->objectForKey("k20"), original->objectForKey("k20"));  // the values are shared
    EXPECT_EQ(copy->objectForKey("k3"), nullptr);

    copy->setObjectForKey(str("x"), "extra");
    copy->setObjectForKey(str("y"), "k5");
    copy->removeObjectForKey("k6");
    EXPECT_EQ(copy->count(), 23u);
    EXPECT_EQ(describe(copy->objectForKey("k5")), "y");
    EXPECT_EQ(original->count(), 23u);
    EXPECT_EQ(original->objectForKey("extra"), nullptr);
    EXPECT_EQ(as<Number>(original->objectForKey("k5"))->intValue(), 5);
    EXPECT_TRUE(original->objectForKey("k6"));
}

// Entries kept elsewhere than in the table: copies must ask the primitives.
class OneEntryDictionary : public Dictionary {
public:
    using Dictionary::objectForKey;
    std::size_t count() const override { return 1; }
    ObjectPtr objectForKey(const Object& key) const override { return key.isEqual(*key_) ? value_ : nullptr; }
    void enumerateKeysAndObjects(const Enumerator& body) const override {
        bool stop = false;
        body(key_, value_, stop);
    }

private:
    ObjectPtr key_ = String::make("only");
    ObjectPtr value_ = String::make("value");
};

TEST(Dictionary, MutableCopyWithRoomOfASubclassGoesThroughItsPrimitives) {
    auto copy = mutableCopyWithRoom(OneEntryDictionary{}, 1);
    EXPECT_EQ(copy->count(), 1u);
    EXPECT_EQ(describe(copy->objectForKey("only")), "value");
}

TEST(Values, NullsAreRefusedNotStored) {
    auto array = MutableArray::make();
    array->addObject(nullptr);
    array->insertObject(str("a"), 5);
    array->removeObjectAtIndex(3);
    EXPECT_EQ(array->count(), 0u);
    auto dictionary = MutableDictionary::make({{"a", str("x")}});
    dictionary->setObjectForKey(nullptr, "a"); // no value: removes
    EXPECT_EQ(dictionary->count(), 0u);
}

TEST(Values, DescriptionIsReadable) {
    auto value = Dictionary::make({{"name", str("two words")}, {"list", Array::make({Number::make(1), str("x")})}});
    EXPECT_EQ(value->description(), "{\n    name = \"two words\";\n    list = (\n        1,\n        x\n    );\n}");
    EXPECT_EQ(Data::make("\x01\x02\x03\x04\x05")->description(), "<01020304 05>");
    EXPECT_EQ(Date::make(0)->description(), "1970-01-01 00:00:00 +0000");
}

TEST(Set, DistinctMembersAndAlgebra) {
    auto set = MutableSet::make({Number::make(1), Number::make(1.0), str("a")});
    EXPECT_EQ(set->count(), 2u);
    set->unionSet(*Set::make({str("b"), str("a")}));
    EXPECT_EQ(set->count(), 3u);
    set->minusSet(*Set::make({Number::make(true)}));
    EXPECT_FALSE(set->containsObject(*Number::make(1)));
    set->intersectSet(*Set::make({str("b")}));
    EXPECT_EQ(set->allObjects().size(), 1u);
    EXPECT_TRUE(set->isSubsetOfSet(*Set::make({str("b"), str("c")})));
}

// A locked array, as a thread-safe layer would write it: only the primitives
// are overridden, and every convenience must go through them.
class CountingArray : public MutableArray {
public:
    std::size_t count() const override {
        std::lock_guard lock(mutex_);
        ++reads;
        return MutableArray::count();
    }
    ObjectPtr objectAtIndex(std::size_t index) const override {
        std::lock_guard lock(mutex_);
        ++reads;
        return MutableArray::objectAtIndex(index);
    }
    void addObject(ObjectPtr object) override {
        std::lock_guard lock(mutex_);
        ++writes;
        MutableArray::addObject(std::move(object));
    }
    void insertObject(ObjectPtr object, std::size_t index) override {
        std::lock_guard lock(mutex_);
        ++writes;
        MutableArray::insertObject(std::move(object), index);
    }
    void removeObjectAtIndex(std::size_t index) override {
        std::lock_guard lock(mutex_);
        ++writes;
        MutableArray::removeObjectAtIndex(index);
    }
    void replaceObjectAtIndex(std::size_t index, ObjectPtr object) override {
        std::lock_guard lock(mutex_);
        ++writes;
        MutableArray::replaceObjectAtIndex(index, std::move(object));
    }

    mutable int reads = 0;
    int writes = 0;

private:
    mutable std::recursive_mutex mutex_;
};

TEST(MutableArray, ConveniencesGoThroughOverriddenPrimitives) {
    auto array = std::make_shared<CountingArray>();
    array->addObjectsFromArray(*Array::make({Number::make(3), Number::make(1), Number::make(2)}));
    EXPECT_EQ(array->writes, 3);
    array->sortUsingComparator([](const ObjectPtr& a, const ObjectPtr& b) {
        return static_cast<const Number&>(*a).compare(static_cast<const Number&>(*b)) < 0;
    });
    EXPECT_EQ(array->writes, 6);
    array->removeObject(*Number::make(2));
    array->exchangeObjectAtIndex(0, 1);
    array->removeLastObject();
    EXPECT_EQ(array->writes, 10);
    int readsBefore = array->reads;
    EXPECT_TRUE(array->containsObject(*Number::make(3)));
    EXPECT_EQ(array->description(), "(\n    3\n)");
    EXPECT_TRUE(Array::make({Number::make(3)})->isEqual(*array));
    EXPECT_GT(array->reads, readsBefore);
}

class RecordingDictionary : public MutableDictionary {
public:
    using MutableDictionary::removeObjectForKey;
    using MutableDictionary::setObjectForKey;

    void setObjectForKey(ObjectPtr object, ObjectPtr key) override {
        log.push_back("set " + describe(key));
        MutableDictionary::setObjectForKey(std::move(object), std::move(key));
    }
    void removeObjectForKey(const Object& key) override {
        log.push_back("remove " + key.description());
        MutableDictionary::removeObjectForKey(key);
    }
    ObjectPtr objectForKey(const Object& key) const override {
        ++lookups;
        return MutableDictionary::objectForKey(key);
    }
    using MutableDictionary::objectForKey;

    std::vector<std::string> log;
    mutable int lookups = 0;
};

TEST(MutableDictionary, ConveniencesGoThroughOverriddenPrimitives) {
    auto dictionary = std::make_shared<RecordingDictionary>();
    dictionary->setObjectForKey(str("1"), "a");
    dictionary->addEntriesFromDictionary(*Dictionary::make({{"b", str("2")}}));
    dictionary->removeObjectForKey("a");
    dictionary->removeAllObjects();
    std::vector<std::string> expected = {"set a", "set b", "remove a", "remove b"};
    EXPECT_EQ(dictionary->log, expected);
    dictionary->objectForKey("zzz");
    EXPECT_EQ(dictionary->lookups, 1);
}

TEST(Date, Iso8601RoundTrip) {
    auto date = Date::fromIso8601("2016-02-29T23:59:58Z");
    ASSERT_TRUE(date);
    EXPECT_EQ(date->timeIntervalSince1970(), 1456790398.0);
    EXPECT_EQ(date->iso8601String(), "2016-02-29T23:59:58Z");
    EXPECT_EQ(Date::fromIso8601("2016-03-01T01:59:58+02:00")->timeIntervalSince1970(), 1456790398.0);
    EXPECT_EQ(Date::make(-1)->iso8601String(), "1969-12-31T23:59:59Z");
    for (const char* bad : {"2015-02-29T00:00:00Z", "2016-13-01T00:00:00Z", "2016-01-01 00:00:00Z",
                            "2016-01-01T00:00:00", "2016-01-01T00:00:00Zjunk", ""}) {
        EXPECT_EQ(Date::fromIso8601(bad), nullptr) << bad;
    }
}

} // namespace
} // namespace base

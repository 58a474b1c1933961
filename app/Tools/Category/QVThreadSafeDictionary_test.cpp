#include "app/Tools/Category/QVThreadSafeDictionary.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Category/testing/Concurrently.h"
#include "platform/base/Array.h"
#include "platform/base/Date.h"
#include "platform/base/MutableArray.h"
#include "platform/base/Null.h"
#include "platform/base/Number.h"
#include "platform/base/Set.h"
#include "platform/base/String.h"

namespace {

base::ObjectPtr dictionaryNumber(long long value) { return base::Number::make(value); }
base::ObjectPtr dictionaryString(std::string_view value) { return base::String::make(value); }

TEST(QVThreadSafeDictionary, EqualOnlyToAnotherThreadSafeDictionaryWithTheSameEntries) {
    auto dictionary = QVThreadSafeDictionary::make({{"a", dictionaryNumber(1)}, {"b", dictionaryNumber(2)}});
    auto twin = QVThreadSafeDictionary::make({{"b", dictionaryNumber(2)}, {"a", dictionaryNumber(1)}});
    auto other = QVThreadSafeDictionary::make({{"a", dictionaryNumber(1)}});
    auto plain = base::Dictionary::make({{"a", dictionaryNumber(1)}, {"b", dictionaryNumber(2)}});

    EXPECT_TRUE(dictionary->isEqual(*dictionary));
    EXPECT_TRUE(dictionary->isEqual(*twin));
    EXPECT_FALSE(dictionary->isEqual(*other));
    EXPECT_FALSE(dictionary->isEqual(*plain)) << "a plain dictionary with the same entries is not equal";
    EXPECT_FALSE(dictionary->isEqualToDictionary(*plain));
    EXPECT_EQ(dictionary->hash(), twin->hash());
}

TEST(QVThreadSafeDictionary, CopiesAreThreadSafeMutableAndIndependent) {
    auto original = QVThreadSafeDictionary::make({{"a", dictionaryNumber(1)}});
    auto copied = std::dynamic_pointer_cast<QVThreadSafeDictionary>(original->copy());
    ASSERT_TRUE(copied);
    copied->setObjectForKey(dictionaryNumber(2), "b");
    EXPECT_EQ(original->count(), 1u);
    EXPECT_EQ(copied->count(), 2u);

    auto holder = base::Dictionary::make({{"m", base::ObjectPtr(base::MutableArray::make())}});
    auto valueCopied = QVThreadSafeDictionary::withDictionary(*holder, true);
    EXPECT_FALSE(base::is<base::MutableArray>(valueCopied->objectForKey("m"))) << "copyItems copies each value";
}

TEST(QVThreadSafeDictionary, BuildsFromObjectsAndKeysOfTheSameCount) {
    auto made = QVThreadSafeDictionary::withObjectsForKeys({dictionaryNumber(1), dictionaryNumber(2)}, {dictionaryString("a"), dictionaryString("b")});
    ASSERT_TRUE(made);
    EXPECT_EQ(intForKey(made, "b"), 2);
    EXPECT_EQ(QVThreadSafeDictionary::withObjectsForKeys({dictionaryNumber(1)}, {dictionaryString("a"), dictionaryString("b")}), nullptr);
}

TEST(QVThreadSafeDictionary, EntryHelpers) {
    auto dictionary = QVThreadSafeDictionary::make({{"a", dictionaryNumber(1)}, {"b", dictionaryNumber(2)}, {"c", dictionaryNumber(1)}});

    auto picked = dictionary->entriesForKeys(*base::Array::make({dictionaryString("a"), dictionaryString("x"), dictionaryString("c")}));
    EXPECT_TRUE(picked->isEqual(*base::Dictionary::make({{"a", dictionaryNumber(1)}, {"c", dictionaryNumber(1)}})));

    auto values = dictionary->objectsForKeys({dictionaryString("b"), dictionaryString("x")}, base::Null::null());
    ASSERT_EQ(values.size(), 2u);
    EXPECT_TRUE(values[0]->isEqual(*dictionaryNumber(2)));
    EXPECT_EQ(values[1], base::Null::null());

    EXPECT_EQ(dictionary->allKeysForObject(*dictionaryNumber(1)).size(), 2u);

    EXPECT_EQ(dictionary->popObjectForKey("x"), nullptr);
    EXPECT_EQ(dictionary->count(), 3u) << "popping a missing key changes nothing";
    EXPECT_TRUE(dictionary->popObjectForKey("a")->isEqual(*dictionaryNumber(1)));
    auto popped = dictionary->popEntriesForKeys(*base::Array::make({dictionaryString("b"), dictionaryString("x")}));
    EXPECT_TRUE(popped->isEqual(*base::Dictionary::make({{"b", dictionaryNumber(2)}})));
    EXPECT_EQ(dictionary->allKeys().size(), 1u);

    EXPECT_EQ(dictionary->jsonStringEncoded(), std::optional<std::string>(R"({"c":1})"));
    dictionary->setObjectForKey(base::Date::make(0), "when");
    EXPECT_EQ(dictionary->jsonStringEncoded(), std::nullopt) << "a date is no JSON value";
}

TEST(QVThreadSafeDictionary, ServesCodeThatTakesAPlainDictionary) {
    auto dictionary = QVThreadSafeDictionary::make({{"id", dictionaryString("42")}});
    const base::Dictionary& plain = *dictionary;
    EXPECT_EQ(longLongForKey(plain, "id"), 42);
    EXPECT_EQ(plain.valueForKeyPath("id"), dictionary->objectForKey("id"));
}

constexpr int kDictionaryThreads = 8;
constexpr int kDictionaryPerThread = 1000;

TEST(QVThreadSafeDictionary, ConcurrentWritesLoseNothing) {
    auto dictionary = QVThreadSafeDictionary::make();
    base::MutableDictionary& asPlain = *dictionary;
    qv::testing::runConcurrently(kDictionaryThreads, [&](int thread) {
        for (int i = 0; i < kDictionaryPerThread; ++i) {
            std::string key = std::to_string(thread) + "-" + std::to_string(i);
            asPlain.setObjectForKey(dictionaryNumber(i), key);
            if (i % 3 == 0) dictionary->addEntriesFromDictionary(*base::Dictionary::make({{key + "+", dictionaryNumber(i)}}));
            if (i % 100 == 0) (void)dictionary->allValues();
        }
    });
    std::size_t extra = static_cast<std::size_t>(kDictionaryThreads) * ((kDictionaryPerThread + 2) / 3);
    EXPECT_EQ(dictionary->count(), static_cast<std::size_t>(kDictionaryThreads * kDictionaryPerThread) + extra);
    EXPECT_EQ(intForKey(dictionary, "7-999"), 999);
}

TEST(QVThreadSafeDictionary, EachValueIsPoppedByExactlyOneThread) {
    auto dictionary = QVThreadSafeDictionary::make();
    constexpr int kKeys = 2000;
    for (int i = 0; i < kKeys; ++i) dictionary->setObjectForKey(dictionaryNumber(i), std::to_string(i));

    std::atomic<int> wins{0};
    qv::testing::runConcurrently(kDictionaryThreads, [&](int) {
        for (int i = 0; i < kKeys; ++i) {
            if (dictionary->popObjectForKey(std::to_string(i))) ++wins;
        }
    });
    EXPECT_EQ(wins, kKeys);
    EXPECT_EQ(dictionary->count(), 0u);
}

TEST(QVThreadSafeDictionary, OppositeComparisonsAndCrossMergesNeverDeadlock) {
    auto first = QVThreadSafeDictionary::make({{"a", dictionaryNumber(1)}});
    auto second = QVThreadSafeDictionary::make({{"a", dictionaryNumber(1)}});
    std::atomic<int> equalCount{0};
    qv::testing::runConcurrently(4, [&](int thread) {
        const QVThreadSafeDictionary& mine = thread % 2 ? *first : *second;
        const QVThreadSafeDictionary& theirs = thread % 2 ? *second : *first;
        for (int i = 0; i < 5000; ++i) {
            if (mine.isEqualToDictionary(theirs)) ++equalCount;
        }
    });
    EXPECT_EQ(equalCount, 4 * 5000);

    qv::testing::runConcurrently(2, [&](int thread) {
        QVThreadSafeDictionary& target = thread ? *first : *second;
        const QVThreadSafeDictionary& source = thread ? *second : *first;
        for (int i = 0; i < 500; ++i) {
            target.addEntriesFromDictionary(source);
            target.setDictionary(source);
        }
    });
    EXPECT_TRUE(first->isEqual(*second));
}

std::vector<std::string> keyTexts(const std::vector<base::ObjectPtr>& keys) {
    std::vector<std::string> out;
    for (const base::ObjectPtr& key : keys) out.push_back(base::as<base::String>(key)->utf8());
    return out;
}

TEST(QVThreadSafeDictionary, KeysSortedByValueThroughASelector) {
    auto prices = QVThreadSafeDictionary::make({{"tea", dictionaryNumber(12)}, {"water", dictionaryNumber(2)}, {"cake", dictionaryNumber(30)}, {"gum", dictionaryNumber(2)}});
    EXPECT_EQ(keyTexts(prices->keysSortedByValueUsingSelector(base::Selector::named("compare:"))),
              (std::vector<std::string>{"water", "gum", "tea", "cake"}));
    auto names = QVThreadSafeDictionary::make({{"1", dictionaryString("wu")}, {"2", dictionaryString("li")}, {"3", dictionaryString("zhao")}});
    EXPECT_EQ(keyTexts(names->keysSortedByValueUsingSelector(base::Selector::named("compare:"))),
              (std::vector<std::string>{"2", "1", "3"}));
    EXPECT_EQ(keyTexts(names->keysSortedByValueUsingComparator([](const base::ObjectPtr& a, const base::ObjectPtr& b) {
                  return base::as<base::String>(a)->utf8().size() < base::as<base::String>(b)->utf8().size();
              })),
              (std::vector<std::string>{"1", "2", "3"}));
    // A value that does not answer the selector: the keys come back unsorted.
    auto mixed = QVThreadSafeDictionary::make({{"b", dictionaryNumber(2)}, {"a", base::Array::make()}});
    EXPECT_EQ(keyTexts(mixed->keysSortedByValueUsingSelector(base::Selector::named("compare:"))),
              (std::vector<std::string>{"b", "a"}));
}

TEST(QVThreadSafeDictionary, KeysOfEntriesPassingATest) {
    auto stock = QVThreadSafeDictionary::make({{"rose", dictionaryNumber(0)}, {"lily", dictionaryNumber(5)}, {"iris", dictionaryNumber(9)}});
    auto inStock = [](const base::ObjectPtr&, const base::ObjectPtr& value, bool&) {
        return base::as<base::Number>(value)->longLongValue() > 0;
    };
    for (auto options : {base::EnumerationOptions::None, base::EnumerationOptions::Concurrent}) {
        auto keys = stock->keysOfEntriesWithOptions(options, inStock);
        EXPECT_EQ(keys->count(), 2u);
        EXPECT_TRUE(keys->containsObject(*dictionaryString("lily")));
        EXPECT_TRUE(keys->containsObject(*dictionaryString("iris")));
    }
    auto first = stock->keysOfEntriesPassingTest([](const base::ObjectPtr&, const base::ObjectPtr&, bool& stop) {
        stop = true;
        return true;
    });
    EXPECT_EQ(first->count(), 1u);
    EXPECT_TRUE(first->containsObject(*dictionaryString("rose")));
    // A test may read the same dictionary on its own thread.
    auto self = stock->keysOfEntriesPassingTest([&](const base::ObjectPtr& key, const base::ObjectPtr&, bool&) {
        return stock->objectForKey(*key) != nullptr;
    });
    EXPECT_EQ(self->count(), 3u);
}

TEST(QVThreadSafeDictionary, DescriptionWithLocaleIndentsByLevel) {
    auto dictionary = QVThreadSafeDictionary::make({{"a", dictionaryNumber(1)}});
    EXPECT_EQ(dictionary->descriptionWithLocale(nullptr), dictionary->description());
    EXPECT_EQ(dictionary->descriptionWithLocale(base::String::make("en_US"), 2), "{\n            a = 1;\n        }");
    auto rates = QVThreadSafeDictionary::make({{"rate", base::Number::make(0.5)}});
    EXPECT_EQ(rates->descriptionWithLocale(base::String::make("fr_FR")), "{\n    rate = 0,5;\n}");
}

// Writers add entries while others sort keys by selector and test entries:
// every entry arrives and every answer is consistent with one moment.
TEST(QVThreadSafeDictionary, NewFormsStayAtomicUnderConcurrentUse) {
    auto dictionary = QVThreadSafeDictionary::make();
    constexpr int kWriters = 3, kPerWriter = 300;
    std::atomic<int> inconsistent{0};
    qv::testing::runConcurrently(5, [&](int thread) {
        if (thread < kWriters) {
            for (int i = 0; i < kPerWriter; ++i)
                dictionary->setObjectForKey(dictionaryNumber(thread * 1000 + i), dictionaryString(std::to_string(thread) + "-" + std::to_string(i)));
        } else if (thread == kWriters) {
            for (int i = 0; i < 100; ++i) {
                auto keys = dictionary->keysSortedByValueUsingSelector(base::Selector::named("compare:"));
                long long previous = -1;
                for (const auto& key : keys) {
                    auto value = base::as<base::Number>(dictionary->objectForKey(*key))->longLongValue();
                    if (value < previous) ++inconsistent;
                    previous = value;
                }
            }
        } else {
            for (int i = 0; i < 100; ++i) {
                std::size_t counted = 0;
                auto all = dictionary->keysOfEntriesPassingTest([&](const base::ObjectPtr&, const base::ObjectPtr&, bool&) {
                    ++counted;
                    return true;
                });
                if (all->count() != counted) ++inconsistent;
            }
        }
    });
    EXPECT_EQ(inconsistent, 0);
    EXPECT_EQ(dictionary->count(), std::size_t(kWriters * kPerWriter));
}

} // namespace

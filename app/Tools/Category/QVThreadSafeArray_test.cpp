#include "app/Tools/Category/QVThreadSafeArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "app/Tools/Category/testing/Concurrently.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/Number.h"
#include "platform/base/PropertyList.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"
#include "platform/base/testing/TempFolder.h"

// An element with methods the selector forms can send.
class SafeArrayTestScore : public base::Object {
    QV_CLASS(SafeArrayTestScore, base::Object)
    SafeArrayTestScore() = default;
    SafeArrayTestScore(int score, std::string name) : score(score), name(std::move(name)) {}
    int score = 0;
    std::string name;
    std::atomic<int> bumps{0};
    std::vector<std::string> tags;
    void bump() { ++bumps; }
    void addTag(const std::shared_ptr<base::String>& tag) { tags.push_back(tag->utf8()); }
    std::int64_t compareScore(const std::shared_ptr<base::Object>& other) {
        auto peer = std::dynamic_pointer_cast<SafeArrayTestScore>(other);
        return peer ? (score < peer->score ? -1 : score > peer->score ? 1 : 0) : 0;
    }
};

QV_REGISTER_CLASS(SafeArrayTestScore, QV_METHOD(bump), QV_METHOD(addTag), QV_METHOD(compareScore))

namespace {

base::ObjectPtr arrayNumber(long long value) { return base::Number::make(value); }

std::vector<long long> arrayNumbers(const base::Array& array) {
    std::vector<long long> out;
    for (const base::ObjectPtr& item : array.objects()) out.push_back(base::as<base::Number>(item)->longLongValue());
    return out;
}

std::vector<long long> arrayNumbers(const QVThreadSafeArray& array) {
    return arrayNumbers(static_cast<const base::Array&>(array));
}

TEST(QVThreadSafeArray, EqualOnlyToAnotherThreadSafeArrayWithTheSameElements) {
    auto array = QVThreadSafeArray::make({arrayNumber(1), arrayNumber(2)});
    auto twin = QVThreadSafeArray::make({arrayNumber(1), arrayNumber(2)});
    auto other = QVThreadSafeArray::make({arrayNumber(2), arrayNumber(1)});
    auto plain = base::Array::make({arrayNumber(1), arrayNumber(2)});

    EXPECT_TRUE(array->isEqual(*array));
    EXPECT_TRUE(array->isEqual(*twin));
    EXPECT_TRUE(array->isEqualToArray(*twin));
    EXPECT_FALSE(array->isEqual(*other));
    EXPECT_FALSE(array->isEqual(*plain)) << "a plain array with the same elements is not equal";
    EXPECT_FALSE(array->isEqualToArray(*plain));
    EXPECT_FALSE(array->isEqual(*base::String::make("x")));
    EXPECT_EQ(array->hash(), twin->hash());
}

TEST(QVThreadSafeArray, CopiesAreThreadSafeMutableAndIndependent) {
    auto original = QVThreadSafeArray::make({arrayNumber(1), arrayNumber(2)});

    auto copied = std::dynamic_pointer_cast<QVThreadSafeArray>(original->copy());
    ASSERT_TRUE(copied) << "copy is a thread-safe array";
    copied->addObject(arrayNumber(3));
    auto mutableCopy = original->mutableCopy();
    mutableCopy->removeAllObjects();

    EXPECT_EQ(arrayNumbers(*original), (std::vector<long long>{1, 2}));
    EXPECT_EQ(arrayNumbers(*copied), (std::vector<long long>{1, 2, 3}));
    EXPECT_EQ(mutableCopy->count(), 0u);
    EXPECT_EQ(original->objectAtIndex(0), copied->objectAtIndex(0)) << "a shallow copy shares its elements";
}

TEST(QVThreadSafeArray, QueueAndStackHelpers) {
    auto array = QVThreadSafeArray::make({arrayNumber(3)});
    array->prependObjects(*base::Array::make({arrayNumber(1), arrayNumber(2)}));
    EXPECT_EQ(arrayNumbers(*array), (std::vector<long long>{1, 2, 3}));

    array->insertObjectsAtIndex(*base::Array::make({arrayNumber(10), arrayNumber(11)}), 1);
    EXPECT_EQ(arrayNumbers(*array), (std::vector<long long>{1, 10, 11, 2, 3}));
    array->insertObjectsAtIndex(*base::Array::make({arrayNumber(99)}), 9);
    EXPECT_EQ(array->count(), 5u) << "an index past the end is refused";

    array->appendObjects(*base::Array::make({arrayNumber(4)}));
    array->reverse();
    EXPECT_EQ(arrayNumbers(*array), (std::vector<long long>{4, 3, 2, 11, 10, 1}));

    EXPECT_EQ(array->objectOrNilAtIndex(array->count()), nullptr);
    EXPECT_EQ(base::as<base::Number>(array->popFirstObject())->longLongValue(), 4);
    EXPECT_EQ(base::as<base::Number>(array->popLastObject())->longLongValue(), 1);
    array->removeFirstObject();
    array->removeLastObject();
    EXPECT_EQ(arrayNumbers(*array), (std::vector<long long>{2, 11}));

    array->removeObjectsInArray(*base::Array::make({arrayNumber(11), arrayNumber(7)}));
    EXPECT_EQ(arrayNumbers(*array), (std::vector<long long>{2}));

    auto empty = QVThreadSafeArray::make();
    EXPECT_EQ(empty->popFirstObject(), nullptr);
    EXPECT_EQ(empty->popLastObject(), nullptr);
    EXPECT_EQ(empty->randomObject(), nullptr);
    empty->removeFirstObject();
    empty->reverse();
    EXPECT_EQ(empty->count(), 0u);
}

TEST(QVThreadSafeArray, ShuffleAndRandomKeepToTheElements) {
    std::vector<base::ObjectPtr> items;
    for (int i = 0; i < 50; ++i) items.push_back(arrayNumber(i));
    auto array = QVThreadSafeArray::make(items);

    array->shuffle();
    std::vector<long long> shuffled = arrayNumbers(*array);
    std::sort(shuffled.begin(), shuffled.end());
    std::vector<long long> expected(50);
    for (int i = 0; i < 50; ++i) expected[static_cast<std::size_t>(i)] = i;
    EXPECT_EQ(shuffled, expected);

    std::set<long long> drawn;
    for (int i = 0; i < 500; ++i) drawn.insert(base::as<base::Number>(array->randomObject())->longLongValue());
    EXPECT_GT(drawn.size(), 25u) << "random draws spread over the elements";
    EXPECT_TRUE(std::all_of(drawn.begin(), drawn.end(), [](long long v) { return v >= 0 && v < 50; }));
}

TEST(QVThreadSafeArray, ServesCodeThatTakesAPlainArray) {
    auto array = QVThreadSafeArray::make({arrayNumber(1), base::String::make("two")});
    const base::Array& plain = *array;
    EXPECT_EQ(plain.count(), 2u);
    auto json = base::Json::write(array);
    ASSERT_TRUE(json.ok());
    EXPECT_EQ(json.value(), R"([1,"two"])");
}

TEST(QVThreadSafeArray, RangeForWalksASnapshot) {
    auto array = QVThreadSafeArray::make({arrayNumber(1), arrayNumber(2), arrayNumber(3)});
    std::vector<long long> seen;
    for (const base::ObjectPtr& item : *array) {
        seen.push_back(base::as<base::Number>(item)->longLongValue());
        array->removeAllObjects(); // not seen by the loop, and no null handed out
    }
    EXPECT_EQ(seen, (std::vector<long long>{1, 2, 3}));
    EXPECT_EQ(array->count(), 0u);
}

TEST(QVThreadSafeArray, ReadsAPropertyListFileOrGivesNothing) {
    base::testing::TempFolder folder;
    EXPECT_EQ(QVThreadSafeArray::withContentsOfFile(folder / "missing.plist"), nullptr);

    ASSERT_TRUE(base::PropertyList::writeFile(base::Array::make({arrayNumber(5), arrayNumber(6)}), folder / "list.plist").ok());
    auto array = QVThreadSafeArray::withContentsOfFile(folder / "list.plist");
    ASSERT_TRUE(array);
    EXPECT_EQ(arrayNumbers(*array), (std::vector<long long>{5, 6}));

    ASSERT_TRUE(base::PropertyList::writeFile(base::String::make("not a list"), folder / "text.plist").ok());
    EXPECT_EQ(QVThreadSafeArray::withContentsOfFile(folder / "text.plist"), nullptr);
}

constexpr int kArrayThreads = 8;
constexpr int kArrayPerThread = 2000;

TEST(QVThreadSafeArray, ConcurrentAddsLoseNothing) {
    auto array = QVThreadSafeArray::make();
    base::MutableArray& asPlain = *array; // through the primitives as any caller would
    qv::testing::runConcurrently(kArrayThreads, [&](int thread) {
        for (int i = 0; i < kArrayPerThread; ++i) {
            long long value = static_cast<long long>(thread) * kArrayPerThread + i;
            if (i % 2) {
                asPlain.addObject(arrayNumber(value));
            } else {
                array->appendObjects(*base::Array::make({arrayNumber(value)}));
            }
        }
    });
    ASSERT_EQ(array->count(), static_cast<std::size_t>(kArrayThreads * kArrayPerThread));
    std::vector<long long> all = arrayNumbers(*array);
    std::sort(all.begin(), all.end());
    for (std::size_t i = 0; i < all.size(); ++i) ASSERT_EQ(all[i], static_cast<long long>(i));
}

TEST(QVThreadSafeArray, EachElementIsPoppedByExactlyOneThread) {
    std::vector<base::ObjectPtr> items;
    for (int i = 0; i < kArrayThreads * kArrayPerThread; ++i) items.push_back(arrayNumber(i));
    auto array = QVThreadSafeArray::make(items);

    std::mutex collected;
    std::vector<long long> popped;
    qv::testing::runConcurrently(kArrayThreads, [&](int thread) {
        std::vector<long long> mine;
        while (base::ObjectPtr item = thread % 2 ? array->popFirstObject() : array->popLastObject()) {
            mine.push_back(base::as<base::Number>(item)->longLongValue());
        }
        std::lock_guard<std::mutex> hold(collected);
        popped.insert(popped.end(), mine.begin(), mine.end());
    });
    std::sort(popped.begin(), popped.end());
    ASSERT_EQ(popped.size(), items.size());
    for (std::size_t i = 0; i < popped.size(); ++i) ASSERT_EQ(popped[i], static_cast<long long>(i));
}

TEST(QVThreadSafeArray, ReadersAndWritersTogether) {
    auto array = QVThreadSafeArray::make({arrayNumber(0)});
    std::atomic<bool> writing{true};
    std::atomic<int> inconsistentReads{0};
    qv::testing::runConcurrently(4, [&](int thread) {
        if (thread == 0) {
            for (int i = 0; i < 1000; ++i) {
                array->addObject(arrayNumber(i));
                array->insertObject(arrayNumber(i), 0);
                array->removeObjectAtIndex(0);
                if (i % 100 == 0) array->sortUsingComparator([](const auto& a, const auto& b) {
                    return base::as<base::Number>(a)->compare(*base::as<base::Number>(b)) < 0;
                });
            }
            writing = false;
            return;
        }
        for (int round = 0; writing; ++round) {
            // One locked step: never null on an array that only grows.
            if (!array->lastObject()) ++inconsistentReads;
            std::size_t seen = 0;
            array->enumerateObjects([&](const base::ObjectPtr&, std::size_t, bool&) { ++seen; });
            if (seen == 0) ++inconsistentReads;
            for (const base::ObjectPtr& item : *array) {
                if (!item) ++inconsistentReads;
            }
            if (round % 16 == 0) {
                (void)array->description();
                (void)array->copy();
            }
        }
    });
    EXPECT_EQ(inconsistentReads, 0);
    EXPECT_EQ(array->count(), 1001u);
}

TEST(QVThreadSafeArray, OppositeComparisonsAndCrossCopiesNeverDeadlock) {
    auto first = QVThreadSafeArray::make({arrayNumber(1), arrayNumber(2)});
    auto second = QVThreadSafeArray::make({arrayNumber(1), arrayNumber(2)});
    std::atomic<int> equalCount{0};
    qv::testing::runConcurrently(4, [&](int thread) {
        const QVThreadSafeArray& mine = thread % 2 ? *first : *second;
        const QVThreadSafeArray& theirs = thread % 2 ? *second : *first;
        for (int i = 0; i < 5000; ++i) {
            if (mine.isEqual(theirs)) ++equalCount;
        }
    });
    EXPECT_EQ(equalCount, 4 * 5000);

    qv::testing::runConcurrently(2, [&](int thread) {
        QVThreadSafeArray& target = thread ? *first : *second;
        const QVThreadSafeArray& source = thread ? *second : *first;
        for (int i = 0; i < 200; ++i) {
            target.addObjectsFromArray(source);
            target.setArray(*source.subarrayWithRange({0, 2}));
        }
    });
    EXPECT_EQ(first->count(), 2u);
    EXPECT_EQ(second->count(), 2u);
}

std::shared_ptr<SafeArrayTestScore> scored(int score, std::string name) {
    return std::make_shared<SafeArrayTestScore>(score, std::move(name));
}

std::vector<std::string> names(const base::Array& array) {
    std::vector<std::string> out;
    for (const base::ObjectPtr& item : array.objects()) {
        if (auto score = base::as<SafeArrayTestScore>(item)) out.push_back(score->name);
        else if (auto text = base::as<base::String>(item)) out.push_back(text->utf8());
    }
    return out;
}

TEST(QVThreadSafeArray, SelectorSortsGoThroughTheRuntime) {
    auto words = QVThreadSafeArray::make({base::String::make("pear"), base::String::make("apple"), base::String::make("fig")});
    auto sorted = words->sortedArrayUsingSelector(base::Selector::named("compare:"));
    EXPECT_EQ(names(*sorted), (std::vector<std::string>{"apple", "fig", "pear"}));
    EXPECT_EQ(names(*words), (std::vector<std::string>{"pear", "apple", "fig"})) << "the copy is sorted, not the array";

    auto counts = QVThreadSafeArray::make({arrayNumber(10), arrayNumber(-2), arrayNumber(7)});
    counts->sortUsingSelector(base::Selector::named("compare:"));
    EXPECT_EQ(arrayNumbers(*counts), (std::vector<long long>{-2, 7, 10}));

    // A method of the elements' own class; equal scores keep their order.
    auto scores = QVThreadSafeArray::make({scored(3, "c"), scored(1, "a1"), scored(2, "b"), scored(1, "a2")});
    scores->sortUsingSelector(base::Selector::named("compareScore:"));
    EXPECT_EQ(names(*scores), (std::vector<std::string>{"a1", "a2", "b", "c"}));

    // An element that does not answer the selector: nothing is sorted.
    auto mixed = QVThreadSafeArray::make({scored(2, "b"), base::String::make("x"), scored(1, "a")});
    EXPECT_EQ(names(*mixed->sortedArrayUsingSelector(base::Selector::named("compareScore:"))),
              (std::vector<std::string>{"b", "x", "a"}));
    mixed->sortUsingSelector(base::Selector::named("compareScore:"));
    EXPECT_EQ(names(*mixed), (std::vector<std::string>{"b", "x", "a"}));
    words->sortUsingSelector(base::Selector::named("length"));  // no argument: no comparator
    EXPECT_EQ(names(*words), (std::vector<std::string>{"pear", "apple", "fig"}));
}

TEST(QVThreadSafeArray, ElementsPerformSelectors) {
    auto first = scored(1, "a"), second = scored(2, "b");
    auto array = QVThreadSafeArray::make({first, second, first});
    array->makeObjectsPerformSelector(base::Selector::named("bump"));
    EXPECT_EQ(first->bumps, 2);
    EXPECT_EQ(second->bumps, 1);
    array->makeObjectsPerformSelector(base::Selector::named("addTag:"), base::String::make("hot"));
    EXPECT_EQ(second->tags, (std::vector<std::string>{"hot"}));
    EXPECT_EQ(first->tags, (std::vector<std::string>{"hot", "hot"}));
    // A wrong argument count or a method the elements lack sends nothing.
    array->makeObjectsPerformSelector(base::Selector::named("addTag:"));
    array->makeObjectsPerformSelector(base::Selector::named("vanish"));
    EXPECT_EQ(first->bumps, 2);
    EXPECT_EQ(first->tags.size(), 2u);
}

TEST(QVThreadSafeArray, IndexSetReadsAndEdits) {
    auto array = QVThreadSafeArray::make({arrayNumber(0), arrayNumber(1), arrayNumber(2), arrayNumber(3), arrayNumber(4)});
    EXPECT_EQ(arrayNumbers(*array->objectsAtIndexes({4, 0, 2})), (std::vector<long long>{0, 2, 4}));
    EXPECT_EQ(array->objectsAtIndexes({1, 5}), nullptr);
    EXPECT_EQ(array->objectsAtIndexes({})->count(), 0u);

    array->removeObjectsAtIndexes({1, 3});
    EXPECT_EQ(arrayNumbers(*array), (std::vector<long long>{0, 2, 4}));
    array->removeObjectsAtIndexes({0, 3});  // 3 is past the end: nothing goes
    EXPECT_EQ(arrayNumbers(*array), (std::vector<long long>{0, 2, 4}));

    array->replaceObjectsAtIndexes({0, 2}, *base::Array::make({arrayNumber(10), arrayNumber(40)}));
    EXPECT_EQ(arrayNumbers(*array), (std::vector<long long>{10, 2, 40}));
    array->replaceObjectsAtIndexes({0, 1}, *base::Array::make({arrayNumber(9)}));  // counts differ
    EXPECT_EQ(arrayNumbers(*array), (std::vector<long long>{10, 2, 40}));

    // Places in the grown array: [10, a, 2, b, 40] then one at the very end.
    array->insertObjectsAtIndexes(*base::Array::make({arrayNumber(-1), arrayNumber(-3)}), {1, 3});
    EXPECT_EQ(arrayNumbers(*array), (std::vector<long long>{10, -1, 2, -3, 40}));
    array->insertObjectsAtIndexes(*base::Array::make({arrayNumber(99)}), {5});
    EXPECT_EQ(arrayNumbers(*array), (std::vector<long long>{10, -1, 2, -3, 40, 99}));
    array->insertObjectsAtIndexes(*base::Array::make({arrayNumber(7), arrayNumber(8)}), {0, 8});  // would leave a gap
    EXPECT_EQ(array->count(), 6u);
}

TEST(QVThreadSafeArray, PassingTestFormsHonourOrderStopAndIndexes) {
    auto array = QVThreadSafeArray::make({arrayNumber(1), arrayNumber(4), arrayNumber(6), arrayNumber(7), arrayNumber(8)});
    auto even = [](const base::ObjectPtr& item, std::size_t, bool&) {
        return base::as<base::Number>(item)->longLongValue() % 2 == 0;
    };
    struct Case {
        const char* name;
        base::EnumerationOptions options;
        std::size_t firstEven;
    };
    const Case cases[] = {{"forwards", base::EnumerationOptions::None, 1},
                          {"reverse", base::EnumerationOptions::Reverse, 4},
                          {"concurrent hint", base::EnumerationOptions::Concurrent, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(array->indexOfObjectWithOptions(c.options, even), c.firstEven);
        EXPECT_EQ(array->indexesOfObjectsWithOptions(c.options, even), (base::IndexSet{1, 2, 4}));
    }
    EXPECT_EQ(array->indexOfObjectPassingTest(even), 1u);
    EXPECT_EQ(array->indexOfObjectPassingTest([](const base::ObjectPtr&, std::size_t, bool&) { return false; }),
              base::kNotFound);
    EXPECT_EQ(array->indexesOfObjectsPassingTest(even), (base::IndexSet{1, 2, 4}));
    // Stop ends the walk after the element that set it.
    std::vector<std::size_t> seen;
    auto stopAtSix = [&](const base::ObjectPtr& item, std::size_t index, bool& stop) {
        seen.push_back(index);
        stop = base::as<base::Number>(item)->longLongValue() == 6;
        return true;
    };
    EXPECT_EQ(array->indexesOfObjectsPassingTest(stopAtSix), (base::IndexSet{0, 1, 2}));
    // Only the named indexes are tested.
    EXPECT_EQ(array->indexOfObjectAtIndexes({0, 3, 4}, base::EnumerationOptions::None, even), 4u);
    EXPECT_EQ(array->indexesOfObjectsAtIndexes({0, 1, 3}, base::EnumerationOptions::None, even), (base::IndexSet{1}));
    EXPECT_EQ(array->indexOfObjectAtIndexes({2, 9}, base::EnumerationOptions::None, even), base::kNotFound);
    seen.clear();
    array->enumerateObjectsAtIndexes({0, 2, 3}, base::EnumerationOptions::Reverse,
                                     [&](const base::ObjectPtr&, std::size_t index, bool&) { seen.push_back(index); });
    EXPECT_EQ(seen, (std::vector<std::size_t>{3, 2, 0}));
    seen.clear();
    array->enumerateObjectsWithOptions(base::EnumerationOptions::Reverse,
                                       [&](const base::ObjectPtr&, std::size_t index, bool& stop) {
                                           seen.push_back(index);
                                           stop = index == 3;
                                       });
    EXPECT_EQ(seen, (std::vector<std::size_t>{4, 3}));
    // A test may read the same array on its own thread.
    EXPECT_EQ(array->indexOfObjectPassingTest([&](const base::ObjectPtr&, std::size_t index, bool&) {
        return index + 1 == array->count();
    }),
              4u);
}

TEST(QVThreadSafeArray, DescriptionWithLocaleIndentsByLevel) {
    auto array = QVThreadSafeArray::make({arrayNumber(1), base::String::make("two words")});
    EXPECT_EQ(array->descriptionWithLocale(nullptr), array->description());
    EXPECT_EQ(array->descriptionWithLocale(nullptr, 1), "(\n        1,\n        \"two words\"\n    )");
    // Fractions take the locale's decimal separator, down the nesting.
    auto measures = QVThreadSafeArray::make(
        {base::Number::make(1.5), arrayNumber(2), base::Dictionary::make({{"x", base::Number::make(0.25)}})});
    EXPECT_EQ(measures->descriptionWithLocale(base::String::make("de_DE")),
              "(\n    1,5,\n    2,\n    {\n        x = 0,25;\n    }\n)");
    EXPECT_EQ(measures->descriptionWithLocale(base::String::make("zh_CN")), measures->description());
}

TEST(QVThreadSafeArray, ReadsAFileUrlButNeverDownloads) {
    base::testing::TempFolder folder;
    auto path = folder / "list.plist";
    ASSERT_TRUE(base::PropertyList::writeFile(base::Array::make({arrayNumber(5), arrayNumber(6)}), path).ok());
    auto array = QVThreadSafeArray::withContentsOfURL(*base::URL::fileURLWithPath(path.string()));
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(arrayNumbers(*array), (std::vector<long long>{5, 6}));
    EXPECT_EQ(QVThreadSafeArray::withContentsOfURL(*base::URL::fileURLWithPath((folder / "none.plist").string())),
              nullptr);
    EXPECT_EQ(QVThreadSafeArray::withContentsOfURL(*base::URL::URLWithString("http://127.0.0.1:9/list.plist")),
              nullptr);
}

// Writers insert at index sets while others sort by selector, search with
// tests and send selectors: nothing is lost, nothing is seen half-made.
TEST(QVThreadSafeArray, NewFormsStayAtomicUnderConcurrentUse) {
    auto array = QVThreadSafeArray::make();
    constexpr int kWriters = 3, kPerWriter = 300;
    std::atomic<int> badSorts{0};
    qv::testing::runConcurrently(6, [&](int thread) {
        if (thread < kWriters) {
            for (int i = 0; i < kPerWriter; ++i) {
                long long value = thread * 100000 + i;
                array->insertObjectsAtIndexes(*base::Array::make({arrayNumber(value), arrayNumber(-value - 1)}), {0, 1});
            }
        } else if (thread == kWriters) {
            for (int i = 0; i < 200; ++i) {
                array->sortUsingSelector(base::Selector::named("compare:"));
                auto sorted = array->sortedArrayUsingSelector(base::Selector::named("compare:"));
                auto values = arrayNumbers(*sorted);
                if (!std::is_sorted(values.begin(), values.end())) ++badSorts;
            }
        } else {
            for (int i = 0; i < 200; ++i) {
                array->makeObjectsPerformSelector(base::Selector::named("stringValue"));
                array->enumerateObjectsWithOptions(base::EnumerationOptions::Reverse,
                                                   [&](const base::ObjectPtr&, std::size_t index, bool&) {
                                                       if (index >= array->count()) ++badSorts;
                                                   });
            }
        }
    });
    EXPECT_EQ(badSorts, 0);
    auto values = arrayNumbers(*array);
    EXPECT_EQ(values.size(), std::size_t(2 * kWriters * kPerWriter));
    std::set<long long> distinct(values.begin(), values.end());
    EXPECT_EQ(distinct.size(), values.size());
    for (long long value : distinct) {
        if (value >= 0) {
            EXPECT_TRUE(distinct.count(-value - 1)) << value;
        }
    }
}

} // namespace

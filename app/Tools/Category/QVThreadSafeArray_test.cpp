#include "app/Tools/Category/QVThreadSafeArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "app/Tools/Category/testing/Concurrently.h"
#include "platform/base/Json.h"
#include "platform/base/Number.h"
#include "platform/base/PropertyList.h"
#include "platform/base/String.h"
#include "platform/base/testing/TempFolder.h"

namespace {

base::ObjectPtr num(long long value) { return base::Number::make(value); }

std::vector<long long> numbers(const base::Array& array) {
    std::vector<long long> out;
    for (const base::ObjectPtr& item : array.objects()) out.push_back(base::as<base::Number>(item)->longLongValue());
    return out;
}

std::vector<long long> numbers(const QVThreadSafeArray& array) {
    return numbers(static_cast<const base::Array&>(array));
}

TEST(QVThreadSafeArray, EqualOnlyToAnotherThreadSafeArrayWithTheSameElements) {
    auto array = QVThreadSafeArray::make({num(1), num(2)});
    auto twin = QVThreadSafeArray::make({num(1), num(2)});
    auto other = QVThreadSafeArray::make({num(2), num(1)});
    auto plain = base::Array::make({num(1), num(2)});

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
    auto original = QVThreadSafeArray::make({num(1), num(2)});

    auto copied = std::dynamic_pointer_cast<QVThreadSafeArray>(original->copy());
    ASSERT_TRUE(copied) << "copy is a thread-safe array";
    copied->addObject(num(3));
    auto mutableCopy = original->mutableCopy();
    mutableCopy->removeAllObjects();

    EXPECT_EQ(numbers(*original), (std::vector<long long>{1, 2}));
    EXPECT_EQ(numbers(*copied), (std::vector<long long>{1, 2, 3}));
    EXPECT_EQ(mutableCopy->count(), 0u);
    EXPECT_EQ(original->objectAtIndex(0), copied->objectAtIndex(0)) << "a shallow copy shares its elements";
}

TEST(QVThreadSafeArray, QueueAndStackHelpers) {
    auto array = QVThreadSafeArray::make({num(3)});
    array->prependObjects(*base::Array::make({num(1), num(2)}));
    EXPECT_EQ(numbers(*array), (std::vector<long long>{1, 2, 3}));

    array->insertObjectsAtIndex(*base::Array::make({num(10), num(11)}), 1);
    EXPECT_EQ(numbers(*array), (std::vector<long long>{1, 10, 11, 2, 3}));
    array->insertObjectsAtIndex(*base::Array::make({num(99)}), 9);
    EXPECT_EQ(array->count(), 5u) << "an index past the end is refused";

    array->appendObjects(*base::Array::make({num(4)}));
    array->reverse();
    EXPECT_EQ(numbers(*array), (std::vector<long long>{4, 3, 2, 11, 10, 1}));

    EXPECT_EQ(array->objectOrNilAtIndex(array->count()), nullptr);
    EXPECT_EQ(base::as<base::Number>(array->popFirstObject())->longLongValue(), 4);
    EXPECT_EQ(base::as<base::Number>(array->popLastObject())->longLongValue(), 1);
    array->removeFirstObject();
    array->removeLastObject();
    EXPECT_EQ(numbers(*array), (std::vector<long long>{2, 11}));

    array->removeObjectsInArray(*base::Array::make({num(11), num(7)}));
    EXPECT_EQ(numbers(*array), (std::vector<long long>{2}));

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
    for (int i = 0; i < 50; ++i) items.push_back(num(i));
    auto array = QVThreadSafeArray::make(items);

    array->shuffle();
    std::vector<long long> shuffled = numbers(*array);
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
    auto array = QVThreadSafeArray::make({num(1), base::String::make("two")});
    const base::Array& plain = *array;
    EXPECT_EQ(plain.count(), 2u);
    auto json = base::Json::write(array);
    ASSERT_TRUE(json.ok());
    EXPECT_EQ(json.value(), R"([1,"two"])");
}

TEST(QVThreadSafeArray, RangeForWalksASnapshot) {
    auto array = QVThreadSafeArray::make({num(1), num(2), num(3)});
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

    ASSERT_TRUE(base::PropertyList::writeFile(base::Array::make({num(5), num(6)}), folder / "list.plist").ok());
    auto array = QVThreadSafeArray::withContentsOfFile(folder / "list.plist");
    ASSERT_TRUE(array);
    EXPECT_EQ(numbers(*array), (std::vector<long long>{5, 6}));

    ASSERT_TRUE(base::PropertyList::writeFile(base::String::make("not a list"), folder / "text.plist").ok());
    EXPECT_EQ(QVThreadSafeArray::withContentsOfFile(folder / "text.plist"), nullptr);
}

constexpr int kThreads = 8;
constexpr int kPerThread = 2000;

TEST(QVThreadSafeArray, ConcurrentAddsLoseNothing) {
    auto array = QVThreadSafeArray::make();
    base::MutableArray& asPlain = *array; // through the primitives as any caller would
    qv::testing::runConcurrently(kThreads, [&](int thread) {
        for (int i = 0; i < kPerThread; ++i) {
            long long value = static_cast<long long>(thread) * kPerThread + i;
            if (i % 2) {
                asPlain.addObject(num(value));
            } else {
                array->appendObjects(*base::Array::make({num(value)}));
            }
        }
    });
    ASSERT_EQ(array->count(), static_cast<std::size_t>(kThreads * kPerThread));
    std::vector<long long> all = numbers(*array);
    std::sort(all.begin(), all.end());
    for (std::size_t i = 0; i < all.size(); ++i) ASSERT_EQ(all[i], static_cast<long long>(i));
}

TEST(QVThreadSafeArray, EachElementIsPoppedByExactlyOneThread) {
    std::vector<base::ObjectPtr> items;
    for (int i = 0; i < kThreads * kPerThread; ++i) items.push_back(num(i));
    auto array = QVThreadSafeArray::make(items);

    std::mutex collected;
    std::vector<long long> popped;
    qv::testing::runConcurrently(kThreads, [&](int thread) {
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
    auto array = QVThreadSafeArray::make({num(0)});
    std::atomic<bool> writing{true};
    std::atomic<int> inconsistentReads{0};
    qv::testing::runConcurrently(4, [&](int thread) {
        if (thread == 0) {
            for (int i = 0; i < 1000; ++i) {
                array->addObject(num(i));
                array->insertObject(num(i), 0);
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
    auto first = QVThreadSafeArray::make({num(1), num(2)});
    auto second = QVThreadSafeArray::make({num(1), num(2)});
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

} // namespace

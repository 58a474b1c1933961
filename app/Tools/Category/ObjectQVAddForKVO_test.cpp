#include "app/Tools/Category/ObjectQVAddForKVO.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/ClassRegistration.h"
#include "platform/base/KeyValueCoding.h"
#include "platform/base/Null.h"
#include "platform/base/Number.h"
#include "platform/base/PropertyObserver.h"
#include "platform/base/String.h"

namespace {

class KVOTestUser : public base::Object {
    QV_CLASS(KVOTestUser, base::Object)
public:
    std::shared_ptr<base::String> nickname;
};

class KVOTestRoom : public base::Object {
    QV_CLASS(KVOTestRoom, base::Object)
public:
    std::int64_t viewers = 0;
    std::shared_ptr<base::String> title;
    std::shared_ptr<KVOTestUser> anchor;
};

QV_REGISTER_CLASS(KVOTestUser, QV_PROPERTY(nickname))
QV_REGISTER_CLASS(KVOTestRoom, QV_PROPERTY(viewers), QV_PROPERTY(title), QV_PROPERTY(anchor))

// What a block saw: old and new value as text ("nil" for none).
struct Seen {
    std::string oldValue, newValue;
    bool operator==(const Seen&) const = default;
};

std::string kvoText(const base::ObjectPtr& value) { return value ? value->description() : "nil"; }

QVKVOBlock recorder(std::vector<Seen>& seen, const base::Object* expectedObject = nullptr) {
    return [&seen, expectedObject](base::Object& object, const base::ObjectPtr& o, const base::ObjectPtr& n) {
        if (expectedObject) {
            EXPECT_EQ(&object, expectedObject);
        }
        seen.push_back({kvoText(o), kvoText(n)});
    };
}

std::shared_ptr<KVOTestUser> user(std::string_view nickname) {
    auto made = std::make_shared<KVOTestUser>();
    made->nickname = base::String::make(nickname);
    return made;
}

TEST(ObjectQVAddForKVO, BlocksSeeOldAndNewValuesAfterEachSetting) {
    auto room = std::make_shared<KVOTestRoom>();
    std::vector<Seen> first, second;
    std::int64_t viewersInsideBlock = -1;
    addObserverBlockForKeyPath(*room, "viewers", recorder(first, room.get()));
    addObserverBlockForKeyPath(*room, "viewers", [&](base::Object&, const auto&, const auto& n) {
        viewersInsideBlock = room->viewers;
        second.push_back({"", kvoText(n)});
    });

    ASSERT_TRUE(base::setValueForKey(*room, base::Number::make(10), "viewers"));
    ASSERT_TRUE(base::setValueForKey(*room, base::Number::make(10), "viewers"));
    KVOTestRoom::classObject().propertyNamed("viewers")->accessor().setInt64(*room, 12);
    ASSERT_TRUE(base::setValueForKey(*room, base::String::make("untitled"), "title"));

    EXPECT_EQ(first, (std::vector<Seen>{{"0", "10"}, {"10", "10"}, {"10", "12"}}));
    EXPECT_EQ(second.size(), 3u);
    EXPECT_EQ(viewersInsideBlock, 12) << "blocks run after the change";

    removeObserverBlocksForKeyPath(*room, "viewers");
    removeObserverBlocksForKeyPath(*room, "viewers");
    ASSERT_TRUE(base::setValueForKey(*room, base::Number::make(13), "viewers"));
    EXPECT_EQ(first.size(), 3u);
    EXPECT_FALSE(base::hasPropertyObserver(*room)) << "nothing is left listening";
}

TEST(ObjectQVAddForKVO, TheNullMarkerReadsAsNil) {
    auto room = std::make_shared<KVOTestRoom>();
    std::vector<Seen> seen;
    addObserverBlockForKeyPath(*room, "title", recorder(seen));
    base::notifyPropertyChange(*room, "title", base::Null::null(), base::String::make("live"));
    EXPECT_EQ(seen, (std::vector<Seen>{{"nil", "live"}}));
    removeObserverBlocks(*room);
}

TEST(ObjectQVAddForKVO, KeyPathsFollowTheObjectsAlongThem) {
    auto room = std::make_shared<KVOTestRoom>();
    auto first = user("小明");
    room->anchor = first;
    std::vector<Seen> seen;
    addObserverBlockForKeyPath(*room, "anchor.nickname", recorder(seen, room.get()));

    ASSERT_TRUE(base::setValueForKeyPath(*room, base::String::make("小红"), "anchor.nickname"));
    auto second = user("阿强");
    ASSERT_TRUE(base::setValueForKey(*room, second, "anchor"));
    ASSERT_TRUE(base::setValueForKey(*first, base::String::make("no longer watched"), "nickname"));
    ASSERT_TRUE(base::setValueForKey(*second, base::String::make("强哥"), "nickname"));
    ASSERT_TRUE(base::setValueForKey(*room, nullptr, "anchor"));

    EXPECT_EQ(seen, (std::vector<Seen>{{"小明", "小红"}, {"小红", "阿强"}, {"阿强", "强哥"}, {"强哥", "nil"}}));

    removeObserverBlocks(*room);
    ASSERT_TRUE(base::setValueForKey(*room, first, "anchor"));
    ASSERT_TRUE(base::setValueForKey(*first, base::String::make("again"), "nickname"));
    EXPECT_EQ(seen.size(), 4u);
}

TEST(ObjectQVAddForKVO, AnEarlierObserverKeepsItsChangesAndComesBack) {
    struct Counting : base::PropertyObserver {
        int changes = 0;
        void propertyDidChange(base::Object&, std::string_view, const base::ObjectPtr&, const base::ObjectPtr&) override {
            ++changes;
        }
    };
    auto room = std::make_shared<KVOTestRoom>();
    auto earlier = std::make_shared<Counting>();
    base::setPropertyObserver(*room, earlier);
    std::vector<Seen> seen;
    addObserverBlockForKeyPath(*room, "viewers", recorder(seen));
    ASSERT_TRUE(base::setValueForKey(*room, base::Number::make(1), "viewers"));
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(earlier->changes, 1);

    removeObserverBlocks(*room);
    EXPECT_EQ(base::propertyObserver(*room), earlier);
    ASSERT_TRUE(base::setValueForKey(*room, base::Number::make(2), "viewers"));
    EXPECT_EQ(earlier->changes, 2);
    EXPECT_EQ(seen.size(), 1u);
}

TEST(ObjectQVAddForKVO, EmptyKeyPathsAndBlocksAddNothingAndTeardownIsSafe) {
    auto room = std::make_shared<KVOTestRoom>();
    addObserverBlockForKeyPath(*room, "", [](base::Object&, const auto&, const auto&) {});
    addObserverBlockForKeyPath(*room, "viewers", nullptr);
    EXPECT_FALSE(base::hasPropertyObserver(*room));
    removeObserverBlocksForKeyPath(*room, "");
    removeObserverBlocks(*room);

    auto anchor = user("a");
    std::vector<Seen> seen;
    {
        auto shortLived = std::make_shared<KVOTestRoom>();
        shortLived->anchor = anchor;
        addObserverBlockForKeyPath(*shortLived, "anchor.nickname", recorder(seen));
    }
    ASSERT_TRUE(base::setValueForKey(*anchor, base::String::make("b"), "nickname"));
    EXPECT_TRUE(seen.empty()) << "the observed object is gone, and its blocks with it";
}

} // namespace

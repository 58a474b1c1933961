#include "platform/base/InternedString.h"

#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/base/Json.h"
#include "platform/base/Values.h"

namespace base {
namespace {

TEST(InternedString, OneUncountedStringPerShortText) {
    auto id = internedString("id");
    ASSERT_TRUE(id);
    EXPECT_EQ(id->view(), "id");
    EXPECT_EQ(id.use_count(), 0) << "copies touch no counter";
    EXPECT_EQ(internedString(std::string("i") + "d").get(), id.get());
    EXPECT_NE(internedString("name").get(), id.get());
    // What asks for its own counted pointer still gets one.
    auto counted = id->self();
    ASSERT_TRUE(counted);
    EXPECT_EQ(counted.get(), id.get());
    EXPECT_GT(counted.use_count(), 0);

    EXPECT_TRUE(internedString(std::string(kInternedStringMaxBytes, 'k')));
    EXPECT_FALSE(internedString(std::string(kInternedStringMaxBytes + 1, 'k')));
}

// A tree parsed on one thread and freed on another shares its keys and
// literals with every other document, without counting them.
TEST(InternedString, ParsedDocumentsShareUncountedKeysAndLiterals) {
    const std::string text = R"({"type":"chat","data":{"ok":true,"no":false,"gone":null,"n":1}})";
    ObjectPtr parsedElsewhere;
    std::thread([&] { parsedElsewhere = Json::parse(text).value(); }).join();
    auto here = as<Dictionary>(Json::parse(text).value());
    auto there = as<Dictionary>(parsedElsewhere);
    ASSERT_TRUE(here && there);
    auto keysHere = here->allKeys();
    auto keysThere = there->allKeys();
    ASSERT_EQ(keysHere.size(), 2u);
    for (std::size_t i = 0; i < keysHere.size(); ++i) {
        EXPECT_EQ(keysHere[i].get(), keysThere[i].get());
        EXPECT_EQ(keysHere[i].use_count(), 0);
    }
    auto data = here->objectForKeyAs<Dictionary>("data");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->objectForKey("ok").get(), Number::yes().get());
    EXPECT_EQ(data->objectForKey("ok").use_count(), 0);
    EXPECT_EQ(data->objectForKey("no").use_count(), 0);
    EXPECT_EQ(data->objectForKey("gone").use_count(), 0);
    EXPECT_TRUE(as<Number>(data->objectForKey("ok"))->boolValue());
    std::thread([tree = std::move(parsedElsewhere)]() mutable { tree.reset(); }).join();
}

// Outside input cannot make the table grow without end: once full, new texts
// are not interned (parsed keys fall back to counted strings), known ones still are.
// Runs last in this file: the table stays full for the rest of the process.
TEST(InternedString, TheTableIsBounded) {
    auto known = internedString("known before the table filled");
    ASSERT_TRUE(known);
    for (std::size_t i = 0; i < kInternedStringMaxCount; ++i) internedString("filler " + std::to_string(i));
    EXPECT_FALSE(internedString("one text too many"));
    EXPECT_EQ(internedString("known before the table filled").get(), known.get());
    auto counted = internedOrNewString("one text too many");
    ASSERT_TRUE(counted);
    EXPECT_EQ(counted->view(), "one text too many");
    EXPECT_GT(counted.use_count(), 0);
    EXPECT_EQ(internedOrNewString("known before the table filled").get(), known.get());

    auto parsed = as<Dictionary>(Json::parse(R"({"a key never seen":1})").value());
    ASSERT_TRUE(parsed);
    auto keys = parsed->allKeys();
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_GT(keys[0].use_count(), 0);
    EXPECT_EQ(parsed->objectForKey("a key never seen")->description(), "1");
}

} // namespace
} // namespace base

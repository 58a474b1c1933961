#include "app/Tools/Category/BarButtonItemQVAdd.h"

#include <gtest/gtest.h>

#include "platform/ui/BarButtonItem.h"

namespace {

TEST(BarButtonItemQVAdd, TheBlockRunsWhenTheItemIsTapped) {
    auto item = ui::BarButtonItem::withTitle("完成");
    int ran = 0;
    setActionBlock(*item, [&](const base::ObjectPtr& sender) {
        EXPECT_EQ(sender, item);
        ++ran;
    });
    EXPECT_TRUE(actionBlock(*item));
    EXPECT_TRUE(item->sendAction());
    EXPECT_EQ(ran, 1);

    // A replacement takes the place of the earlier block.
    int replaced = 0;
    setActionBlock(*item, [&](const base::ObjectPtr&) { ++replaced; });
    item->sendAction();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(replaced, 1);
}

TEST(BarButtonItemQVAdd, AnEmptyBlockDoesNothingAndReadsBackEmpty) {
    auto item = ui::BarButtonItem::withTitle("返回");
    setActionBlock(*item, nullptr);
    EXPECT_FALSE(actionBlock(*item));
    EXPECT_EQ(item->action(), base::Selector::named("invoke:"));
    EXPECT_TRUE(item->target()) << "the record is the target even without a block";
    item->sendAction();  // nothing happens, nothing breaks
    EXPECT_FALSE(actionBlock(*ui::BarButtonItem::flexibleSpace()));
}

} // namespace

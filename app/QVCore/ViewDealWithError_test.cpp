#include "app/QVCore/ViewDealWithError.h"

#include <gtest/gtest.h>

#include "app/NetWork/ErrorQVAppError.h"
#include "app/QVCore/QVApp.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/View.h"

namespace {

TEST(ViewDealWithErrorTest, AnUpgradeAsksForTheForcedUpdateAndShowsNothingElse) {
    base::ScopedVirtualClock clock;
    auto view = ui::View::create({0, 0, 375, 667});
    int asked = 0;
    QVApp::sharedApp().setForceUpdateHandler([&] { ++asked; });
    auto upgrade = errorWithCode("VERSION_UPGRAD", "请升级", 200);
    dealWithError(view, &upgrade);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(ui::ProgressHUD::allHUDsForView(*view).empty());

    auto other = errorWithCode("SOMETHING", "出错了", 200);
    dealWithError(view, &other);
    auto huds = ui::ProgressHUD::allHUDsForView(*view);
    ASSERT_EQ(huds.size(), 1u);
    auto label = std::dynamic_pointer_cast<ui::Label>(huds[0]->customView());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), titleForError(other));
    EXPECT_EQ(asked, 1);

    dealWithError(view, nullptr);
    QVApp::sharedApp().setForceUpdateHandler({});
    dealWithError(view, &upgrade);  // no prompt installed: only a log line
    EXPECT_EQ(asked, 1);
}

} // namespace

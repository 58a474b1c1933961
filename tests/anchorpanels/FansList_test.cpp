// The live-house fan list: rows from the data source, the user row's frame
// and badges, the administration menu and paging.

#include <gtest/gtest.h>

#include "app/FansGroup/QVActiveMedalImageView.h"
#include "app/LiveHouse/Views/LHFansView.h"
#include "app/Room/Views/UserHeadImageView.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/ui/Button.h"
#include "platform/ui/EditMenu.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "tests/anchorpanels/AnchorPanelsTesting.h"

namespace {

// Row 0 the header, rows 1 to 5 users; nothing else.
class FakeFans : public LHFansDatasource {
public:
    std::optional<int> numberOfFans() override { return 6; }
    bool isloading(const ui::IndexPath&) override { return false; }
    bool isFansListLabel(const ui::IndexPath& path) override { return path.row == 0; }
    bool isRankingList(const ui::IndexPath&) override { return false; }
    std::vector<std::shared_ptr<LivingRankUserObject>> rankingListArray() override { return {}; }
    std::string rankingListTitle() override { return "本场贡献榜"; }
    bool isLiveHouse() override { return liveHouse; }
    std::string roomID() override { return room; }
    std::uint64_t roomUserRight() override { return rights; }
    std::string fansIdForRowAtIndexPath(const ui::IndexPath& path) override { return std::to_string(5000 + path.row); }
    std::string fansNameForRowAtIndexPath(const ui::IndexPath& path) override { return "观众" + std::to_string(path.row); }
    std::string fansGenderForRowAtIndexPath(const ui::IndexPath&) override { return gender; }
    std::string fansAvatarURLForRowAtIndexPath(const ui::IndexPath&) override { return {}; }
    bool isYingFansAtIndexPath(const ui::IndexPath&) override { return false; }
    std::int64_t fansLevelForRowAtIndexPath(const ui::IndexPath&) override { return 0; }
    std::int64_t authorLevelForRowAtIndexPath(const ui::IndexPath&) override { return 0; }
    bool isHonorFansAtIndexPath(const ui::IndexPath&) override { return false; }
    std::string fansLocationForRowAtIndexPath(const ui::IndexPath&) override { return "上海"; }
    std::optional<std::string> fansGoldMedalUrlForRowAtIndexPath(const ui::IndexPath&) override { return gold; }
    std::optional<std::string> fansActiveMedalUrlForRowAtIndexPath(const ui::IndexPath&) override { return std::nullopt; }
    std::optional<std::string> fansActiveMedalStageForRowAtIndexPath(const ui::IndexPath&) override { return std::nullopt; }
    std::int32_t requestPage(std::int32_t page, bool isReload) override {
        asked.push_back({page, isReload});
        return page;
    }

    bool liveHouse = false;
    std::string room = "30001";
    std::uint64_t rights = 0;
    std::string gender = "0";
    std::optional<std::string> gold;
    std::vector<std::pair<std::int32_t, bool>> asked;
};

} // namespace

class FansList : public anchor_testing::WindowTest {
protected:
    std::shared_ptr<LHFansView> list(const std::shared_ptr<FakeFans>& source) {
        auto view = LHFansView::create({0, 0, 375, 400});
        if (source) view->setFansDataSource(source);
        window_->addSubview(view);
        view->reloadFansData();
        frames();
        return view;
    }
    std::shared_ptr<LHFanTableViewCell> userRow(LHFansView& view, int row) {
        return std::dynamic_pointer_cast<LHFanTableViewCell>(view.tableView()->cellForRowAtIndexPath({0, row}));
    }
};

TEST_F(FansList, NoDataSourceNoRows) {
    auto view = list(nullptr);
    EXPECT_EQ(view->numberOfRowsInSection(*view->tableView(), 0), 0);
}

TEST_F(FansList, UserRowsFrameAndBadges) {
    auto source = std::make_shared<FakeFans>();
    source->gender = "2";
    auto view = list(source);
    auto header = std::dynamic_pointer_cast<LHFansListLabelTableViewCell>(view->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->label()->text(), "在线用户列表");
    EXPECT_FALSE(header->btnYing()->hidden());
    auto row = userRow(*view, 1);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->userAvatarImgView()->headBgImageView()->image(), ImageResource::imageForKey("man_head_bgImage"));
    EXPECT_FALSE(row->showsBadges());
    EXPECT_EQ(top(*row->userNameLbl()), 0);
    source->gold = "http://127.0.0.1:9/gold.png";
    view->reloadFansData();
    frames();
    row = userRow(*view, 1);
    ASSERT_TRUE(row);
    row->layoutIfNeeded();
    EXPECT_TRUE(row->showsBadges());
    EXPECT_EQ(left(*row->goldMedalImageView()), 51);
    EXPECT_EQ(top(*row->userNameLbl()), 10);

    source->liveHouse = true;
    view->reloadFansData();
    frames();
    header = std::dynamic_pointer_cast<LHFansListLabelTableViewCell>(view->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(header);
    EXPECT_TRUE(header->btnYing()->hidden());
}

TEST_F(FansList, AdministrationOnlyWithRoomAndRights) {
    auto source = std::make_shared<FakeFans>();
    std::vector<std::string> administered;
    LHFanTableViewCell::setAdminHandler([&](const std::string& uid, const std::string&, const std::string&, std::uint64_t) {
        administered.push_back(uid);
    });
    struct Case {
        std::string room;
        std::uint64_t rights;
        bool offered;
    } cases[] = {{"30001", 0, false}, {"", 8, false}, {"30001", 8, true}};
    for (const auto& c : cases) {
        source->room = c.room;
        source->rights = c.rights;
        auto view = list(source);
        auto row = userRow(*view, 2);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->canPerformMenuAction(LHFanTableViewCell::kAdminAction), c.offered) << c.room << " " << c.rights;
        row->performMenuAction(LHFanTableViewCell::kAdminAction);
        view->removeFromSuperview();
    }
    EXPECT_EQ(administered, std::vector<std::string>{"5002"});
    LHFanTableViewCell::setAdminHandler({});
}

TEST_F(FansList, PagingPastTheEndAndOnAPull) {
    auto source = std::make_shared<FakeFans>();
    auto view = list(source);
    auto& table = *view->tableView();
    const auto size = table.contentSize();
    const double visible = table.bounds().size.height - table.contentInset().bottom;
    table.setContentOffset({0, size.height + 10 - visible});
    view->scrollViewDidEndDragging(table, false);
    EXPECT_TRUE(source->asked.empty());
    table.setContentOffset({0, size.height + 11 - visible});
    view->scrollViewDidEndDragging(table, false);
    ASSERT_EQ(source->asked.size(), 1u);
    EXPECT_EQ(source->asked[0], (std::pair<std::int32_t, bool>{1, false}));
    EXPECT_EQ(view->currentlyPageIndex(), 1);
    view->refreshAction();
    ASSERT_EQ(source->asked.size(), 2u);
    EXPECT_EQ(source->asked[1], (std::pair<std::int32_t, bool>{0, true}));
    EXPECT_EQ(view->currentlyPageIndex(), 0);
}

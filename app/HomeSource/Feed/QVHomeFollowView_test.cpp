#include "app/HomeSource/Feed/QVHomeFollowView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/HomeSource/Feed/QVHomeFeedLayout.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "app/BaseUI/VUNRefreshTableHeaderView.h"
#include "platform/base/RunLoop.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/ui/Window.h"
#include "platform/ui/Label.h"

namespace {

class RecordingTab : public QVHomeFollowViewProtocol {
public:
    void NotFollowPeople() override { calls.push_back("people"); }
    void NotFollowMsg() override { calls.push_back("msg"); }
    void NotNetWork() override { calls.push_back("network"); }
    void hiddenFollowErrView() override {}
    void showUpdateNum(std::int64_t count) override { calls.push_back("toast " + std::to_string(count)); }
    std::vector<std::string> calls;
};

std::shared_ptr<base::Dictionary> page(const std::string& json) {
    auto parsed = base::Json::parse(json);
    return parsed ? base::as<base::Dictionary>(*parsed) : nullptr;
}

const char* kLive = R"({"dataT":14,"aid":"%","nn":"主播","online":5,"link":"qv://room/1?rt=0"})";
const char* kPost = R"({"dataT":15,"fid":"%","bid":"b%","aid":"10001","al":3,"content":"动态","cs":[]})";

std::string item(const char* form, const std::string& id) {
    std::string out = form;
    for (auto at = out.find('%'); at != std::string::npos; at = out.find('%')) out.replace(at, 1, id);
    return out;
}

class QVHomeFollowViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        list_ = QVHomeFollowView::create(1);
        tab_ = std::make_shared<RecordingTab>();
        list_->setDelegate(tab_);
    }
    std::vector<std::uint64_t> kinds() const {
        std::vector<std::uint64_t> out;
        for (const auto& layout : list_->layouts()) out.push_back(layout->type());
        return out;
    }
    std::shared_ptr<QVHomeFollowView> list_;
    std::shared_ptr<RecordingTab> tab_;
};

TEST_F(QVHomeFollowViewTest, AFirstPageGivesSectionsInOrderWithItsCursorAndLiveAnchors) {
    list_->applyPage(page(R"({"timestamp":1700,"anchroNo":3,"hasNext":"true","freshNo":3,"items":[[)" +
                          item(kLive, "10001") + "," + item(kLive, "10002") + "],[" + item(kPost, "301") + "," +
                          item(kPost, "302") + "]]}"),
                     false, 1);
    EXPECT_EQ(kinds(), (std::vector<std::uint64_t>{5, 5, 0, 0}));
    EXPECT_EQ(list_->lidArr(), (std::vector<std::string>{"10001", "10002"}));
    EXPECT_EQ(list_->lastLoadFid(), std::optional<std::string>("302"));
    EXPECT_EQ(list_->timestamp(), "1700");
    EXPECT_FALSE(list_->noMore());
    EXPECT_EQ(list_->lastLoadPage(), 1);
    EXPECT_EQ(tab_->calls, (std::vector<std::string>{"toast 3"}));
    EXPECT_FALSE(list_->loadmoreCell()->hidden());
    EXPECT_EQ(list_->loadmoreCell()->label()->text(), "上拉加载更多");
    // The table: a section per item and the load-more row.
    EXPECT_EQ(list_->numberOfSectionsInTableView(*list_->tableView()), 5);
}

TEST_F(QVHomeFollowViewTest, PageFormsEndOrKeepPaging) {
    struct Case {
        std::string answer;
        bool loadMore;
        std::vector<std::string> calls;
        std::size_t rows;
        bool noMore;
    };
    const std::string post = item(kPost, "401");
    const Case cases[] = {
        {R"({"anchroNo":2,"hasNext":"TRUE","freshNo":0,"items":[[)" + post + "]]}", false, {}, 1, false},
        {R"({"anchroNo":2,"hasNext":false,"items":[[)" + post + "]]}", false, {}, 1, true},
        {R"({"anchroNo":2,"items":[[)" + post + "]]}", false, {}, 1, false},
        {R"({"anchroNo":1,"items":[]})", false, {"people"}, 0, false},
        {R"({"anchroNo":2,"items":[[]]})", false, {"msg"}, 0, false},
        // An element that is no item is skipped; the rest stand and paging goes on.
        {R"({"anchroNo":2,"hasNext":"true","items":[[7,)" + post + "," + item(kPost, "402") + "]]}", false, {}, 2, false},
    };
    for (const auto& c : cases) {
        SetUp();
        list_->applyPage(page(c.answer), c.loadMore, 1);
        EXPECT_EQ(tab_->calls, c.calls) << c.answer;
        EXPECT_EQ(list_->layouts().size(), c.rows) << c.answer;
        EXPECT_EQ(list_->noMore(), c.noMore) << c.answer;
        EXPECT_FALSE(list_->isRefreshing()) << c.answer;
    }
    // An empty later page ends paging without a panel.
    SetUp();
    list_->applyPage(page(R"({"anchroNo":2,"hasNext":"true","items":[[)" + post + "]]}"), false, 1);
    list_->applyPage(page(R"({"anchroNo":2,"hasNext":"true","items":[]})"), true, 2);
    EXPECT_TRUE(tab_->calls.empty());
    EXPECT_TRUE(list_->noMore());
    EXPECT_EQ(list_->layouts().size(), 1u);
}

TEST_F(QVHomeFollowViewTest, AFailedNextPageKeepsTheRowsAndOffersARetry) {
    list_->applyPage(page(R"({"anchroNo":2,"hasNext":"true","items":[[)" + item(kPost, "501") + "]]}"), false, 1);
    list_->pageFailed(base::Error("net", 500, "服务器错误"), true);
    EXPECT_EQ(list_->layouts().size(), 1u);
    EXPECT_TRUE(tab_->calls.empty());
    EXPECT_FALSE(list_->loadmoreCell()->hidden());
    EXPECT_FALSE(list_->loadmoreCell()->loading());
    EXPECT_EQ(list_->loadmoreCell()->label()->text(), "加载失败,点击重试");
    // A failed first page gives way to the panel.
    list_->pageFailed(base::Error("net", 500, "服务器错误"), false);
    EXPECT_TRUE(list_->layouts().empty());
    EXPECT_EQ(tab_->calls, (std::vector<std::string>{"network"}));
}

// A pull past the threshold and let go: the table's own delegate reports the end
// of the drag, which must reach the header so it leaves "累觉不爱...放手吧".
TEST_F(QVHomeFollowViewTest, LettingGoOfAPullReachesTheRefreshHeader) {
    base::ScopedVirtualClock clock;
    auto window = ui::Window::create({0, 0, 375, 667});
    window->addSubview(list_);
    const auto& table = list_->tableView();
    const auto& header = list_->refreshHeaderView();
    ASSERT_TRUE(table && header);
    table->trackingBegan();
    table->dragBegan();
    table->setContentOffset({0, -54 - 60 - 40});
    ASSERT_EQ(header->state(), VUNPullRefreshPulling);
    table->dragEnded({0, 0});
    EXPECT_EQ(header->state(), VUNPullRefreshLoading);
    EXPECT_EQ(header->statusLabel()->text(), "人艰不拆，嫑急");
    EXPECT_TRUE(list_->isRefreshing());
}

TEST(QVHomeFollowViewLinks, OnlyTheAppsRoomLinkWithDigitsGivesARoom) {
    struct Case {
        const char* link;
        std::optional<std::string> room;
    };
    const Case cases[] = {
        {"qv://room/123?x=1", "123"}, {"qv://room/20001", "20001"}, {"qv://room/", std::nullopt},
        {"qv://room/12a", std::nullopt}, {"http://example.invalid/room/1", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(QVHomeFollowView::roomIdOfLink(c.link), c.room) << c.link;
}

} // namespace

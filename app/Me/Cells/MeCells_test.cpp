#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Me/Cells/MeAttentionCell.h"
#include "app/Me/Cells/MeHomeCells.h"
#include "app/Me/Cells/MeMoneyCells.h"
#include "app/Me/Cells/SetBlackListCell.h"
#include "app/Me/MeAttentionModel.h"
#include "app/Me/MeHomeModel.h"
#include "app/Me/MeYeEearnModel.h"
#include "app/Me/SetBlackModel.h"
#include "app/Me/Views/MeLook.h"
#include "app/Me/Views/QVAttentBtn.h"
#include "app/Me/Views/QVAttentionLabel.h"
#include "app/QVCore/testing/CoreTestEnvironment.h"
#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/base/String.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

class CellDelegateRecorder : public QVMeCellProtocol {
public:
    void attent(QVMeBaseCell&) override { calls.push_back("attent"); }
    void cancelAttent(QVMeBaseCell&) override { calls.push_back("cancelAttent"); }
    void removeOutBlack(QVMeBaseCell&) override { calls.push_back("removeOutBlack"); }
    std::vector<std::string> calls;
};

class MeCellsTest : public qvcore_testing::CoreTestEnvironment {
protected:
    void SetUp() override {
        CoreTestEnvironment::SetUp();
        ASSERT_DOUBLE_EQ(DeviceQVAdd::screenSize().width, 375);
    }
};

template <class Cell>
std::shared_ptr<Cell> show(base::ObjectPtr data, int section, int row, bool last = false) {
    auto cell = makeMeCell<Cell>();
    cell->setFrame({0, 0, 375, cell->rowHeight()});
    cell->setIndexPath(ui::IndexPath{section, row});
    cell->setData(std::move(data));
    cell->setIsLastCell(last);
    cell->layoutSubviews();
    return cell;
}

TEST_F(MeCellsTest, TheHeadWithoutDataAndWithIt) {
    auto empty = show<MeHomeHeadCell>(nullptr, 0, 0, true);
    EXPECT_EQ(empty->name()->text(), "岚屿用户");
    EXPECT_EQ(empty->signText()->text(), "欢迎来看我的直播");
    EXPECT_FALSE(empty->gender()->image());
    EXPECT_TRUE(empty->avatar()->image());
    EXPECT_EQ(empty->avatar()->frame(), gfx::Rect(18, 18, 62, 62));
    EXPECT_DOUBLE_EQ(empty->name()->frame().minX(), 90);
    EXPECT_DOUBLE_EQ(empty->name()->frame().minY(), 28);
    EXPECT_DOUBLE_EQ(empty->signText()->frame().maxY(), 80 - 8);
    EXPECT_DOUBLE_EQ(empty->next()->frame().maxX(), 375 - 18);
    auto model = std::make_shared<MeHomeModel>();
    model->name = base::String::make("追星小陈");
    model->gender = base::String::make("1");
    model->signature = base::String::make("追星路上不孤单");
    auto full = show<MeHomeHeadCell>(model, 0, 0, true);
    EXPECT_EQ(full->name()->text(), "追星小陈");
    EXPECT_EQ(full->signText()->text(), "追星路上不孤单");
    EXPECT_TRUE(full->gender()->image());
    EXPECT_DOUBLE_EQ(full->gender()->frame().minX(), full->name()->frame().maxX() + 4);
}

TEST_F(MeCellsTest, EntryRowsCountsAndBalance) {
    auto profile = QVProfile::initWithUserID("10801");
    profile->idealMoney = 12;
    QVProfile::setCurrentProfile(profile);
    auto model = std::make_shared<MeHomeModel>();
    model->follows = 45;
    model->fans = 0;
    model->historyView = 12;
    model->like = 0;
    const struct {
        int section, row;
        const char* name;
        const char* number;
    } cases[] = {{1, 0, "我的关注", "45"}, {1, 1, "我的粉丝", ""},  {1, 2, "我浏览过", "12"},
                 {2, 0, "钱包", "12星币"},    {3, 0, "设置", ""}};
    for (const auto& c : cases) {
        auto cell = show<MeHomeNormalCell>(model, c.section, c.row);
        EXPECT_EQ(cell->name()->text(), c.name);
        EXPECT_EQ(cell->number()->text(), c.number) << c.name;
        EXPECT_EQ(cell->logo()->frame(), gfx::Rect(18, 10.5, 23, 23)) << c.name;
        EXPECT_DOUBLE_EQ(cell->name()->frame().minX(), 18 + 23 + 8) << c.name;
        EXPECT_DOUBLE_EQ(cell->next()->frame().maxX(), 375 - 18) << c.name;
        EXPECT_DOUBLE_EQ(cell->number()->frame().maxX(), 375 - 18 - cell->next()->frame().size.width - 6) << c.name;
    }
    // A row without data keeps its number.
    auto cell = show<MeHomeNormalCell>(model, 1, 0);
    cell->setData(nullptr);
    EXPECT_EQ(cell->number()->text(), "45");
    auto likes = show<MeHomeAdmireCell>(model, 1, 3, true);
    EXPECT_EQ(likes->name()->text(), "我的赞");
    EXPECT_EQ(likes->number()->text(), "");
    EXPECT_EQ(likes->number()->frame(), gfx::Rect(375 - 18 - 100, 12, 100, 20));
}

TEST_F(MeCellsTest, HairlinesOnTheFirstAndTheLastRow) {
    const struct {
        int row;
        bool last;
        bool top;
        const char* bottom;
    } cases[] = {{0, false, true, "e8e8e8"}, {1, false, false, "e8e8e8"}, {2, true, false, "dddddd"}, {0, true, true, "dddddd"}};
    for (const auto& c : cases) {
        auto cell = show<MeHomeNormalCell>(nullptr, 1, c.row, c.last);
        EXPECT_EQ(cell->topLine()->hidden(), !c.top) << c.row;
        EXPECT_DOUBLE_EQ(cell->bottomLine()->frame().maxY(), 44) << c.row;
        EXPECT_EQ(cell->bottomLine()->backgroundColor(), meColor(c.bottom)) << c.row;
    }
    auto row = show<MeAttentionCell>(nullptr, 0, 3, true);
    EXPECT_DOUBLE_EQ(row->bottomLine()->frame().maxY(), 73);
}

TEST_F(MeCellsTest, ListAndEarningsRows) {
    const struct {
        std::int64_t belongType;
        const char* relation;
        const char* coins;
        std::int64_t state;  // the button's state after loading over state 1
        const char* line;
        const char* tap;
    } cases[] = {
        {1, "0", "", 0, "开播2分钟", "attent"},
        {1, "2", "", 2, "开播2分钟", "cancelAttent"},
        {1, "3", "", 1, "开播2分钟", "cancelAttent"},
        {0, "1", "1234567", 1, "1,234,567星币", "cancelAttent"},
        {0, "0", "", 0, "0星币", "attent"},
    };
    for (const auto& c : cases) {
        base::ObjectPtr data;
        if (c.belongType == 1) {
            auto model = std::make_shared<MeAttentionInModel>();
            model->nickName = base::String::make("星光小鹿");
            model->relation = base::String::make(c.relation);
            model->showType = base::String::make("1");
            model->showTime = 120000;
            data = model;
        } else {
            auto model = std::make_shared<MeYeEearnModel>();
            model->nickName = base::String::make("看客老王");
            model->relation = base::String::make(c.relation);
            model->coins = base::String::make(c.coins);
            data = model;
        }
        auto cell = makeMeCell<MeAttentionCell>();
        auto recorder = std::make_shared<CellDelegateRecorder>();
        cell->setDelegate(recorder);
        cell->setBelongType(c.belongType);
        cell->attentButton()->updateAttentBtnState(1);
        cell->setFrame({0, 0, 375, 73});
        cell->setIndexPath(ui::IndexPath{0, 0});
        cell->setData(data);
        cell->layoutSubviews();
        EXPECT_EQ(cell->attentButton()->state(), c.state) << c.relation;
        if (c.belongType == 1) {
            EXPECT_FALSE(cell->signLabel()->hidden());
            EXPECT_TRUE(cell->signText()->hidden());
            EXPECT_EQ(cell->signLabel()->sign()->text(), c.line);
            EXPECT_EQ(cell->signLabel()->frame(), gfx::Rect(72, 14.5 + 44 - 3 - 15, 375 - 170, 15));
            EXPECT_GT(cell->signLabel()->sign()->frame().size.width, 40) << "the line is laid out in its place";
        } else {
            EXPECT_TRUE(cell->signLabel()->hidden());
            EXPECT_EQ(cell->signText()->text(), c.line);
            EXPECT_DOUBLE_EQ(cell->signText()->frame().maxY(), 14.5 + 44 - 4);
        }
        EXPECT_EQ(cell->avatar()->frame(), gfx::Rect(18, 14.5, 44, 44));
        EXPECT_DOUBLE_EQ(cell->name()->frame().minX(), 72);
        EXPECT_DOUBLE_EQ(cell->name()->frame().minY(), 18.5);
        EXPECT_EQ(cell->attentButton()->frame(), gfx::Rect(375 - 18 - 70, 21.5, 70, 30));
        cell->attent();
        EXPECT_EQ(recorder->calls, std::vector<std::string>{c.tap}) << c.relation;
    }
    // A delegate that has gone gets nothing.
    auto cell = makeMeCell<MeAttentionCell>();
    {
        auto recorder = std::make_shared<CellDelegateRecorder>();
        cell->setDelegate(recorder);
    }
    cell->attent();
}

TEST_F(MeCellsTest, WalletEarningsAndBlackRows) {
    auto model = std::make_shared<MeHomeModel>();
    model->coins = 1314;
    model->tEarnings = 880000;
    model->yEarnings = 5200;
    auto head = show<MeWalletHeadCell>(model, 0, 0, true);
    EXPECT_EQ(head->head()->text(), "我的余额");
    EXPECT_EQ(head->amount()->text(), "1314星币");
    EXPECT_DOUBLE_EQ(head->amount()->frame().minY(), head->head()->frame().maxY() + 10);
    EXPECT_EQ(head->next()->frame(), gfx::Rect(375 - 52 - 18, 30, 52, 30));
    EXPECT_FALSE(head->next()->userInteractionEnabled());
    auto zero = show<MeWalletHeadCell>(std::make_shared<MeHomeModel>(), 0, 0, true);
    EXPECT_EQ(zero->amount()->text(), "0星币");
    auto earnings = show<MeWalletNormalCell>(model, 1, 0);
    EXPECT_EQ(earnings->head()->text(), "累计收益");
    EXPECT_EQ(earnings->number()->text(), "880000星豆");
    EXPECT_DOUBLE_EQ(earnings->number()->frame().maxX(), earnings->next()->frame().minX() - 4);
    for (std::int64_t type : {0, 1}) {
        auto amount = makeMeCell<MeEarningsHeadCell>();
        amount->setBelongType(type);
        amount->setFrame({0, 0, 375, 110});
        amount->setData(model);
        amount->layoutSubviews();
        EXPECT_EQ(amount->amount()->text(), type == 1 ? "880000星豆" : "5200星豆");
        EXPECT_NEAR(amount->amount()->frame().midX(), 187.5, 0.01);
        auto banner = makeMeCell<MeEarningsBannerCell>();
        banner->setBelongType(type);
        banner->setFrame({0, 0, 375, 44});
        banner->layoutSubviews();
        EXPECT_EQ(banner->head()->text(), type == 1 ? "累计收益贡献榜" : "昨日收益贡献榜");
    }
    auto blocked = std::make_shared<SetBlackInModel>();
    blocked->nickName = base::String::make("黑名单01");
    auto black = show<SetBlackListCell>(blocked, 0, 0);
    EXPECT_EQ(black->name()->text(), "黑名单01");
    EXPECT_EQ(black->attentButton()->frame(), gfx::Rect(375 - 18 - 70, 21.5, 70, 30));
    EXPECT_EQ(black->attentButton()->titleForState(ui::ControlState::Normal).value_or(""), "移出");
    auto recorder = std::make_shared<CellDelegateRecorder>();
    black->setDelegate(recorder);
    black->removeOut();
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"removeOutBlack"});
}

} // namespace

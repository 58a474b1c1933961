#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "app/FansGroup/Checkin/QVFGCheckinRankCells.h"
#include "app/FansGroup/Checkin/QVFGCheckinRankView.h"
#include "app/FansGroup/Checkin/QVFGCheckinUserRank.h"
#include "app/FansGroup/Checkin/QVPresentTabView.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/RunLoop.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

namespace {

using namespace std::chrono_literals;

constexpr double kRankHostWidth = 375;
constexpr double kRankHostHeight = 667;

class RankViewRecorder : public QVFGCheckinRankViewDelegate {
public:
    void didSwitchTab(std::int64_t index) override { switched.push_back(index); }
    void triggerGoCheckList(std::int64_t index) override { opened.push_back(index); }
    std::vector<std::int64_t> switched;
    std::vector<std::int64_t> opened;
};

std::vector<base::ObjectPtr> rankRows(std::size_t count) {
    std::vector<base::ObjectPtr> rows;
    for (std::size_t i = 0; i < count; ++i) {
        auto row = std::make_shared<QVFGCheckinUserRank>();
        row->rank = i + 1;
        row->type = i < 3 ? QVFGCheckinUserRank::kTypeTall : QVFGCheckinUserRank::kTypeShort;
        rows.push_back(row);
    }
    return rows;
}

class CheckinRankViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& device = base::DeviceSettings::shared();
        oldWidth_ = device.screenWidth();
        oldHeight_ = device.screenHeight();
        device.setScreenSize(kRankHostWidth, kRankHostHeight);
        host_ = ui::OffscreenHost::create();
        window_ = ui::Window::create({0, 0, kRankHostWidth, kRankHostHeight});
        host_->setWindow(window_);
        window_->makeKeyAndVisible();
        recorder_ = std::make_shared<RankViewRecorder>();
    }
    void TearDown() override {
        window_->setHidden(true);
        base::DeviceSettings::shared().setScreenSize(oldWidth_, oldHeight_);
    }
    // The calendar screen's body with a plain header and lists of `rows` rows.
    std::shared_ptr<QVFGCheckinRankView> body(std::size_t rows = 20) {
        header_ = std::make_shared<ui::View>(gfx::Rect{0, -440, kRankHostWidth, 440});
        auto view = QVFGCheckinRankView::createWithTopView(header_, 1, {0, 0, kRankHostWidth, kRankHostHeight - 40});
        view->delegate = recorder_;
        window_->addSubview(view);
        view->dSource = rankRows(rows);
        view->mSource = rankRows(rows);
        view->refreshList();
        return view;
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            clock_.advance(16ms);
            base::RunLoop::main().runPending();
        }
    }
    double headerScreenTop() const { return header_->convertPointToView({0, 0}, window_.get()).y; }

    base::ScopedVirtualClock clock_;
    std::shared_ptr<ui::OffscreenHost> host_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::View> header_;
    std::shared_ptr<RankViewRecorder> recorder_;
    double oldWidth_ = 0;
    double oldHeight_ = 0;
};

TEST_F(CheckinRankViewTest, TheStripPinsUnderTheBarAndComesBack) {
    auto view = body();
    const double headerOffset = QVFGCheckinRankView::headerOffset();
    const double pin = QVFGCheckinRankView::pinThreshold();
    EXPECT_EQ(view->dayList->contentOffset().y, headerOffset);
    EXPECT_EQ(view->monthList->contentOffset().y, headerOffset);
    EXPECT_EQ(header_->superview().get(), view->dayList.get());
    EXPECT_EQ(view->tab->superview().get(), header_.get());
    EXPECT_EQ(view->tab->frame().maxY(), 440);

    const struct {
        double y;
        std::int64_t location;
        double otherY;
    } steps[] = {{-300, 2, -300}, {-50, 1, pin}, {200, 1, pin}, {-300, 2, -300}, {headerOffset, 2, headerOffset}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.y);
        view->dayList->setContentOffset({0, step.y});
        EXPECT_EQ(view->tabLocationType(), step.location);
        EXPECT_EQ(view->monthList->contentOffset().y, step.otherY);
        if (step.location == 1) {
            EXPECT_EQ(header_->superview().get(), view.get());
            EXPECT_EQ(header_->frame().maxY(), 40 + QVFGCheckinRankView::kBarArea);
        } else {
            EXPECT_EQ(header_->superview().get(), view->dayList.get());
            EXPECT_EQ(header_->frame().minY(), -440);
        }
    }
}

TEST_F(CheckinRankViewTest, ATabClickKeepsTheHalfShownCalendarStillWhileThePagesSlide) {
    auto view = body();
    view->dayList->setContentOffset({0, -300});
    const double top = headerScreenTop();
    view->tab->tabButtonClick(1);
    EXPECT_TRUE(view->tab->isMoving);
    EXPECT_EQ(header_->superview().get(), view.get());
    for (int i = 0; i < 120 && view->tab->isMoving; ++i) {
        frames(1);
        EXPECT_NEAR(headerScreenTop(), top, 0.001);
    }
    EXPECT_FALSE(view->tab->isMoving);
    EXPECT_EQ(view->bScroll->contentOffset().x, kRankHostWidth);
    EXPECT_EQ(view->lastMoveTab, 1);
    EXPECT_EQ(header_->superview().get(), view->monthList.get());
    EXPECT_NEAR(headerScreenTop(), top, 0.001);
    EXPECT_EQ(recorder_->switched, std::vector<std::int64_t>{1});
    // Clicks while the pages move are not taken; a click on the shown tab moves nothing.
    view->tab->tabButtonClick(1);
    EXPECT_FALSE(view->tab->isMoving);
}

TEST_F(CheckinRankViewTest, ASwipeEndsOnTheNearestPage) {
    const struct {
        double x;
        std::int64_t page;
    } cases[] = {{100, 0}, {200, 1}, {300, 1}, {180, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        auto view = body();
        view->scrollViewWillBeginDragging(*view->bScroll);
        view->bScroll->setContentOffset({c.x, 0});
        view->scrollViewDidEndDecelerating(*view->bScroll);
        frames(40);
        EXPECT_EQ(view->didMoveTab, c.page);
        EXPECT_EQ(view->tab->selectedIndex(), c.page);
        EXPECT_EQ(header_->superview().get(), view->tableViewArray[static_cast<std::size_t>(c.page)].get());
        // The strip reports a change of page only.
        EXPECT_EQ(recorder_->switched, c.page == 0 ? std::vector<std::int64_t>{} : std::vector<std::int64_t>{1});
        recorder_->switched.clear();
        view->removeFromSuperview();
    }
}

TEST_F(CheckinRankViewTest, StartPositionsAndTheFiller) {
    auto view = body(3);
    view->Postion(2, 1);
    frames(40);
    EXPECT_EQ(view->didMoveTab, 1);
    EXPECT_EQ(view->monthList->contentOffset().y, QVFGCheckinRankView::kRowsPosition);
    EXPECT_EQ(recorder_->switched, std::vector<std::int64_t>{1});
    // A three-row list ends in a blank row that lets the strip reach the pin.
    ASSERT_EQ(view->dSource.size(), 4u);
    auto filler = base::as<QVUserProfilePlaceholderItem>(view->dSource.back());
    ASSERT_TRUE(filler);
    EXPECT_EQ(filler->height, kRankHostHeight - 64 - 80 - 3 * QVFGCheckinRankTallCell::kHeight);
    EXPECT_EQ(view->dayList->numberOfRowsInSection(0), 4);
    // A long list gets none.
    auto tall = body(20);
    EXPECT_EQ(tall->dSource.size(), 20u);
    // Starting on the day list reports nothing.
    recorder_->switched.clear();
    tall->Postion(1, 0);
    frames(40);
    EXPECT_TRUE(recorder_->switched.empty());
    EXPECT_EQ(tall->dayList->contentOffset().y, QVFGCheckinRankView::headerOffset());
}

// The calendar places its lists before its first reply: the empty lists'
// reload cuts the offset back to the header, and the rows, when they come,
// take the start position up again; a drag in between keeps the user's place.
TEST_F(CheckinRankViewTest, AStartPositionSetBeforeTheRowsHoldsWhenTheyCome) {
    const struct {
        std::int64_t list;
        bool dragFirst;
        double expected;
    } cases[] = {{0, false, QVFGCheckinRankView::kRowsPosition},
                 {1, false, QVFGCheckinRankView::kRowsPosition},
                 {0, true, QVFGCheckinRankView::headerOffset()}};
    for (const auto& c : cases) {
        header_ = std::make_shared<ui::View>(gfx::Rect{0, -440, kRankHostWidth, 440});
        auto view = QVFGCheckinRankView::createWithTopView(header_, 1, {0, 0, kRankHostWidth, kRankHostHeight - 40});
        view->delegate = recorder_;
        window_->addSubview(view);
        view->Postion(2, c.list);
        frames(40);
        window_->layoutTree();
        auto& list = c.list == 0 ? *view->dayList : *view->monthList;
        EXPECT_EQ(list.contentOffset().y, QVFGCheckinRankView::headerOffset()) << "an empty list holds no rows position";
        if (c.dragFirst) view->scrollViewWillBeginDragging(list);
        view->dSource = rankRows(13);
        view->mSource = rankRows(13);
        view->refreshList();
        frames(5);
        window_->layoutTree();
        EXPECT_EQ(list.contentOffset().y, c.expected) << c.list << (c.dragFirst ? " dragged" : "");
        // Later replies leave the lists where they are.
        list.setContentOffset({0, -300});
        view->refreshList();
        EXPECT_EQ(list.contentOffset().y, -300);
        view->removeFromSuperview();
    }
}

TEST_F(CheckinRankViewTest, ThePreviewNeverScrollsAndReportsItsPageOncePerTouch) {
    auto view = QVFGCheckinRankView::createWithType(0, {0, 0, kRankHostWidth, 359});
    view->delegate = recorder_;
    window_->addSubview(view);
    view->dSource = rankRows(7);
    view->mSource = rankRows(7);
    view->layoutWithFrame({0, 0, kRankHostWidth, 359});
    EXPECT_FALSE(view->dayList->userInteractionEnabled());
    EXPECT_FALSE(view->monthList->userInteractionEnabled());
    EXPECT_EQ(view->dSource.size(), 7u) << "no filler in the preview";
    ASSERT_TRUE(view->dStatus && view->mStatus);

    view->handleTap();
    EXPECT_DOUBLE_EQ(view->alpha(), 0.9);
    EXPECT_TRUE(recorder_->opened.empty());
    frames(20);
    EXPECT_DOUBLE_EQ(view->alpha(), 1.0);
    EXPECT_EQ(recorder_->opened, std::vector<std::int64_t>{0});

    view->handleLongPress(true);
    EXPECT_DOUBLE_EQ(view->alpha(), 0.9);
    view->handleLongPress(false);
    EXPECT_DOUBLE_EQ(view->alpha(), 1.0);
    view->didMoveTab = 1;
    view->dStatus->all->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(recorder_->opened, (std::vector<std::int64_t>{0, 0, 1}));
}

} // namespace

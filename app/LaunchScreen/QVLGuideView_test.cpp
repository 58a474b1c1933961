#include "app/LaunchScreen/QVLGuideView.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/LaunchScreen/QVLGuideAsset.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/InteractionEvents.h"
#include "platform/ui/PageControl.h"

namespace {

using namespace std::chrono_literals;

class GuideViewRecordingDelegate : public QVLGuideViewDelegate {
public:
    void QVLGuideViewDidSelectedSkip(QVLGuideView&, ui::Button&) override { calls.push_back("skip"); }
    void QVLGuideViewDidSelectedStart(QVLGuideView&, ui::Button&) override { calls.push_back("start"); }
    std::vector<std::string> calls;
};

class QVLGuideViewTest : public ::testing::Test {
protected:
    void run(std::chrono::milliseconds time) {
        for (auto t = 0ms; t < time; t += 10ms) clock.advance(10ms);
    }
    base::ScopedVirtualClock clock;
};

TEST_F(QVLGuideViewTest, ThreePagesShowTheStartButtonOnlyOnTheLastAndTheSkipButtonOnEvery) {
    std::vector<std::shared_ptr<QVLGuideAsset>> assets;
    for (const char* name : {"one", "two", "three"}) {
        assets.push_back(QVLGuideAsset::initWithFilename(name, "7.0", 0, {640, 1136}, 1));
    }
    auto view = QVLGuideView::create({0, 0, 375, 667}, assets);
    auto delegate = std::make_shared<GuideViewRecordingDelegate>();
    view->setDelegate(delegate);
    auto pages = view->pageControl();
    auto collection = view->collectionView();
    ASSERT_TRUE(pages && collection);
    EXPECT_EQ(pages->numberOfPages(), 3);
    EXPECT_EQ(pages->currentPage(), 0);
    EXPECT_EQ(view->skipButton()->frame().origin, (gfx::Point{375 - 49 - 15, 15}));
    EXPECT_EQ(view->startButton()->frame().origin, (gfx::Point{(375 - 251) / 2.0, 667 - 47 - 30}));

    for (int page : {1, 2, 0}) {
        collection->setContentOffset({375.0 * page, 0});
        EXPECT_EQ(pages->currentPage(), page);
        EXPECT_TRUE(ui::isIgnoringInteractionEvents()) << "touches wait for the change";
        run(1010ms);
        EXPECT_FALSE(ui::isIgnoringInteractionEvents());
        EXPECT_EQ(view->startButton()->hidden(), page != 2) << "page " << page;
        EXPECT_FALSE(view->skipButton()->hidden()) << "page " << page;
    }
    view->skipButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    view->startButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"skip", "start"}));
}

} // namespace

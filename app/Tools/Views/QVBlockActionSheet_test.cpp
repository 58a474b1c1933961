#include "app/Tools/Views/QVBlockActionSheet.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "app/Tools/Views/QVBlockAlertView.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Finger.h"

namespace {

using namespace std::chrono_literals;

class BlockSheetRecordingDelegate : public ui::ActionSheetDelegate {
public:
    void clickedButtonAtIndex(ui::ActionSheet&, int) override { ++calls; }
    void willPresentActionSheet(ui::ActionSheet&) override { ++calls; }
    int calls = 0;
};

class QVBlockPopupsTest : public ::testing::Test {
protected:
    QVBlockPopupsTest() {
        ui::AlertCenter::shared().reset();
        window = ui::Window::create({0, 0, 375, 667});
        window->makeKeyAndVisible();
    }
    ~QVBlockPopupsTest() override {
        ui::AlertCenter::shared().reset();
        window->setHidden(true);
    }
    void run(std::chrono::milliseconds time) {
        for (auto t = 0ms; t < time; t += 16ms) clock.advance(16ms);
    }
    void tapText(const std::string& text) {
        auto alertWindow = ui::AlertCenter::shared().window();
        ASSERT_TRUE(alertWindow);
        std::shared_ptr<ui::View> found;
        std::function<void(const std::shared_ptr<ui::View>&)> walk = [&](const std::shared_ptr<ui::View>& v) {
            if (v->displayedText() == text && std::dynamic_pointer_cast<ui::Button>(v)) found = v;
            for (const auto& s : v->subviews()) walk(s);
        };
        walk(alertWindow);
        ASSERT_TRUE(found) << text;
        gfx::Rect r = found->convertRectToView(found->bounds(), nullptr);
        ui::testing::Finger finger(*alertWindow, clock);
        finger.down({r.midX(), r.midY()});
        finger.up();
    }

    base::ScopedVirtualClock clock;
    std::shared_ptr<ui::Window> window;
};

TEST_F(QVBlockPopupsTest, AnActionSheetReportsEveryEventToItsBlocksAndNeverToAGivenDelegate) {
    auto delegate = std::make_shared<BlockSheetRecordingDelegate>();
    auto sheet = QVBlockActionSheet::create("", delegate, "取消", "删除", {"举报"});
    sheet->setDelegate(delegate);
    std::vector<std::string> events;
    sheet->willPresentBlock = [&](QVBlockActionSheet&) { events.push_back("willPresent"); };
    sheet->didPresentBlock = [&](QVBlockActionSheet&) { events.push_back("didPresent"); };
    sheet->clickedButtonAtIndexBlock = [&](QVBlockActionSheet&, std::int64_t i) {
        events.push_back("clicked " + std::to_string(i));
    };
    sheet->willDismissBlock = [&](QVBlockActionSheet&, std::int64_t i) { events.push_back("willDismiss " + std::to_string(i)); };
    sheet->didDismissBlock = [&](QVBlockActionSheet&, std::int64_t i) { events.push_back("didDismiss " + std::to_string(i)); };
    sheet->cancelBlock = [&](QVBlockActionSheet&) { events.push_back("cancel"); };

    sheet->showInView(window);
    run(300ms);
    tapText("举报");
    run(300ms);
    sheet->showInView(window);
    run(300ms);
    sheet->cancel();
    run(300ms);
    EXPECT_EQ(events, (std::vector<std::string>{"willPresent", "didPresent", "clicked 1", "willDismiss 1", "didDismiss 1",
                                                "willPresent", "didPresent", "cancel", "willDismiss 2", "didDismiss 2"}));
    EXPECT_EQ(delegate->calls, 0);
}

TEST_F(QVBlockPopupsTest, AnAlertHandsTheTappedIndexToItsBlockAndWithoutOneOnlyCloses) {
    std::vector<std::int64_t> tapped;
    auto alert = QVBlockAlertView::create("确定删除吗？", "", "取消", {"确定"});
    alert->setClickedButtonBlock([&](std::int64_t index) { tapped.push_back(index); });
    alert->show();
    run(300ms);
    tapText("确定");
    run(300ms);
    EXPECT_EQ(tapped, (std::vector<std::int64_t>{1}));
    EXPECT_FALSE(alert->isVisible());

    auto plain = QVBlockAlertView::create("提示", "", "好");
    plain->show();
    run(300ms);
    tapText("好");
    run(300ms);
    EXPECT_FALSE(plain->isVisible());
    EXPECT_FALSE(ui::AlertCenter::shared().current());
    EXPECT_EQ(tapped.size(), 1u);
}

} // namespace

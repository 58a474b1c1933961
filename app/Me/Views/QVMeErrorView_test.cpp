#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Me/Views/QVMeErrorView.h"
#include "app/Tools/Category/DeviceQVAdd.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

class PlaceholderDelegateRecorder : public QVMeErrowViewTypeProtocol {
public:
    void refreshCurrntPage() override { calls.push_back("reload"); }
    void gotoBroadcastPage() override { calls.push_back("live"); }
    void gotoDiscoverPage() override { calls.push_back("discover"); }
    std::vector<std::string> calls;
};

TEST(QVMeErrorView, EachTypeItsFrameTextsViewsScrollingAndButton) {
    const gfx::Size s = DeviceQVAdd::screenSize();
    const struct {
        std::int64_t type;
        gfx::Rect frame;
        const char* title;
        const char* sub;     // null: hidden
        const char* button;  // null: hidden
        bool scrolls;
        const char* sends;
    } cases[] = {
        {0, {0, 64, s.width, s.height - 64}, "你还没有关注任何人", nullptr, "去看看直播吧", true, "discover"},
        {1, {0, 64, s.width, s.height - 64}, "Ta还没有关注任何人", nullptr, "去看看直播吧", true, "discover"},
        {2, {0, 64, s.width, s.height - 64}, "还没有人关注你哦", nullptr, "去直播吧", true, "live"},
        {3, {0, 64, s.width, s.height - 64}, "还没有人关注Ta哦", nullptr, "去看看直播吧", true, "discover"},
        {4, {0, 64, s.width, s.height - 64}, "你还没有看过任何直播", nullptr, "去看看直播吧", true, "discover"},
        {5, {0, 164, s.width, s.height - 220}, "昨日没有人为你送礼物哦~", nullptr, nullptr, false, "discover"},
        {6, {0, 164, s.width, s.height - 220}, "至今还未收到礼物哦,加油吧~", nullptr, nullptr, false, "discover"},
        {7, {0, 64, s.width, s.height - 64}, "网络出现异常", "请稍后再试或点击重新加载", "重新加载", true, "reload"},
        {8, {0, 0, s.width, s.height - 64}, "去看看其他页面吧", "这个页面暂时没有内容哦", nullptr, true, "discover"},
        {9, {0, 164, s.width, s.height - 220}, "网络出现异常", "请稍后再试或点击重新加载", "重新加载", false, "reload"},
        {10, {0, 64, s.width, s.height - 64}, "Ta设置了关注隐私权限", "看不到任何内容哦", nullptr, true, "discover"},
        {11, {0, 64, s.width, s.height - 64}, "空空如也", "这个页面暂时没有内容哦", nullptr, true, "discover"},
    };
    for (const auto& c : cases) {
        auto view = QVMeErrorView::initWithType(c.type);
        EXPECT_EQ(view->frame(), c.frame) << c.type;
        EXPECT_EQ(view->title()->text(), c.title) << c.type;
        EXPECT_EQ(view->subTitle()->hidden(), c.sub == nullptr) << c.type;
        if (c.sub) {
            EXPECT_EQ(view->subTitle()->text(), c.sub) << c.type;
        }
        EXPECT_EQ(view->btn()->hidden(), c.button == nullptr) << c.type;
        if (c.button) {
            EXPECT_EQ(view->btn()->titleForState(ui::ControlState::Normal).value_or(""), c.button) << c.type;
        }
        EXPECT_EQ(view->scrollEnabled(), c.scrolls) << c.type;
        EXPECT_TRUE(view->logo()->image()) << c.type;
        view->layoutSubviews();
        const double gap = c.type == 9 ? 15 : 25;
        const double divisor = (c.type == 5 || c.type == 6 || c.type == 9) ? 3.5 : 3.0;
        EXPECT_NEAR(view->logo()->frame().midY(), c.frame.size.height / divisor, 0.01) << c.type;
        EXPECT_NEAR(view->logo()->frame().midX(), c.frame.size.width / 2, 0.01) << c.type;
        EXPECT_NEAR(view->title()->frame().minY(), view->logo()->frame().maxY() + gap, 0.01) << c.type;
        const double above = c.sub ? view->subTitle()->frame().maxY() : view->title()->frame().maxY();
        EXPECT_NEAR(view->btn()->frame().minY(), above + gap, 0.01) << c.type;
        EXPECT_EQ(view->btn()->frame().size, gfx::Size(300, 44)) << c.type;
        auto recorder = std::make_shared<PlaceholderDelegateRecorder>();
        auto host = ui::View::create({0, 0, s.width, s.height});
        view->showErrorViewIn(host, recorder);
        EXPECT_EQ(view->superview().get(), host.get());
        view->btnAction();
        EXPECT_EQ(recorder->calls, std::vector<std::string>{c.sends}) << c.type;
        view->hideErrorView();
        EXPECT_FALSE(view->superview());
    }
}

TEST(QVMeErrorView, AGoneDelegateGetsNothingAndAnUnknownTypeSetsNothing) {
    auto view = QVMeErrorView::initWithType(7);
    {
        auto recorder = std::make_shared<PlaceholderDelegateRecorder>();
        view->setMyDelegate(recorder);
    }
    view->btnAction();
    view->hideErrorView();
    EXPECT_FALSE(view->superview());
    auto unknown = QVMeErrorView::initWithType(12);
    EXPECT_EQ(unknown->frame(), gfx::Rect());
    EXPECT_EQ(unknown->title()->text(), "");
    EXPECT_FALSE(unknown->logo()->image());
}

} // namespace

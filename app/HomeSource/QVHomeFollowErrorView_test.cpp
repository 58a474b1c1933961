#include "app/HomeSource/QVHomeFollowErrorView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

class ErrorViewRecordingOwner : public QVHomeFollowErrorProtocol {
public:
    void goLookLive() override { calls.push_back("goLookLive"); }
    void refreshPage() override { calls.push_back("refreshPage"); }
    std::vector<std::string> calls;
};

TEST(QVHomeFollowErrorViewTest, BeforeAKindIsSetOnlyTheBackgroundShows) {
    auto view = QVHomeFollowErrorView::create({0, 0, 375, 600});
    EXPECT_TRUE(view->backgroundColor().isClose(gfx::Color::fromRgb(0xf1f1f1)));
    EXPECT_FALSE(view->picImageView()->image());
    EXPECT_TRUE(view->h1Label()->text().empty());
    EXPECT_TRUE(view->retBtn()->currentTitle().empty());
    EXPECT_EQ(view->containerView()->frame().size, (gfx::Size{0, 0}));
}

TEST(QVHomeFollowErrorViewTest, EachKindShowsItsTextsAndButtonCentredInTheView) {
    struct Case {
        std::int64_t kind;
        const char* h1;
        const char* h2;
        const char* button;
    };
    const Case cases[] = {
        {1, "你还没有关注任何人哦", "快去关注你喜欢的人吧", "去看看直播吧"},
        {2, "你关注的人都很懒", "没有任何内容哦", "去看看直播吧"},
        {3, "网络出现异常", "请稍后再试或点击重新加载", "重新加载"},
        {4, "您还没有收到任何消息通知哦", "", "去看看直播吧"},
    };
    auto view = QVHomeFollowErrorView::create({0, 0, 375, 600});
    for (const auto& c : cases) {
        view->setErrorType(c.kind);
        EXPECT_EQ(view->h1Label()->text(), c.h1);
        EXPECT_EQ(view->h2Label()->text(), c.h2);
        EXPECT_EQ(view->retBtn()->currentTitle(), c.button);
        EXPECT_EQ(view->retBtn()->frame().size, (gfx::Size{300, 44}));
        EXPECT_DOUBLE_EQ(view->retBtn()->cornerRadius(), 20);
        EXPECT_EQ(view->containerView()->center(), (gfx::Point{187.5, 300})) << c.kind;
        double gap = view->retBtn()->frame().minY() - view->h1Label()->frame().maxY();
        EXPECT_DOUBLE_EQ(gap, 10 + view->h2Label()->frame().size.height + 25) << c.kind;
        EXPECT_DOUBLE_EQ(view->h1Label()->frame().minY(), view->picImageView()->frame().maxY() + 25);
    }
    // Kind 4: the empty second line takes no height, so the button sits 35 below the headline.
    EXPECT_DOUBLE_EQ(view->retBtn()->frame().minY() - view->h1Label()->frame().maxY(), 35);
}

TEST(QVHomeFollowErrorViewTest, TheButtonAsksTheOwnerToReloadOnANetworkFailureElseToGoWatchLive) {
    auto owner = std::make_shared<ErrorViewRecordingOwner>();
    auto view = QVHomeFollowErrorView::create({0, 0, 375, 600});
    view->setRetDelegate(owner);
    for (std::int64_t kind : {1, 2, 3, 4, 9}) {
        view->setErrorType(kind);
        view->retBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    }
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"goLookLive", "goLookLive", "refreshPage", "goLookLive"}));
    owner.reset();
    view->didClickRetBtn();  // a delegate that is gone hears nothing
}

TEST(QVHomeFollowErrorViewTest, ABlockTallerThanTheViewStaysCentredAndOverflowsBothEdges) {
    auto view = QVHomeFollowErrorView::create({0, 0, 375, 60});
    view->setErrorType(1);
    EXPECT_EQ(view->containerView()->center(), (gfx::Point{187.5, 30}));
    EXPECT_LT(view->containerView()->frame().minY(), 0);
    EXPECT_GT(view->containerView()->frame().maxY(), 60);
}

} // namespace

// The anchor report screen and its request in this process against the
// stand-in: what a report sends, the reason the user must tap, the 100-unit
// explanation, and failures that keep the report for a second "提交".

#include <gtest/gtest.h>

#include "app/Room/Models/RoomInfoObject.h"
#include "app/Settings/QVFeedback.h"
#include "app/Settings/QVFeedbackUtility.h"
#include "app/Settings/QVFeedbackViewControllerV2.h"
#include "platform/base/Array.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "tests/me/MeTesting.h"
#include "tests/support/MainLoopWait.h"

namespace {

using testing_support::runUntil;

class ReportScreenTest : public me_testing::MeScreenTest {
protected:
    void SetUp() override {
        MeScreenTest::SetUp();
        signInAs("10101");
    }

    // A report as the phone broadcast 20004 builds it.
    static std::shared_ptr<QVFeedback> report(const std::string& anchor = "10004") {
        auto feedback = std::make_shared<QVFeedback>();
        feedback->room = RoomInfoObject::initWithDic(nullptr);
        feedback->room->roomID = base::String::make("20004");
        auto asset = std::make_shared<QVFeedbackAsset>();
        asset->previewImage = gfx::Image::withBitmap(gfx::Bitmap(30, 40));
        feedback->assets = {asset};
        feedback->toUser = QVUserModel::make(anchor, "手机主播小叶");
        feedback->fromUser = QVUserModel::make("10101", "看客老王");
        return feedback;
    }

    std::shared_ptr<QVFeedbackViewControllerV2> open(std::shared_ptr<QVFeedback> feedback) {
        auto screen = QVFeedbackViewControllerV2::initWithFeedback(std::move(feedback));
        push(screen);
        window_->layoutTree();
        return screen;
    }

    // The stand-in's records of reports by 看客老王, in order.
    std::vector<std::shared_ptr<base::Dictionary>> reports() const {
        std::vector<std::shared_ptr<base::Dictionary>> out;
        auto state = base::as<base::Dictionary>(get("__test/room/state"));
        auto list = state ? state->objectForKeyAs<base::Array>("actions") : nullptr;
        for (std::size_t i = 0; list && i < list->count(); ++i) {
            auto entry = base::as<base::Dictionary>(list->objectAtIndex(i));
            auto action = entry ? entry->objectForKeyAs<base::String>("action") : nullptr;
            if (action && action->utf8() == QVFeedbackUtility::kPath) out.push_back(entry);
        }
        return out;
    }

    static std::string text(const std::shared_ptr<base::Dictionary>& entry, const char* key) {
        auto value = entry ? entry->objectForKeyAs<base::String>(key) : nullptr;
        return value ? value->utf8() : std::string("(none)");
    }

    // A tap that reaches the button only when it is enabled, as a finger's would.
    static void tap(const std::shared_ptr<ui::Button>& button) {
        ASSERT_TRUE(button->enabled());
        button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    }

    bool popped(const std::shared_ptr<QVFeedbackViewControllerV2>& screen) {
        return runUntil([&] { return navigation_->topViewController() != screen; }, me_testing::kLongWait);
    }
};

TEST_F(ReportScreenTest, SubmitWaitsForATappedReasonAndSendsTheReport) {
    const std::size_t before = reports().size();
    auto screen = open(report());
    auto form = screen->feedbackView();
    ASSERT_TRUE(form);
    EXPECT_EQ(screen->title(), "用户反馈");
    EXPECT_EQ(form->personalInfoView()->name(), "手机主播小叶");
    EXPECT_TRUE(form->fileView()->imageView()->image());
    // The default reason (option 1) shows no chosen button and "提交" stays off.
    for (const auto& button : form->reasonView()->allButtons()) EXPECT_FALSE(button->selected());
    const auto& submit = screen->submitButton();
    ASSERT_TRUE(submit);
    EXPECT_EQ(screen->submitItem()->customView(), submit);
    EXPECT_FALSE(submit->enabled());

    const auto& buttons = form->reasonView()->allButtons();
    ASSERT_EQ(buttons.size(), 5u);
    buttons[1]->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_TRUE(submit->enabled());
    // "其他" replaces "涉黄行为": one reason, option 0.
    buttons[4]->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_FALSE(buttons[1]->selected());
    EXPECT_TRUE(buttons[4]->selected());
    ASSERT_EQ(screen->feedback()->reasons.size(), 1u);
    EXPECT_EQ(screen->feedback()->reasons[0]->option(), 0u);

    // A paste of 150 leaves 100, the counter at 0 in red.
    auto& input = *form->textDescriptionView()->textView();
    ASSERT_TRUE(input.becomeFirstResponder());
    ASSERT_TRUE(input.insertText(std::string(150, 'x')));
    testing_support::runMainQueueDry();
    EXPECT_EQ(input.text(), std::string(100, 'x'));
    EXPECT_EQ(screen->feedback()->text, std::string(100, 'x'));
    const auto& tip = form->textDescriptionView()->inputTipLabel();
    EXPECT_EQ(tip->text(), "还可以输入0字");
    EXPECT_EQ(tip->textColor(), gfx::Color::redColor());
    input.resignFirstResponder();

    tap(submit);
    ASSERT_TRUE(popped(screen));
    EXPECT_EQ(hudText(*window_), "举报成功");
    const auto sent = reports();
    ASSERT_EQ(sent.size(), before + 1);
    const auto& last = sent.back();
    EXPECT_EQ(text(last, "anchorUser"), "10004");
    EXPECT_EQ(text(last, "informType"), "0");
    EXPECT_EQ(text(last, "informReason"), std::string(100, 'x'));
    EXPECT_EQ(text(last, "fkRoom"), "20004");
    EXPECT_EQ(text(last, "imageType"), "png");
    EXPECT_EQ(text(last, "contentType"), "multipart/form-data");
    auto taken = last->objectForKeyAs<base::Number>("taken");
    EXPECT_TRUE(taken && taken->boolValue());
}

// A failure shows why and keeps the report; a second "提交" sends the same one.
TEST_F(ReportScreenTest, AFailedReportStaysAndIsSentAgain) {
    const struct {
        const char* mode;
        const char* anchor;
        const char* shown;
    } cases[] = {{"garbage", "10004", "服务器开小差了"}, {"", "10101", "不能举报自己"}};
    for (const auto& c : cases) {
        if (*c.mode) fault(QVFeedbackUtility::kPath, c.mode);
        auto screen = open(report(c.anchor));
        auto form = screen->feedbackView();
        form->reasonView()->allButtons()[2]->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        ASSERT_TRUE(form->textDescriptionView()->textView()->becomeFirstResponder());
        ASSERT_TRUE(form->textDescriptionView()->textView()->insertText("画面低俗"));
        form->textDescriptionView()->textView()->resignFirstResponder();
        const std::size_t before = reports().size();
        tap(screen->submitButton());
        ASSERT_TRUE(runUntil([&] { return hudText(*screen->view()) == c.shown; }, me_testing::kLongWait))
            << c.shown << " / " << hudText(*screen->view());
        EXPECT_EQ(navigation_->topViewController(), screen);
        EXPECT_EQ(screen->feedback()->reasons[0]->option(), 3u);
        EXPECT_EQ(screen->feedback()->text, "画面低俗");
        if (std::string(c.anchor) != "10004") {
            navigation_->popViewController(false);
            continue;
        }
        // The garbage answered only once: the same report now goes through.
        tap(screen->submitButton());
        ASSERT_TRUE(popped(screen));
        const auto sent = reports();
        ASSERT_GT(sent.size(), before);
        EXPECT_EQ(text(sent.back(), "informType"), "3");
        EXPECT_EQ(text(sent.back(), "informReason"), "画面低俗");
    }
}

// The request alone: an empty explanation and room leave three fields; 100
// units go, 101 are refused with no request at all.
TEST_F(ReportScreenTest, TheRequestSendsOnlyWhatItHasAndRefusesLongTextsItself) {
    auto shot = gfx::Image::withBitmap(gfx::Bitmap(12, 9));
    const struct {
        std::string room, description;
        bool sent;
    } cases[] = {{"", "", true}, {"20004", std::string(100, 'a'), true}, {"20004", std::string(101, 'a'), false}};
    for (const auto& c : cases) {
        const std::size_t before = reports().size();
        const std::size_t posts = requests(QVFeedbackUtility::kPath);
        std::optional<std::optional<base::Error>> answer;
        QVFeedbackUtility::sendFeedbackRequest("10004", c.room, 4, c.description, shot,
                                               [&](const base::ObjectPtr&, const std::optional<base::Error>& error) {
                                                   answer = error;
                                               });
        ASSERT_TRUE(runUntil([&] { return answer.has_value(); }, me_testing::kLongWait));
        EXPECT_EQ(!answer->has_value(), c.sent) << c.description.size();
        if (!c.sent) {
            EXPECT_EQ(requests(QVFeedbackUtility::kPath), posts);
            EXPECT_EQ(reports().size(), before);
            continue;
        }
        const auto sent = reports();
        ASSERT_EQ(sent.size(), before + 1);
        auto fields = sent.back()->objectForKeyAs<base::Array>("fields");
        ASSERT_TRUE(fields);
        EXPECT_EQ(fields->count(), c.room.empty() ? 3u : 5u);
        EXPECT_EQ(text(sent.back(), "informType"), "4");
        EXPECT_EQ(text(sent.back(), "imageType"), "png");
    }
}

} // namespace

#include <gtest/gtest.h>

#include <string>

#include "app/Me/MeAttentionModel.h"
#include "app/Me/Views/QVAttentBtn.h"
#include "app/Me/Views/QVAttentionLabel.h"
#include "app/Tools/Category/DateQVAdd.h"
#include "platform/base/Date.h"
#include "platform/base/String.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

std::shared_ptr<MeAttentionInModel> row(const char* showType) {
    auto model = std::make_shared<MeAttentionInModel>();
    model->showType = base::String::make(showType);
    return model;
}

std::uint64_t msAt(const char* text) {
    auto date = DateQVAdd::dateWithString(text, "yyyy-MM-dd HH:mm:ss");
    return static_cast<std::uint64_t>(date->timeIntervalSince1970() * 1000);
}

TEST(QVAttentionLabel, LiveLineByShowTime) {
    const struct {
        std::uint64_t ms;
        const char* line;
    } cases[] = {{0, "欢迎来看我的直播"},  {1, "开播1分钟"},       {60000, "开播1分钟"},       {60001, "开播1分钟"},
                 {120000, "开播2分钟"},    {3600000, "开播60分钟"},  {3600001, "开播1.0小时"}, {5400000, "开播1.5小时"}};
    for (const auto& c : cases) {
        auto model = row("1");
        model->showTime = c.ms;
        EXPECT_EQ(QVAttentionLabel::lineForModel(*model).value_or("<none>"), c.line) << c.ms;
    }
}

TEST(QVAttentionLabel, NextShowAgainstTheServerDayAndOtherTypes) {
    const struct {
        const char* type;
        const char* nextShow;
        const char* reference;  // the reply's server time, device zone
        const char* sign;
        const char* title;
        const char* line;
    } cases[] = {
        {"2", "2016-05-17 20:30:00", "2016-05-17 08:00:00", "", "", "预告: 今天 20:30"},
        {"2", "2016-05-17 20:30:00", "2016-05-16 23:59:00", "", "", "预告: 明天 20:30"},
        {"2", "2016-05-17 20:30:00", "2016-05-10 12:00:00", "", "", "预告: 05月17日 20:30"},
        {"2", "", "2016-05-17 08:00:00", "", "", "欢迎来看我的直播"},
        {"2", "下周见", "2016-05-17 08:00:00", "", "", ""},
        {"3", "", "2016-05-17 08:00:00", "", "节目", "欢迎来看我的直播"},
        {"3", "", "2016-05-17 08:00:00", "签名", "节目", "节目"},
        {"4", "", "2016-05-17 08:00:00", "签名", "", ""},
    };
    for (const auto& c : cases) {
        auto model = row(c.type);
        model->nextShow = base::String::make(c.nextShow);
        model->timeStamp = msAt(c.reference);
        model->sign = base::String::make(c.sign);
        model->showTitle = base::String::make(c.title);
        EXPECT_EQ(QVAttentionLabel::lineForModel(*model).value_or("<none>"), c.line) << c.type << " " << c.reference;
    }
}

TEST(QVAttentionLabel, AnUnknownTypeKeepsTheLineAndTheLineHugsTheLeftUpToTheWidth) {
    auto label = QVAttentionLabel::create({0, 0, 120, 15});
    EXPECT_EQ(label->sign()->superview(), label);
    auto live = row("1");
    live->showTime = 120000;
    label->loadWithModel(*live);
    label->loadWithModel(*row("5"));
    EXPECT_EQ(label->sign()->text(), "开播2分钟");
    label->layoutSubviews();
    EXPECT_EQ(label->sign()->frame().origin.x, 0);
    EXPECT_LT(label->sign()->frame().size.width, 120);
    EXPECT_DOUBLE_EQ(label->sign()->frame().maxY(), 15);
    auto titled = row("3");
    titled->sign = base::String::make("签名");
    titled->showTitle = base::String::make("一个很长很长很长很长很长很长很长很长很长的节目标题");
    label->loadWithModel(*titled);
    label->layoutSubviews();
    EXPECT_DOUBLE_EQ(label->sign()->frame().size.width, 120);
}

TEST(QVAttentBtn, StatesPlaceIconAndText) {
    const struct {
        std::int64_t state;
        const char* text;
        bool iconShown;
    } cases[] = {{0, "关注", true}, {1, "已关注", true}, {2, "互相关注", false}};
    for (const auto& c : cases) {
        auto button = QVAttentBtn::create({0, 0, 72, 30});
        EXPECT_DOUBLE_EQ(button->cornerRadius(), 15);
        button->updateAttentBtnState(c.state);
        EXPECT_EQ(button->state(), c.state);
        EXPECT_EQ(button->title()->text(), c.text);
        EXPECT_EQ(button->icon()->hidden(), !c.iconShown);
        const gfx::Rect box = button->bV()->frame();
        // The block is centred in the button.
        EXPECT_NEAR(box.midX(), 36, 0.01) << c.state;
        EXPECT_NEAR(box.midY(), 15, 0.01) << c.state;
        EXPECT_FALSE(button->bV()->userInteractionEnabled());
        if (c.iconShown) {
            const gfx::Rect icon = button->icon()->frame();
            const gfx::Rect title = button->title()->frame();
            EXPECT_DOUBLE_EQ(icon.origin.x, 0);
            EXPECT_DOUBLE_EQ(title.origin.x, icon.maxX() + 3);
            EXPECT_NEAR(icon.midY(), title.midY(), 0.01);
            EXPECT_DOUBLE_EQ(box.size.width, icon.size.width + 3 + title.size.width);
        } else {
            EXPECT_DOUBLE_EQ(button->title()->frame().origin.x, 0);
            EXPECT_DOUBLE_EQ(box.size.width, button->title()->frame().size.width);
        }
        EXPECT_TRUE(button->backgroundImageForState(ui::ControlState::Normal));
        EXPECT_TRUE(button->backgroundImageForState(ui::ControlState::Highlighted));
    }
    // 3 keeps the look of the state before.
    auto button = QVAttentBtn::create({0, 0, 72, 30});
    button->updateAttentBtnState(2);
    const auto normal = button->backgroundImageForState(ui::ControlState::Normal);
    button->updateAttentBtnState(3);
    EXPECT_EQ(button->title()->text(), "互相关注");
    EXPECT_EQ(button->backgroundImageForState(ui::ControlState::Normal), normal);
    EXPECT_EQ(button->state(), 3);
}

} // namespace

#include "app/FansGroup/Wall/QVFGPromptContainerView.h"

#include <string>

#include "app/FansGroup/Feed/QVFGPromptInfo.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/DateQVAdd.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/base/Date.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/TextAttributes.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

constexpr gfx::Color kGuideText = gfx::Color::fromRgb(0x414141);
constexpr gfx::Color kGuideBlue = gfx::Color::fromRgb(0x0BABD1);
constexpr gfx::Color kGuideGold = gfx::Color::fromRgb(0xFFD625);

std::shared_ptr<ui::Label> guideLabel(const gfx::Rect& frame) {
    auto label = ui::Label::create(frame);
    label->setBackgroundColor(gfx::Color::clearColor());
    label->setNumberOfLines(1);
    label->setLineBreakMode(typeset::LineBreakMode::TruncateTail);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setFont(typeset::Font::systemFont(12));
    label->setTextColor(kGuideText);
    return label;
}

std::shared_ptr<ui::ImageView> guideImage(const char* name, double width, double height, double containerWidth) {
    auto image = ui::ImageView::create(ImageResource::imageForKey(name));
    image->setContentMode(ui::ContentMode::ScaleAspectFit);
    image->setFrame({(containerWidth - width) / 2, 0, width, height});
    return image;
}

} // namespace

std::shared_ptr<typeset::AttributedString> QVFGPromptContainerView::sentence(const std::string& format,
                                                                            const std::string& value,
                                                                            const gfx::Color& baseColor, double baseSize,
                                                                            const gfx::Color& valueColor,
                                                                            double valueSize) {
    const auto at = format.find("%@");
    const typeset::TextAttributes base(typeset::Font::systemFont(baseSize), baseColor);
    auto text = typeset::AttributedString::make(format.substr(0, at), base);
    if (at == std::string::npos) return text;
    text->append(value, typeset::TextAttributes(typeset::Font::systemFont(valueSize), valueColor));
    text->append(format.substr(at + 2), base);
    return text;
}

std::shared_ptr<ui::View> QVFGPromptContainerView::getContainerViewByFirst(const QVFGPromptInfo& info, gfx::Size size) {
    const double a = size.width;
    const double b = size.height;
    auto view = ui::View::create({0, 0, a, 0});
    auto image = guideImage("fgpromt01", 0.6 * b, 0.6 * b, a);
    view->addSubview(image);
    const double top = image->frame().maxY();
    auto bubble = ui::ImageView::create(ImageResource::imageForKey("fgpromt_textbg"));
    bubble->setFrame({5, top, a - 10, 44});
    view->addSubview(bubble);
    auto arrival = guideLabel({bubble->frame().minX() + 15, top, bubble->frame().width() - 30, 44});
    arrival->setAttributedText(sentence("你是第%@个来到这个动态墙的人", std::to_string(info.enterRank),
                                        gfx::Color::whiteColor(), 12, kGuideGold, 16));
    view->addSubview(arrival);
    auto gift = guideLabel({0, arrival->frame().maxY() + 5, a, 15});
    gift->setText("动态墙是岚屿给广大粉丝的2015年新年礼物");
    view->addSubview(gift);
    view->setFrame({0, 0, a, gift->frame().maxY()});
    return view;
}

std::shared_ptr<ui::View> QVFGPromptContainerView::getContainerViewBySecond(const QVFGPromptInfo& info, gfx::Size size) {
    const double a = size.width;
    const double b = size.height;
    auto view = ui::View::create({0, 0, a, 0});
    auto image = guideImage("fgpromt02", 0.6 * b * 175 / 162, 0.6 * b, a);
    view->addSubview(image);
    auto first = guideLabel({0, image->frame().maxY() + 5, a, 20});
    view->addSubview(first);
    if (info.firstShowTime != 0 && info.scanNum > 4) {
        auto date = base::Date::make(static_cast<double>(info.firstShowTime) / 1000.0);
        first->setAttributedText(sentence("在%@,Ta第一次亮相。", DateQVAdd::stringWithFormat(*date, "yyyy年MM月dd日"),
                                          kGuideText, 12, kGuideBlue, 18));
        auto audience = guideLabel({0, first->frame().maxY() + 5, a, 20});
        audience->setAttributedText(
            sentence("共有%@人次看过直播。", std::to_string(info.scanNum), kGuideText, 12, kGuideBlue, 18));
        view->addSubview(audience);
        view->setFrame({0, 0, a, audience->frame().maxY()});
    } else {
        first->setText("Ta还没有在岚屿正式开播,让我们拭目以待。");
        view->setFrame({0, 0, a, first->frame().maxY()});
    }
    return view;
}

std::shared_ptr<ui::View> QVFGPromptContainerView::getContainerViewByThird(const QVFGPromptInfo&, gfx::Size size,
                                                                         std::function<void()> block,
                                                                         const std::string& url) {
    const double a = size.width;
    const double b = size.height;
    auto view = ui::View::create({0, 0, a, 0});
    const double side = 0.6 * b;
    const double avatarSide = side * 0.6875;
    auto avatar = QVWebImageView::create({(a - avatarSide) / 2, (side - avatarSide) / 2, avatarSide, avatarSide});
    avatar->setContentMode(ui::ContentMode::ScaleAspectFit);
    avatar->setClipsToBounds(true);
    avatar->setCornerRadius(avatarSide / 2);
    if (!url.empty()) avatar->setImageWithURL(url);
    view->addSubview(avatar);
    auto frame = guideImage("fgpromt03", side, side, a);
    view->addSubview(frame);
    auto label = guideLabel({0, frame->frame().maxY() + 5, a, 15});
    label->setText("我的动态墙需要你的一份力量");
    view->addSubview(label);
    auto button = ui::Button::create(ui::ButtonType::Custom, {35, label->frame().maxY() + 10, a - 70, 35});
    button->setBackgroundImage(ImageQVAdd::imageWithColor(kGuideBlue));
    button->setTitle("我要签到");
    button->setTitleColor(gfx::Color::whiteColor());
    button->titleLabel()->setFont(typeset::Font::systemFont(15));
    button->setCornerRadius(4);
    button->setClipsToBounds(true);
    button->addHandler(ui::ControlEvent::TouchUpInside, [block](ui::Control&) {
        if (block) block();
    });
    view->addSubview(button);
    view->setFrame({0, 0, a, button->frame().maxY()});
    return view;
}

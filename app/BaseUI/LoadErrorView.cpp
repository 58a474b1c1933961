#include "app/BaseUI/LoadErrorView.h"

#include <fmt/format.h>

#include "app/BaseUI/LoadErrorViewProtocol.h"
#include "app/QVCore/AppConfig.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/ToolsHelper.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextView.h"

namespace {

constexpr double kLoadErrorHintHeight = 40;
constexpr double kLoadErrorCodeHeight = 40;
constexpr double kLoadErrorButtonWidth = 160;
constexpr double kLoadErrorButtonHeight = 40;

gfx::Color loadErrorBlue() { return QVColorFromRGB(11, 171, 209); }

}  // namespace

std::shared_ptr<LoadErrorView> LoadErrorView::create(const gfx::Rect& frame) {
    auto view = std::make_shared<LoadErrorView>(frame);
    view->buildSubviews();
    return view;
}

LoadErrorView::LoadErrorView(const gfx::Rect& frame) : ui::View(frame) {}

std::string LoadErrorView::hintText(const std::string& groupNumber) {
    return "您可以尝试刷新或者检查网络连接情况\n如仍然无法解决，可以加入客户群：" + groupNumber + " 询问";
}

void LoadErrorView::buildSubviews() {
    const double screenWidth = ui::Screen::main().bounds().width();
    setBackgroundColor(ColorQVAdd::colorWithHexString("f1f1f1").value_or(gfx::Color::whiteColor()));

    auto image = ImageResource::imageForKey("erro_background_image");
    errorImageView_ = ui::ImageView::create(image);
    errorImageView_->setContentMode(ui::ContentMode::Center);
    errorImageView_->setFrame({0, 0, screenWidth, image ? image->size().height : 0});
    addSubview(errorImageView_);

    errorLabel_ = ui::Label::create({0, 0, screenWidth, ToolsHelper::calculateSingleLineHeight(16)});
    errorLabel_->setText("网络连接失败");
    errorLabel_->setFont(typeset::Font::systemFont(18));
    errorLabel_->setTextAlignment(ui::TextAlignment::Center);
    errorLabel_->setTextColor(QVColorFromRGB(65, 65, 65));
    errorLabel_->setBackgroundColor(gfx::Color::clearColor());
    addSubview(errorLabel_);

    errorCodeLabel_ = ui::Label::create({0, 0, screenWidth, 0});
    errorCodeLabel_->setFont(typeset::Font::systemFont(12));
    errorCodeLabel_->setTextAlignment(ui::TextAlignment::Center);
    errorCodeLabel_->setTextColor(QVColorFromRGB(130, 130, 130));
    errorCodeLabel_->setBackgroundColor(gfx::Color::clearColor());
    addSubview(errorCodeLabel_);

    errorMessageLabel_ = ui::TextView::create({0, 0, screenWidth, kLoadErrorHintHeight});
    errorMessageLabel_->setFont(typeset::Font::systemFont(12));
    errorMessageLabel_->setTextAlignment(ui::TextAlignment::Center);
    errorMessageLabel_->setTextColor(QVColorFromRGB(130, 130, 130));
    errorMessageLabel_->setBackgroundColor(gfx::Color::clearColor());
    errorMessageLabel_->setEditable(false);
    errorMessageLabel_->setScrollEnabled(false);
    errorMessageLabel_->setScrollsToTop(false);
    errorMessageLabel_->setDataDetectorTypes(ui::DataDetectorType::PhoneNumber);
    errorMessageLabel_->setTintColor(QVColorFromRGB(11, 171, 218));
    errorMessageLabel_->setText(hintText(AppConfig::customerServiceGroupNumber()));
    addSubview(errorMessageLabel_);

    reloadButton_ = ui::Button::create(ui::ButtonType::Custom,
                                       {(screenWidth - kLoadErrorButtonWidth) / 2, 0, kLoadErrorButtonWidth,
                                        kLoadErrorButtonHeight});
    reloadButton_->setBackgroundColor(gfx::Color::clearColor());
    reloadButton_->setCornerRadius(3);
    reloadButton_->setBorderWidth(1);
    reloadButton_->setBorderColor(loadErrorBlue());
    reloadButton_->setClipsToBounds(true);
    reloadButton_->setTitle("刷新一下");
    reloadButton_->titleLabel()->setFont(typeset::Font::systemFont(14));
    reloadButton_->setTitleColor(loadErrorBlue());
    reloadButton_->setTitleColor(gfx::Color::whiteColor(), ui::ControlState::Highlighted);
    reloadButton_->setBackgroundImage(ImageQVAdd::imageWithColor(gfx::Color::clearColor()));
    reloadButton_->setBackgroundImage(ImageQVAdd::imageWithColor(loadErrorBlue()), ui::ControlState::Highlighted);
    std::weak_ptr<LoadErrorView> weakSelf = std::static_pointer_cast<LoadErrorView>(sharedView());
    reloadButton_->addHandler(ui::ControlEvent::TouchUpInside, [weakSelf](ui::Control&) {
        if (auto self = weakSelf.lock()) self->reloadButtonClick();
    });
    addSubview(reloadButton_);
}

void LoadErrorView::setErrorCode(std::int64_t code) {
    code_ = code;
    errorCodeLabel_->setText(code > 0 ? fmt::format("错误{}", code) : std::string());
    setNeedsLayout();
}

void LoadErrorView::reloadButtonClick() {
    if (auto delegate = delegate_.lock()) delegate->requestToReLoadData();
}

void LoadErrorView::layoutSubviews() {
    const double lineHeight = ToolsHelper::calculateSingleLineHeight(16);
    const double imageHeight = errorImageView_->frame().height();
    const double codeHeight = code_ > 0 ? kLoadErrorCodeHeight : 0;
    const double stackHeight =
        imageHeight + 20 + lineHeight + codeHeight + 10 + kLoadErrorHintHeight + 20 + kLoadErrorButtonHeight;

    gfx::Rect image = errorImageView_->frame();
    image.origin.y = (bounds().height() - stackHeight) / 2;
    errorImageView_->setFrame(image);

    gfx::Rect title = errorLabel_->frame();
    title.origin.y = image.maxY() + 20;
    title.size.height = lineHeight;
    errorLabel_->setFrame(title);

    gfx::Rect codeFrame = errorCodeLabel_->frame();
    codeFrame.origin.y = title.maxY();
    codeFrame.size.height = codeHeight;
    errorCodeLabel_->setFrame(codeFrame);

    gfx::Rect hint = errorMessageLabel_->frame();
    hint.origin.y = code_ > 0 ? codeFrame.maxY() : title.maxY() + 10;
    errorMessageLabel_->setFrame(hint);

    gfx::Rect button = reloadButton_->frame();
    button.origin.y = hint.maxY() + 20;
    reloadButton_->setFrame(button);
}

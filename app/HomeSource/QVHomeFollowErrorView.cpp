#include "app/HomeSource/QVHomeFollowErrorView.h"

#include <map>

#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

struct ErrorViewKindTexts {
    const char* imageKey;
    const char* h1;
    const char* h2;
    const char* buttonTitle;
};

const std::map<std::int64_t, ErrorViewKindTexts>& errorViewKinds() {
    static const std::map<std::int64_t, ErrorViewKindTexts> kinds{
        {1, {"peopleNull", "你还没有关注任何人哦", "快去关注你喜欢的人吧", "去看看直播吧"}},
        {2, {"msgNull", "你关注的人都很懒", "没有任何内容哦", "去看看直播吧"}},
        {3, {"netFail", "网络出现异常", "请稍后再试或点击重新加载", "重新加载"}},
        {4, {"msgNull", "您还没有收到任何消息通知哦", "", "去看看直播吧"}},
    };
    return kinds;
}

const ErrorViewKindTexts* errorViewKind(std::int64_t type) {
    auto it = errorViewKinds().find(type);
    return it == errorViewKinds().end() ? nullptr : &it->second;
}

gfx::Color errorViewHex(std::string_view hex) {
    return ColorQVAdd::colorWithHexString(hex).value_or(gfx::Color::clearColor());
}

} // namespace

QVHomeFollowErrorProtocol::~QVHomeFollowErrorProtocol() = default;

std::string QVHomeFollowErrorView::imageKeyForType(std::int64_t type) {
    auto kind = errorViewKind(type);
    return kind ? kind->imageKey : "";
}
std::string QVHomeFollowErrorView::h1ForType(std::int64_t type) {
    auto kind = errorViewKind(type);
    return kind ? kind->h1 : "";
}
std::string QVHomeFollowErrorView::h2ForType(std::int64_t type) {
    auto kind = errorViewKind(type);
    return kind ? kind->h2 : "";
}
std::string QVHomeFollowErrorView::buttonTitleForType(std::int64_t type) {
    auto kind = errorViewKind(type);
    return kind ? kind->buttonTitle : "";
}

std::shared_ptr<QVHomeFollowErrorView> QVHomeFollowErrorView::create(const gfx::Rect& frame) {
    auto view = std::make_shared<QVHomeFollowErrorView>(frame);
    view->loadElements();
    return view;
}

QVHomeFollowErrorView::QVHomeFollowErrorView(const gfx::Rect& frame) : ui::View(frame) {}

void QVHomeFollowErrorView::loadElements() {
    setBackgroundColor(errorViewHex("f1f1f1"));
    picImageView_ = ui::ImageView::create();
    h1Label_ = ui::Label::create();
    h1Label_->setBackgroundColor(gfx::Color::clearColor());
    h1Label_->setTextAlignment(ui::TextAlignment::Center);
    h1Label_->setFont(typeset::Font::systemFont(20));
    h1Label_->setTextColor(errorViewHex("9d9e9f"));
    h2Label_ = ui::Label::create();
    h2Label_->setBackgroundColor(gfx::Color::clearColor());
    h2Label_->setTextAlignment(ui::TextAlignment::Center);
    h2Label_->setFont(typeset::Font::systemFont(12));
    h2Label_->setTextColor(errorViewHex("9d9e9f"));
    retBtn_ = ui::Button::create(ui::ButtonType::Custom);
    retBtn_->setBackgroundColor(errorViewHex("ffd855"));
    retBtn_->setClipsToBounds(true);
    retBtn_->titleLabel()->setFont(typeset::Font::systemFont(16));
    retBtn_->setTitleColor(errorViewHex("000000"));
    std::weak_ptr<QVHomeFollowErrorView> weakSelf = std::static_pointer_cast<QVHomeFollowErrorView>(self());
    retBtn_->addHandler(ui::ControlEvent::TouchUpInside, [weakSelf](ui::Control&) {
        if (auto strong = weakSelf.lock()) strong->didClickRetBtn();
    });
    containerView_ = ui::View::create();
    containerView_->addSubview(picImageView_);
    containerView_->addSubview(h1Label_);
    containerView_->addSubview(h2Label_);
    containerView_->addSubview(retBtn_);
    addSubview(containerView_);
}

void QVHomeFollowErrorView::setErrorType(std::int64_t type) {
    errorType_ = type;
    goLayout();
}

void QVHomeFollowErrorView::goLayout() {
    const std::int64_t k = errorType_;
    picImageView_->setImage(ImageResource::imageForKey(imageKeyForType(k)));
    picImageView_->sizeToFit();
    h1Label_->setText(h1ForType(k));
    h1Label_->sizeToFit();
    h2Label_->setText(h2ForType(k));
    h2Label_->sizeToFit();
    if (h2Label_->text().empty()) h2Label_->setFrame({h2Label_->frame().origin, {0, 0}});
    retBtn_->setFrame({0, 0, kButtonWidth, kButtonHeight});
    retBtn_->setCornerRadius(20);
    retBtn_->setTitle(buttonTitleForType(k));

    gfx::Size picture = picImageView_->frame().size;
    gfx::Size h1 = h1Label_->frame().size;
    gfx::Size h2 = h2Label_->frame().size;
    double height = picture.height + kPictureGap + h1.height + kHeadlineGap + h2.height + kPictureGap + kButtonHeight;
    containerView_->setFrame({0, 0, kButtonWidth, height});

    const double mid = kButtonWidth / 2;
    picImageView_->setFrame({(kButtonWidth - picture.width) / 2, 0, picture.width, picture.height});
    double y = picture.height + kPictureGap;
    h1Label_->setFrame({mid - h1.width / 2, y, h1.width, h1.height});
    y += h1.height + kHeadlineGap;
    h2Label_->setFrame({mid - h2.width / 2, y, h2.width, h2.height});
    y += h2.height + kPictureGap;
    retBtn_->setFrame({mid - kButtonWidth / 2, y, kButtonWidth, kButtonHeight});
    containerView_->setCenter({bounds().size.width / 2, bounds().size.height / 2});
}

void QVHomeFollowErrorView::setHidden(bool hidden) {
    std::lock_guard<std::mutex> lock(hiddenLock_);
    ui::View::setHidden(hidden);
}

void QVHomeFollowErrorView::didClickRetBtn() {
    auto delegate = retDelegate_.lock();
    if (!delegate) return;
    switch (errorType_) {
        case 3: delegate->refreshPage(); break;
        case 1:
        case 2:
        case 4: delegate->goLookLive(); break;
        default: break;
    }
}

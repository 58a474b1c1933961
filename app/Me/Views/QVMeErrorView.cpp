#include "app/Me/Views/QVMeErrorView.h"

#include "app/Me/Views/MeLook.h"
#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {


enum class Place { List, Earnings, Page };

struct Kind {
    Place place;
    const char* image;
    const char* title;
    const char* subTitle;  // null: hidden
    const char* button;    // null: hidden
    bool scrolls;
};

const Kind* kindOf(std::int64_t type) {
    static const Kind kinds[] = {
        {Place::List, "msgNull", "你还没有关注任何人", nullptr, "去看看直播吧", true},
        {Place::List, "msgNull", "Ta还没有关注任何人", nullptr, "去看看直播吧", true},
        {Place::List, "msgNull", "还没有人关注你哦", nullptr, "去直播吧", true},
        {Place::List, "msgNull", "还没有人关注Ta哦", nullptr, "去看看直播吧", true},
        {Place::List, "msgNull", "你还没有看过任何直播", nullptr, "去看看直播吧", true},
        {Place::Earnings, "msgNull", "昨日没有人为你送礼物哦~", nullptr, nullptr, false},
        {Place::Earnings, "msgNull", "至今还未收到礼物哦,加油吧~", nullptr, nullptr, false},
        {Place::List, "netFail", "网络出现异常", "请稍后再试或点击重新加载", "重新加载", true},
        {Place::Page, "msgNull", "去看看其他页面吧", "这个页面暂时没有内容哦", nullptr, true},
        {Place::Earnings, "netFail", "网络出现异常", "请稍后再试或点击重新加载", "重新加载", false},
        {Place::List, "attention_privacy", "Ta设置了关注隐私权限", "看不到任何内容哦", nullptr, true},
        {Place::List, "msgNull", "空空如也", "这个页面暂时没有内容哦", nullptr, true},
    };
    if (type < 0 || type >= static_cast<std::int64_t>(std::size(kinds))) return nullptr;
    return &kinds[type];
}

} // namespace

QVMeErrowViewTypeProtocol::~QVMeErrowViewTypeProtocol() = default;

std::shared_ptr<QVMeErrorView> QVMeErrorView::initWithType(std::int64_t type) {
    auto view = std::make_shared<QVMeErrorView>(type);
    view->setUpViews();
    return view;
}

QVMeErrorView::QVMeErrorView(std::int64_t type) : errorType_(type) {
    setBackgroundColor(meColor("f1f1f1"));
    setAlwaysBounceVertical(true);
    setShowsVerticalScrollIndicator(false);
    setShowsHorizontalScrollIndicator(false);
}

void QVMeErrorView::setUpViews() {
    logo_ = ui::ImageView::create();
    title_ = ui::Label::create();
    title_->setTextAlignment(ui::TextAlignment::Center);
    title_->setFont(typeset::Font::systemFont(20));
    title_->setTextColor(meColor("9d9e9f"));
    subTitle_ = ui::Label::create();
    subTitle_->setTextAlignment(ui::TextAlignment::Center);
    subTitle_->setFont(typeset::Font::systemFont(12));
    subTitle_->setTextColor(meColor("9d9e9f"));
    btn_ = ui::Button::create(ui::ButtonType::Custom);
    btn_->titleLabel()->setFont(typeset::Font::systemFont(16));
    btn_->setTitleColor(meColor("000000"));
    btn_->setBackgroundImage(ImageQVAdd::imageWithColor(meColor("ffd855")), ui::ControlState::Normal);
    btn_->setBackgroundImage(ImageQVAdd::imageWithColor(meColor("e8e8e8")), ui::ControlState::Highlighted);
    std::weak_ptr<QVMeErrorView> weakSelf = std::static_pointer_cast<QVMeErrorView>(self());
    btn_->addHandler(ui::ControlEvent::TouchUpInside, [weakSelf](ui::Control&) {
        if (auto strong = weakSelf.lock()) strong->btnAction();
    });
    addSubview(logo_);
    addSubview(title_);
    addSubview(subTitle_);
    addSubview(btn_);

    const Kind* kind = kindOf(errorType_);
    if (!kind) return;
    const gfx::Size screen = DeviceQVAdd::screenSize();
    switch (kind->place) {
        case Place::List: setFrame({0, 64, screen.width, screen.height - 64}); break;
        case Place::Earnings: setFrame({0, 164, screen.width, screen.height - 220}); break;
        case Place::Page: setFrame({0, 0, screen.width, screen.height - 64}); break;
    }
    subTitle_->setHidden(!kind->subTitle);
    btn_->setHidden(!kind->button);
    setScrollEnabled(kind->scrolls);
    logo_->setImage(ImageResource::imageForKey(kind->image));
    title_->setText(kind->title);
    subTitle_->setText(kind->subTitle ? kind->subTitle : "");
    btn_->setTitle(kind->button ? std::string(kind->button) : std::string());
}

void QVMeErrorView::layoutSubviews() {
    ui::ScrollView::layoutSubviews();
    const double gap = errorType_ == 9 ? 15 : 25;
    const gfx::Size size = bounds().size;
    logo_->sizeToFit();
    const gfx::Size logo = logo_->frame().size;
    const bool earnings = errorType_ == 5 || errorType_ == 6 || errorType_ == 9;
    const double logoCenterY = size.height / (earnings ? 3.5 : 3.0);
    logo_->setFrame({(size.width - logo.width) / 2, logoCenterY - logo.height / 2, logo.width, logo.height});
    meFit(*title_);
    const gfx::Size title = title_->frame().size;
    title_->setFrame({(size.width - title.width) / 2, logo_->frame().maxY() + gap, title.width, title.height});
    meFit(*subTitle_);
    const gfx::Size sub = subTitle_->frame().size;
    subTitle_->setFrame({(size.width - sub.width) / 2, title_->frame().maxY() + 5, sub.width, sub.height});
    const double above = subTitle_->hidden() ? title_->frame().maxY() : subTitle_->frame().maxY();
    btn_->setFrame({(size.width - 300) / 2, above + gap, 300, 44});
    btn_->setCornerRadius(22);
    btn_->setClipsToBounds(true);
}

void QVMeErrorView::showErrorViewIn(const std::shared_ptr<ui::View>& view,
                                    std::weak_ptr<QVMeErrowViewTypeProtocol> delegate) {
    if (!view) return;
    view->addSubview(sharedView());
    myDelegate_ = std::move(delegate);
}

void QVMeErrorView::hideErrorView() {
    removeFromSuperview();
}

void QVMeErrorView::btnAction() {
    auto delegate = myDelegate_.lock();
    if (!delegate) return;
    if (errorType_ == 7 || errorType_ == 9) {
        delegate->refreshCurrntPage();
    } else if (errorType_ == 2) {
        delegate->gotoBroadcastPage();
    } else {
        delegate->gotoDiscoverPage();
    }
}

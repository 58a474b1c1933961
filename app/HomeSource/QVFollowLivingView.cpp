#include "app/HomeSource/QVFollowLivingView.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

#include "app/HomeSource/Feed/QVHomeFollowView.h"
#include "app/HomeSource/QVFollowLivingUser.h"
#include "app/LiveHouse/QVRoomViewController.h"
#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/HomeRequestManager.h"
#include "app/NetWork/MQTT/QVMQTTEventItems.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/QVCore/QVRouter.h"
#include "app/BaseUI/BaseViewController.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "app/Tools/QVWebImageView.h"
#include "app/Tools/Views/QVPopoverView.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/MutableArray.h"
#include "platform/base/Notification.h"
#include "platform/base/RunLoop.h"
#include "platform/base/String.h"
#include "platform/typeset/Font.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

namespace {

gfx::Color livingHex(std::string_view text) { return ColorQVAdd::colorWithHexString(text).value_or(gfx::Color()); }

std::string livingText(const std::shared_ptr<base::String>& text) { return text ? text->utf8() : std::string(); }

std::shared_ptr<ui::Label> livingLabel(double size, const gfx::Color& color) {
    auto label = ui::Label::create();
    label->setFont(typeset::Font::systemFont(size));
    label->setTextColor(color);
    label->setTextAlignment(ui::TextAlignment::Left);
    label->setBackgroundColor(gfx::Color::clearColor());
    label->setUserInteractionEnabled(false);
    return label;
}

double screenWidth() { return DeviceQVAdd::screenSize().width; }

} // namespace

// ---- A card

std::shared_ptr<QVFollowLivingViewCell> QVFollowLivingViewCell::create(const std::string& reuseIdentifier) {
    auto cell = std::make_shared<QVFollowLivingViewCell>(reuseIdentifier);
    cell->build();
    return cell;
}

QVFollowLivingViewCell::QVFollowLivingViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {}

void QVFollowLivingViewCell::build() {
    setBackgroundColor(gfx::Color::clearColor());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setFrame({0, 0, QVFollowLivingView::kPanelHeight, QVFollowLivingView::kCardSide});
    contentView()->setFrame(bounds());
    container_ = ui::View::create({0, 0, QVFollowLivingView::kPanelHeight, QVFollowLivingView::kCardSide});
    contentView()->addSubview(container_);
    coverButton_ = ui::Button::create(ui::ButtonType::Custom, {(168 - 118) / 2.0, (118 - 88) / 2.0, 118, 88});
    coverButton_->setClipsToBounds(true);
    coverButton_->setExclusiveTouch(true);
    coverImage_ = QVWebImageView::create(coverButton_->bounds());
    coverImage_->setContentMode(ui::ContentMode::ScaleAspectFill);
    coverImage_->setUserInteractionEnabled(false);
    coverButton_->addSubview(coverImage_);
    container_->addSubview(coverButton_);
    const auto c = coverButton_->frame();
    maskView_ = ui::ImageView::create(ImageResource::imageForKey("actor_cover_plane"));
    maskView_->setFrame({c.origin.x, c.maxY() - c.height() * 0.4, c.width(), c.height() * 0.4});
    maskView_->setAlpha(0.6);
    maskView_->setUserInteractionEnabled(false);
    container_->addSubview(maskView_);
    onlineLabel_ = livingLabel(10, gfx::Color::whiteColor());
    onlineLabel_->setFrame({c.origin.x + 6, c.maxY() - 2 - 15, c.width() - 12, 15});
    container_->addSubview(onlineLabel_);
    nameLabel_ = livingLabel(12, livingHex("2d2d2d"));
    nameLabel_->setFrame({c.origin.x + 6, c.maxY(), c.width() - 12, 20});
    container_->addSubview(nameLabel_);
    timeLabel_ = livingLabel(10, livingHex("828282"));
    timeLabel_->setFrame({c.origin.x + 6, nameLabel_->frame().maxY() - 4, c.width() - 12, 20});
    container_->addSubview(timeLabel_);
    std::weak_ptr<QVFollowLivingViewCell> weak = std::static_pointer_cast<QVFollowLivingViewCell>(shared_from_this());
    coverButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        auto cell = weak.lock();
        if (!cell || !cell->user_) return;
        auto user = cell->user_;
        QVFollowLivingView::sharedInstance()->setShowing(false);
        QVFollowLivingView::openLink(*user);
    });
    setScale(1);
}

void QVFollowLivingViewCell::setUser(std::shared_ptr<QVFollowLivingUser> user) {
    user_ = std::move(user);
    if (!user_) return;
    // The button's own views come first among its subviews: the cover is held.
    auto placeholder = ImageResource::imageForKey("image_placeholder");
    coverImage_->setImageWithURL(livingText(user_->coverLink), placeholder, placeholder);
    onlineLabel_->setText(std::to_string(user_->onlineNum) + "人在线");
    nameLabel_->setText(livingText(user_->nickName));
    timeLabel_->setText("开播" + livingText(user_->showTimeDesc));
}

void QVFollowLivingViewCell::setScale(double scale) {
    scale_ = scale;
    container_->setTransform(gfx::AffineTransform::scale(scale, scale).rotatedBy(std::numbers::pi / 2));
    const auto b = contentView()->bounds();
    container_->setCenter({b.width() / 2, b.height() / 2});
}

void QVFollowLivingViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const auto b = contentView()->bounds();
    container_->setCenter({b.width() / 2, b.height() / 2});
}

// ---- The panel

const std::shared_ptr<QVFollowLivingView>& QVFollowLivingView::sharedInstance() {
    static const std::shared_ptr<QVFollowLivingView> panel = [] {
        const auto size = DeviceQVAdd::screenSize();
        auto made = std::make_shared<QVFollowLivingView>(gfx::Rect{0, 0, size.width, size.height});
        made->build();
        return made;
    }();
    return panel;
}

QVFollowLivingView::QVFollowLivingView(const gfx::Rect& frame) : ui::View(frame) {}

void QVFollowLivingView::build() {
    const double W = screenWidth();
    std::weak_ptr<QVFollowLivingView> weak = std::static_pointer_cast<QVFollowLivingView>(shared_from_this());
    backgroundView_ = ui::View::create(bounds());
    backgroundView_->setBackgroundColor(gfx::Color::fromWhite(0, 0.6));
    addSubview(backgroundView_);
    gestureView_ = ui::View::create(bounds());
    gestureView_->setBackgroundColor(gfx::Color::clearColor());
    addSubview(gestureView_);
    contentView_ = ui::View::create({0, -kPanelHeight, W, kPanelHeight});
    contentView_->setBackgroundColor(gfx::Color::whiteColor());
    addSubview(contentView_);

    tableView_ = ui::TableView::create({0, 0, kPanelHeight, W}, ui::TableViewStyle::Plain);
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(weak.lock()));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(weak.lock()));
    tableView_->setTableHeaderView(ui::View::create({0, 0, 0, 0}));
    const double inset = (W - kCardSide) / 2;
    tableView_->setContentInset({inset, 0, inset, 0});
    tableView_->setShowsVerticalScrollIndicator(false);
    tableView_->setShowsHorizontalScrollIndicator(false);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setBackgroundColor(gfx::Color::clearColor());
    tableView_->setTransform(gfx::AffineTransform::rotation(-std::numbers::pi / 2));
    tableView_->setCenter({W / 2, kPanelHeight / 2});
    contentView_->addSubview(tableView_);

    titleLabel_ = ui::Label::create({0, 13, W, 20});
    titleLabel_->setFont(typeset::Font::systemFont(14));
    titleLabel_->setTextColor(livingHex("2d2d2d"));
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setUserInteractionEnabled(false);
    titleLabel_->setText("我关注的TA在直播：0");
    contentView_->addSubview(titleLabel_);

    emptyView_ = ui::View::create(contentView_->bounds());
    auto emptyLine = ui::View::create({15, 40, W - 30, 1 / std::max(1.0, ui::Screen::main().scale())});
    emptyLine->setBackgroundColor(gfx::Color::fromWhite(0.886));
    emptyView_->addSubview(emptyLine);
    auto noConcern = ui::ImageView::create(ImageResource::imageForKey("no_concern"));
    noConcern->sizeToFit();
    noConcern->setCenter({W / 2 - 86, kPanelHeight / 2 + 20});
    emptyView_->addSubview(noConcern);
    auto emptyText = ui::Label::create({noConcern->frame().maxX() + 10, noConcern->center().y - 25, 195, 50});
    emptyText->setNumberOfLines(0);
    emptyText->setFont(typeset::Font::systemFont(13));
    emptyText->setTextColor(livingHex("2d2d2d"));
    emptyText->setText("点击频道右上角关注主播\n每次开播Ta会通知你哦");
    emptyView_->addSubview(emptyText);
    emptyView_->setHidden(true);
    contentView_->addSubview(emptyView_);

    indicator_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorStyle::Gray);
    indicator_->setCenter({W / 2, kPanelHeight / 2});
    indicator_->setHidden(true);
    contentView_->addSubview(indicator_);

    reloadView_ = ui::View::create(contentView_->bounds());
    auto reloadLine = ui::View::create({15, 40, W - 30, 1 / std::max(1.0, ui::Screen::main().scale())});
    reloadLine->setBackgroundColor(gfx::Color::fromWhite(0.886));
    reloadView_->addSubview(reloadLine);
    auto noNet = ui::ImageView::create(ImageResource::imageForKey("noNet_vertical"));
    noNet->setFrame({0, 0, 85, 85});
    noNet->setCenter({W / 2 - 92, kPanelHeight / 2 + 18});
    reloadView_->addSubview(noNet);
    auto reloadText = ui::Label::create({0, 0, 200, 15});
    reloadText->setFont(typeset::Font::systemFont(12));
    reloadText->setTextColor(gfx::Color(0.694, 0.702, 0.706, 1));
    reloadText->setText("当前网络状况不太给力，请稍后重试");
    reloadText->setCenter({W / 2 + 60, 83});
    reloadView_->addSubview(reloadText);
    reloadButton_ = ui::Button::create(ui::ButtonType::Custom, {0, 0, 150, 35});
    reloadButton_->setCenter({W / 2 + 40, 120});
    reloadButton_->setTitle(std::string("刷新一下"));
    reloadButton_->titleLabel()->setFont(typeset::Font::systemFont(15));
    reloadButton_->setTitleColor(gfx::Color(0.471, 0.475, 0.478, 1));
    reloadButton_->setCornerRadius(5);
    reloadButton_->setClipsToBounds(true);
    reloadButton_->setBorderWidth(1);
    reloadButton_->setBorderColor(gfx::Color(0.663, 0.671, 0.675, 1));
    reloadButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto panel = weak.lock()) panel->startLoading();
    });
    reloadView_->addSubview(reloadButton_);
    reloadView_->setHidden(true);
    contentView_->addSubview(reloadView_);

    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addHandler([weak](ui::GestureRecognizer& r) {
        if (r.state() != ui::kGestureRecognized) return;
        if (auto panel = weak.lock()) panel->setShowing(false);
    });
    gestureView_->addGestureRecognizer(tap);
    auto swipe = std::make_shared<ui::SwipeGestureRecognizer>();
    swipe->setDirection(ui::SwipeDirection::Up);
    swipe->addHandler([weak](ui::GestureRecognizer& r) {
        if (r.state() != ui::kGestureRecognized) return;
        if (auto panel = weak.lock()) panel->setShowing(false);
    });
    addGestureRecognizer(swipe);
}

void QVFollowLivingView::rescale() {
    const double h = tableView_->bounds().height();
    const double y0 = tableView_->contentOffset().y;
    for (const auto& cell : tableView_->visibleCells()) {
        auto card = std::dynamic_pointer_cast<QVFollowLivingViewCell>(cell);
        if (!card) continue;
        const double d = (card->frame().midY() - y0 - h / 2) / 120;
        const double g = std::exp(-d * d);
        card->setScale(0.7 + 0.3 * g);
        card->container()->setAlpha(0.3 + 0.7 * g);
    }
}

void QVFollowLivingView::startLoading() {
    tableView_->setHidden(true);
    emptyView_->setHidden(true);
    titleLabel_->setText("我关注的TA在直播：0");
    reloadView_->setHidden(true);
    indicator_->setHidden(false);
    indicator_->startAnimating();
    users_.clear();
    tableView_->reloadData();
    stopLoading();
    auto user = QVApp::sharedApp().currentUser();
    if (!user || !user->isLogined()) {
        indicator_->stopAnimating();
        indicator_->setHidden(true);
        emptyView_->setHidden(false);
        return;
    }
    std::weak_ptr<QVFollowLivingView> weak = std::static_pointer_cast<QVFollowLivingView>(shared_from_this());
    request_ = HomeRequestManager::getFollowLivingUsers(
        [weak](const std::shared_ptr<base::MutableArray>& items) {
            auto panel = weak.lock();
            if (!panel) return;
            std::vector<std::shared_ptr<QVFollowLivingUser>> users;
            for (std::size_t i = 0; items && i < items->count(); ++i)
                if (auto user = base::as<QVFollowLivingUser>(items->objectAtIndex(i))) users.push_back(user);
            panel->loaded(std::move(users));
        },
        [weak](const base::Error&) {
            if (auto panel = weak.lock()) panel->failed();
        });
}

void QVFollowLivingView::stopLoading() {
    if (request_) request_->cancel();
    request_.reset();
}

void QVFollowLivingView::loaded(std::vector<std::shared_ptr<QVFollowLivingUser>> users) {
    request_.reset();
    indicator_->stopAnimating();
    indicator_->setHidden(true);
    reloadView_->setHidden(true);
    // The older room on top does not offer its own room.
    auto navigator = QVApp::sharedApp().navigator();
    auto nav = navigator ? navigator->currentContentNav() : nullptr;
    if (nav && !nav->viewControllers().empty()) {
        if (auto room = std::dynamic_pointer_cast<QVRoomViewController>(nav->viewControllers().back())) {
            const std::string own = room->roomID();
            std::erase_if(users, [&own](const auto& user) { return livingText(user->rid) == own; });
        }
    }
    std::stable_sort(users.begin(), users.end(), [](const auto& a, const auto& b) { return a->showTime < b->showTime; });
    users_ = std::move(users);
    if (users_.empty()) {
        emptyView_->setHidden(false);
        tableView_->setHidden(true);
        return;
    }
    emptyView_->setHidden(true);
    tableView_->setHidden(false);
    tableView_->setContentOffset({0, -tableView_->contentInset().top});
    tableView_->reloadData();
    tableView_->layoutIfNeeded();
    rescale();
    titleLabel_->setText("我关注的TA在直播：" + std::to_string(users_.size()));
}

void QVFollowLivingView::failed() {
    request_.reset();
    indicator_->stopAnimating();
    indicator_->setHidden(true);
    reloadView_->setHidden(false);
    tableView_->setHidden(true);
    emptyView_->setHidden(true);
}

void QVFollowLivingView::openLink(const QVFollowLivingUser& user) {
    const std::string link = livingText(user.link);
    if (!QVHomeFollowView::roomIdOfLink(link)) return;
    QVRouter::openURL(link, livingText(user.faceUrl));
}

void QVFollowLivingView::setShowing(bool showing) {
    if (showing != showing_) {
        if (auto owner = std::dynamic_pointer_cast<BaseViewController>(viewController(*this))) {
            if (showing) {
                beforeStatusVisible_ = !owner->statusBarHidden();
                owner->setStatusBarHidden(true);
            } else {
                owner->setStatusBarHidden(!beforeStatusVisible_);
            }
        }
    }
    auto window = QVApp::sharedApp().appWindow();
    if (!window) return;
    auto self = std::static_pointer_cast<QVFollowLivingView>(shared_from_this());
    if (superview() == window) window->bringSubviewToFront(self);
    else window->addSubview(self);
    const auto screen = DeviceQVAdd::screenSize();
    setFrame({0, 0, screen.width, screen.height});
    tableView_->setCenter({contentView_->bounds().width() / 2, contentView_->bounds().height() / 2});
    rescale();
    const bool opening = !showing_ && showing;
    showing_ = showing;
    if (opening) startLoading();
    std::weak_ptr<QVFollowLivingView> weak = self;
    ui::View::animate(
        0.2, 0, ui::AnimationOptions::BeginFromCurrentState,
        [weak, showing] {
            auto panel = weak.lock();
            if (!panel) return;
            panel->setAlpha(showing ? 1 : 0);
            auto frame = panel->contentView_->frame();
            frame.origin.y = showing ? 0 : -frame.height();
            panel->contentView_->setFrame(frame);
            panel->rescale();
        },
        [weak, showing](bool finished) {
            auto panel = weak.lock();
            if (!panel) return;
            if (finished && !showing && !panel->showing_) {
                panel->removeFromSuperview();
                panel->stopLoading();
            }
            QVFollowLivingPopTip::sharedInstance().setShowing(false);
            panel->rescale();
        });
    base::DispatchQueue::main().after(std::chrono::seconds(1), [weak] {
        if (auto panel = weak.lock()) panel->rescale();
    });
}

int QVFollowLivingView::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(users_.size()); }

std::shared_ptr<ui::TableViewCell> QVFollowLivingView::cellForRowAtIndexPath(ui::TableView& table,
                                                                            const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<QVFollowLivingViewCell>(table.dequeueReusableCell("cell"));
    if (!cell) cell = QVFollowLivingViewCell::create("cell");
    const auto index = static_cast<std::size_t>(path.row);
    if (index < users_.size()) cell->setUser(users_[index]);
    return cell;
}

// ---- The tip

QVFollowLivingPopTip& QVFollowLivingPopTip::sharedInstance() {
    static QVFollowLivingPopTip tip;
    return tip;
}

void QVFollowLivingPopTip::newLivingItem(const base::Notification& notification) {
    auto item = std::dynamic_pointer_cast<QVMQTTEventLivingBeginItem>(notification.object);
    if (!item) return;
    item_ = item;
    setName(item->anchorName ? item->anchorName->utf8() : std::string());
    setShowing(true);
    base::RunLoop::main().performAfter(this, kAutoHide, [] { sharedInstance().autoHide(); });
}

void QVFollowLivingPopTip::setName(const std::string& name) {
    if (name == name_) return;
    name_ = name;
    setShowing(false);
    setShowing(true);
}

// As wide as the wider of its two lines + 20, so a long name is not cut.
std::shared_ptr<ui::View> QVFollowLivingPopTip::contentForName(const std::string& name) {
    auto nameLabel = livingLabel(12, livingHex("2d2d2d"));
    nameLabel->setText(name);
    nameLabel->setFrame({0, 0, widthForFont(name, nameLabel->font()) + 2, 16});
    auto live = livingLabel(10, livingHex("828282"));
    live->setText("开播啦");
    live->setFrame({0, 0, widthForFont(live->text(), live->font()) + 2, 15});
    const double width = std::max(nameLabel->frame().width(), live->frame().width()) + 20;
    auto content = ui::View::create({0, 0, width, 46});
    nameLabel->setCenter({width / 2, 16});
    live->setCenter({width - 10 - live->frame().width() / 2, 32});
    content->addSubview(nameLabel);
    content->addSubview(live);
    return content;
}

bool QVFollowLivingPopTip::showing() const { return popover_ && popover_->popoverVisiable(); }

void QVFollowLivingPopTip::setShowing(bool showing) {
    base::RunLoop::main().cancelPerforms(this);
    if (popover_) popover_->dismiss();
    popover_.reset();
    auto navigator = QVApp::sharedApp().navigator();
    auto nav = navigator ? navigator->currentContentNav() : nullptr;
    auto window = QVApp::sharedApp().appWindow();
    if (!showing || name_.empty() || !window || (nav && nav->viewControllers().size() > 1) ||
        QVFollowLivingView::sharedInstance()->showing())
        return;
    auto content = contentForName(name_);
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addHandler([](ui::GestureRecognizer& r) {
        if (r.state() == ui::kGestureRecognized) QVFollowLivingView::sharedInstance()->setShowing(true);
    });
    content->addGestureRecognizer(tap);
    popover_ = QVPopoverView::initWithContentView(content);
    popover_->popFromRect({DeviceQVAdd::screenSize().width - 60, 0, 60, 56}, window, true);
}

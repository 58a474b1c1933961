#include "app/Recharge/QVPurchasesView.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unicode/unum.h>

#include "app/BaseUI/BaseViewController.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Recharge/QVCustomServiceBar.h"
#include "app/Recharge/QVRechargeObject.h"
#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/Category/GestureRecognizerQVAdd.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/LUtility.h"
#include "app/Tools/QVWebImageView.h"
#include "app/Tools/ToolsHelper.h"
#include "platform/base/Locale.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Image.h"
#include "platform/outside/StoreKit.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

namespace {

constexpr gfx::Color kPurchaseDark = gfx::Color::fromRgb(0x2D2D2D);
constexpr gfx::Color kPurchaseGrey = gfx::Color::fromRgb(0x828282);

gfx::Color rgb255(int r, int g, int b) { return gfx::Color(r / 255.0, g / 255.0, b / 255.0); }

std::shared_ptr<ui::Label> purchaseLabel(const gfx::Rect& frame, double size, const gfx::Color& color) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setBackgroundColor(gfx::Color::clearColor());
    label->setFont(typeset::Font::systemFont(size));
    label->setTextColor(color);
    return label;
}

bool isStoreProduct(const base::ObjectPtr& product) { return std::dynamic_pointer_cast<outside::Product>(product) != nullptr; }

double wholePixels(double value, double scale) { return std::ceil(value * scale) / scale; }

// The currency-style text of a price in the current locale.
std::string currencyText(double price) {
    UErrorCode status = U_ZERO_ERROR;
    UNumberFormat* format = unum_open(UNUM_CURRENCY, nullptr, 0, base::currentLocaleIdentifier().c_str(), nullptr, &status);
    if (U_FAILURE(status) || !format) return {};
    std::u16string out(64, u'\0');
    status = U_ZERO_ERROR;
    int32_t length = unum_formatDouble(format, price, reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                                       nullptr, &status);
    unum_close(format);
    if (U_FAILURE(status) || length <= 0) return {};
    out.resize(static_cast<std::size_t>(length));
    return base::String::fromUtf16(out)->utf8();
}

std::size_t firstCharacterBytes(const std::string& text) {
    if (text.empty()) return 0;
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return std::min(n, text.size());
}

} // namespace

// ---- Header

std::shared_ptr<QVPurchasesHeaderView> QVPurchasesHeaderView::create(const gfx::Rect& frame) {
    auto view = std::make_shared<QVPurchasesHeaderView>(frame);
    view->build();
    return view;
}

void QVPurchasesHeaderView::build() {
    setBackgroundColor(gfx::Color::whiteColor());
    webImageView = QVWebImageView::create({15, (bounds().height() - 60) / 2, 60, 60});
    webImageView->setCornerRadius(30);
    webImageView->setClipsToBounds(true);
    addSubview(webImageView);
    auto user = QVApp::sharedApp().currentUser();
    auto head = user ? user->headUrl() : nullptr;
    auto placeholder = ImageResource::imageForKey("avatar_placeholder_gray");
    webImageView->setImage(placeholder);
    if (user && head && !head->utf8().empty()) webImageView->setImageWithURL(head->utf8(), placeholder, placeholder);
    const double left = webImageView->frame().maxX() + 15;
    auto name = user ? user->userName() : nullptr;
    double coinTop = 8;
    if (name && !name->utf8().empty()) {
        auto font = typeset::Font::systemFont(16);
        const auto size = ToolsHelper::calculateSize(name->utf8(), bounds().width() - left - 15, 16);
        nameLabel = purchaseLabel({left, 25, size.width, size.height}, 16, kPurchaseDark);
        nameLabel->setLineBreakMode(typeset::LineBreakMode::TruncateTail);
        nameLabel->setText(name->utf8());
        addSubview(nameLabel);
        coinTop = nameLabel->frame().maxY() + 8;
    }
    coinLabel = purchaseLabel({left, coinTop, bounds().width() - left, 20}, 12, kPurchaseGrey);
    addSubview(coinLabel);
    updateCoins();
}

void QVPurchasesHeaderView::updateCoins() {
    auto user = QVApp::sharedApp().currentUser();
    coinLabel->setText(user ? LUtility::changeNumberFormat(user->coins()) + "星币" : std::string("0星币"));
}

// ---- Top bar

std::shared_ptr<QVPurchasesTopBar> QVPurchasesTopBar::create(const gfx::Rect& frame) {
    auto bar = std::make_shared<QVPurchasesTopBar>(frame);
    bar->build();
    return bar;
}

void QVPurchasesTopBar::build() {
    setBackgroundColor(gfx::Color::clearColor());
    const double h = bounds().height();
    leftLabel = purchaseLabel({15, 0, 50, h}, 12, kPurchaseDark);
    addSubview(leftLabel);
    rightLabel = purchaseLabel({bounds().width() - 15 - 100, 0, 100, h}, 10, kPurchaseGrey);
    rightLabel->setTextAlignment(ui::TextAlignment::Right);
    addSubview(rightLabel);
    airpayIcon = std::make_shared<ui::ImageView>(gfx::Rect{0, rightLabel->frame().midY() - 7.5, 15, 15});
    airpayIcon->setImage(ImageResource::imageForKey("chongzhi_zhifubao_icon"));
    addSubview(airpayIcon);
    wxIcon = std::make_shared<ui::ImageView>(gfx::Rect{0, rightLabel->frame().midY() - 7.5, 15, 15});
    wxIcon->setImage(ImageResource::imageForKey("chognzhi_weixin_icon"));
    addSubview(wxIcon);
}

void QVPurchasesTopBar::layout(bool appStore) {
    leftLabel->setText(appStore ? "请选择充值额度" : "可以使用支付宝或者微信支付");
    rightLabel->setText(appStore ? "1元=700星币" : "1元=1000星币");
    airpayIcon->setHidden(appStore);
    wxIcon->setHidden(appStore);
    gfx::Rect left = leftLabel->frame();
    left.size.width = ToolsHelper::calculateSize(leftLabel->text(), 1000, 12).width;
    leftLabel->setFrame(left);
    gfx::Rect ali = airpayIcon->frame();
    ali.origin.x = left.maxX() + 6;
    airpayIcon->setFrame(ali);
    gfx::Rect wx = wxIcon->frame();
    wx.origin.x = ali.maxX() + 5;
    wxIcon->setFrame(wx);
}

// ---- Product cell

std::shared_ptr<InAlipayPurchasesProductCell> InAlipayPurchasesProductCell::create(const gfx::Rect& frame) {
    auto cell = std::make_shared<InAlipayPurchasesProductCell>(frame);
    cell->build();
    return cell;
}

void InAlipayPurchasesProductCell::build() {
    setBackgroundColor(gfx::Color::whiteColor());
    setClipsToBounds(true);
    setCornerRadius(4);
    setBorderWidth(0.5);
    setBorderColor(gfx::Color::fromRgb(0xE2E2E2));
    const double w = bounds().width();
    const double h = bounds().height();
    // 15 high around the same middle, tall enough that the 18-point figures are not cut.
    priceLabel = purchaseLabel({15, 11, w - 15, 23}, 18, gfx::Color::fromRgb(0xF39700));
    addSubview(priceLabel);
    coinsLabel = purchaseLabel({6, h - 6 - 15, w - 6 - 6, 15}, 12, kPurchaseDark);  // right edge at w - 6
    coinsLabel->setTextAlignment(ui::TextAlignment::Right);
    addSubview(coinsLabel);
    coverButton = ui::Button::create(ui::ButtonType::Custom, bounds());
    coverButton->setExclusiveTouch(true);
    coverButton->setBackgroundImage(ImageQVAdd::imageWithColor(gfx::Color::fromWhite(0, 0.1)),
                                    ui::ControlState::Highlighted);
    addSubview(coverButton);
    std::weak_ptr<InAlipayPurchasesProductCell> weak = std::static_pointer_cast<InAlipayPurchasesProductCell>(sharedView());
    coverButton->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        auto cell = weak.lock();
        if (cell && cell->rechargeBlock) cell->rechargeBlock(*cell);
    });
}

void InAlipayPurchasesProductCell::setRechareObject(base::ObjectPtr product) {
    rechareObject_ = std::move(product);
    doLayout();
}

std::string InAlipayPurchasesProductCell::priceText(const base::ObjectPtr& product) {
    double price = 0;
    if (auto package = std::dynamic_pointer_cast<QVRechargeObject>(product)) {
        price = std::strtod(base::Number::make(package->price)->stringValue().c_str(), nullptr);
    } else if (auto store = std::dynamic_pointer_cast<outside::Product>(product)) {
        price = std::strtod(store->price.c_str(), nullptr);
    } else {
        return {};
    }
    std::string text = currencyText(price);
    return text.substr(0, text.find('.'));
}

void InAlipayPurchasesProductCell::doLayout() {
    if (auto package = std::dynamic_pointer_cast<QVRechargeObject>(rechareObject_)) {
        coinsLabel->setText(ToolsHelper::shortPrice(package->coins) + "星币");
    } else if (auto store = std::dynamic_pointer_cast<outside::Product>(rechareObject_)) {
        coinsLabel->setText(store->localizedTitle);
    }
    const std::string text = priceText(rechareObject_);
    if (text.empty()) return;
    auto attributed = typeset::AttributedString::make(text, typeset::TextAttributes(typeset::Font::systemFont(18), gfx::Color::fromRgb(0xF39700)));
    const std::size_t sign = base::String::make(text.substr(0, firstCharacterBytes(text)))->length();
    attributed->setFont({0, sign}, typeset::Font::systemFont(14));
    priceLabel->setAttributedText(attributed);
}

// ---- Grid

gfx::Size QVPurchasesContentView::cellSize(bool appStore) {
    // Heights from the unrounded widths; then both to whole device pixels.
    static const std::array<gfx::Size, 2> sizes = [] {
        const double w = DeviceQVAdd::screenSize().width;
        const double scale = ui::Screen::main().scale();
        const double packageWidth = (w - 12 - 30) / 3;
        const double storeWidth = (w - 10 - 30) / 2;
        return std::array<gfx::Size, 2>{
            gfx::Size{wholePixels(packageWidth, scale), wholePixels(packageWidth * 15 / 23, scale)},
            gfx::Size{wholePixels(storeWidth, scale), wholePixels(storeWidth * 30 / 67, scale)}};
    }();
    return sizes[appStore ? 1 : 0];
}

std::shared_ptr<QVPurchasesContentView> QVPurchasesContentView::create(const gfx::Rect& frame,
                                                                       const std::vector<base::ObjectPtr>& products,
                                                                       QVPurchaseBlock block) {
    auto grid = std::make_shared<QVPurchasesContentView>(frame);
    grid->setBackgroundColor(gfx::Color::clearColor());
    grid->purchaseAilpayBlock = std::move(block);
    const bool appStore = !products.empty() && isStoreProduct(products.front());
    const gfx::Size size = cellSize(appStore);
    const int c = columns(appStore);
    std::weak_ptr<QVPurchasesContentView> weak = grid;
    for (std::size_t i = 0; i < products.size(); ++i) {
        const double k = static_cast<double>(i % c);
        const double j = static_cast<double>(i / c);
        auto cell = InAlipayPurchasesProductCell::create(
            {(columnGap(appStore) + size.width) * k, (size.height + kRowGap) * j, size.width, size.height});
        cell->setRechareObject(products[i]);
        cell->setExclusiveTouch(true);
        cell->rechargeBlock = [weak](InAlipayPurchasesProductCell& tapped) {
            auto owner = weak.lock();
            if (owner && owner->purchaseAilpayBlock) owner->purchaseAilpayBlock(tapped.rechareObject());
        };
        grid->addSubview(cell);
    }
    return grid;
}

// ---- Recharge view

std::shared_ptr<QVPurchasesView> QVPurchasesView::create(const gfx::Rect& frame) {
    return std::make_shared<QVPurchasesView>(frame);
}

QVPurchasesView::QVPurchasesView(const gfx::Rect& frame) : QVScrollView(frame) {
    setBackgroundColor(rgb255(237, 237, 237));
    setShowsVerticalScrollIndicator(false);
    setShowsHorizontalScrollIndicator(false);
    setAlwaysBounceVertical(true);
}

void QVPurchasesView::reloadProducts(const std::vector<base::ObjectPtr>& products) {
    if (products.empty()) return;
    const bool appStore = isStoreProduct(products.front());
    for (const auto& view : std::vector<std::shared_ptr<ui::View>>(subviews())) view->removeFromSuperview();
    const double w = bounds().width();
    headerView = QVPurchasesHeaderView::create({0, 0, w, 90});
    addSubview(headerView);
    topBar = QVPurchasesTopBar::create({0, headerView->frame().maxY(), w, 40});
    topBar->layout(appStore);
    addSubview(topBar);
    const int c = QVPurchasesContentView::columns(appStore);
    const double rows = std::ceil(static_cast<double>(products.size()) / c);
    const double height = (rows - 1) * QVPurchasesContentView::kRowGap + rows * QVPurchasesContentView::cellSize(appStore).height;
    std::weak_ptr<QVPurchasesView> weak = std::static_pointer_cast<QVPurchasesView>(sharedView());
    contentView = QVPurchasesContentView::create({15, topBar->frame().maxY(), w - 30, height}, products,
                                                 [weak](const base::ObjectPtr& product) {
                                                     auto view = weak.lock();
                                                     if (view && view->purchaseAilpayBlock) view->purchaseAilpayBlock(product);
                                                 });
    addSubview(contentView);
    bottomBar = QVCustomServiceBar::create();
    bottomBar->setFrame({topBar->frame().minX(), contentView->frame().maxY() + 20, topBar->frame().width(), 45});
    addSubview(bottomBar);
    setContentSize({w, bottomBar->frame().maxY() + 20});
}

void QVPurchasesView::updateCoins() {
    if (headerView) headerView->updateCoins();
}

// ---- Pop-up

std::string QVPurchasesPopView::titleText(double price, std::int64_t coins) {
    char text[160];
    std::snprintf(text, sizeof text, "充值金额: %s星币 (￥%.2f)", ToolsHelper::shortPrice(coins).c_str(), price);
    return text;
}

std::shared_ptr<QVPurchasesPopView> QVPurchasesPopView::displayWithPrice(double price, std::int64_t coins,
                                                                        std::function<void()> ailPayBlock,
                                                                        std::function<void()> wxBlock) {
    auto window = QVApp::sharedApp().appWindow();
    if (!window) return nullptr;
    auto pop = create(window->bounds(), price, coins, std::move(ailPayBlock), std::move(wxBlock));
    window->addSubview(pop);
    pop->containerView->setTransform(gfx::AffineTransform::scale(0.3, 0.3));
    pop->setBackgroundColor(gfx::Color::clearColor());
    std::weak_ptr<QVPurchasesPopView> weak = pop;
    ui::View::animate(0.2, 0, ui::AnimationOptions::BeginFromCurrentState, [weak] {
        if (auto self = weak.lock()) {
            self->containerView->setTransform(gfx::AffineTransform::scale(1, 1));
            self->setBackgroundColor(gfx::Color::fromWhite(0, 0.7));
        }
    });
    return pop;
}

std::shared_ptr<QVPurchasesPopView> QVPurchasesPopView::create(const gfx::Rect& frame, double price, std::int64_t coins,
                                                              std::function<void()> ailPayBlock, std::function<void()> wxBlock) {
    auto pop = std::make_shared<QVPurchasesPopView>(frame);
    pop->build(price, coins, std::move(ailPayBlock), std::move(wxBlock));
    return pop;
}

void QVPurchasesPopView::build(double price, std::int64_t coins, std::function<void()> ailPayBlock,
                               std::function<void()> wxBlock) {
    backGroundView = ui::View::create(bounds());
    backGroundView->setBackgroundColor(gfx::Color::fromWhite(0, 0.3));
    addSubview(backGroundView);
    containerView = ui::View::create({(bounds().width() - 280) / 2, (bounds().height() - 210) / 2, 280, 210});
    containerView->setBackgroundColor(gfx::Color::whiteColor());
    containerView->setCornerRadius(5);
    backGroundView->addSubview(containerView);
    const double cw = containerView->bounds().width();
    auto title = purchaseLabel({10, 0, cw - 20, 60}, 17, gfx::Color::fromRgb(0x0BABD1));
    title->setLineBreakMode(typeset::LineBreakMode::TruncateTail);
    title->setText(titleText(price, coins));
    containerView->addSubview(title);
    auto line = ui::View::create({8, title->frame().maxY(), cw - 16, 0.5});
    line->setBackgroundColor(gfx::Color::fromRgb(0xD8D8D8));
    containerView->addSubview(line);
    auto choose = purchaseLabel({10, line->frame().maxY(), cw - 20, 40}, 15, gfx::Color::fromRgb(0x414141));
    choose->setLineBreakMode(typeset::LineBreakMode::TruncateTail);
    choose->setText("选择支付平台");
    containerView->addSubview(choose);
    std::weak_ptr<QVPurchasesPopView> weak = std::static_pointer_cast<QVPurchasesPopView>(sharedView());
    auto payButton = [&](double x, const char* image, const char* text, std::function<void()> block) {
        auto button = ui::Button::create(ui::ButtonType::Custom, {x, choose->frame().maxY(), 70, 90});
        button->setImage(ImageResource::imageForKey(image));
        button->setTitle(std::string(text));
        button->setTitleColor(gfx::Color::fromRgb(0x414141));
        button->titleLabel()->setFont(typeset::Font::systemFont(15));
        button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Center);
        button->setContentVerticalAlignment(ui::ContentVerticalAlignment::Top);
        button->setTitleEdgeInsets({75, -69, 0, 0});
        button->addHandler(ui::ControlEvent::TouchUpInside, [weak, block = std::move(block)](ui::Control&) {
            if (auto self = weak.lock()) self->removeViews();
            if (block) block();
        });
        containerView->addSubview(button);
        return button;
    };
    ailPayButton = payButton(50, "chongzhi_zhifubao_icon", "支付宝", std::move(ailPayBlock));
    wxButton = payButton(cw - 50 - 70, "chognzhi_weixin_icon", "微信支付", std::move(wxBlock));
    addGestureRecognizer(initWithActionBlock<ui::TapGestureRecognizer>([weak](const base::ObjectPtr& sender) {
        auto self = weak.lock();
        auto recognizer = std::dynamic_pointer_cast<ui::GestureRecognizer>(sender);
        if (self && recognizer) self->tapGestured(recognizer->locationInView(self.get()));
    }));
    dismissObserver_ = base::NotificationCenter::defaultCenter().addObserver(
        kViewControllerDismissNotification, nullptr, [weak](const base::Notification&) {
            if (auto self = weak.lock()) self->removeViews();
        });
}

void QVPurchasesPopView::tapGestured(gfx::Point location) {
    if (!containerView->frame().contains(backGroundView->convertPointFromView(location, this))) removeViews();
}

void QVPurchasesPopView::removeViews() {
    if (removing_) return;
    removing_ = true;
    dismissObserver_.remove();
    setBackgroundColor(gfx::Color::fromWhite(0, 0.3));
    containerView->setTransform(gfx::AffineTransform::scale(1, 1));
    std::weak_ptr<QVPurchasesPopView> weak = std::static_pointer_cast<QVPurchasesPopView>(sharedView());
    // Kept alive by the window until the animation ends.
    ui::View::animate(
        0.2, 0, ui::AnimationOptions::CurveEaseOut,
        [weak] {
            if (auto self = weak.lock()) {
                self->containerView->setTransform(gfx::AffineTransform::scale(0.1, 0.1));
                self->setBackgroundColor(gfx::Color::clearColor());
            }
        },
        [weak](bool) {
            auto self = weak.lock();
            if (!self) return;
            for (const auto& view : std::vector<std::shared_ptr<ui::View>>(self->subviews())) view->removeFromSuperview();
            self->removeFromSuperview();
        });
}

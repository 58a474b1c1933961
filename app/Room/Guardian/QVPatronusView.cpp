#include "app/Room/Guardian/QVPatronusView.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <regex>

#include "app/Room/Guardian/GuardianText.h"
#include "app/Room/Guardian/QVPatronusProduct.h"
#include "app/Room/Guardian/Views/HonorLook.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/DateQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "platform/base/Date.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

constexpr const char* kPanelCellIdentifier = "_QVPermissionsCell";
constexpr std::uint32_t kPanelBlue = 0x0BABD1;
constexpr std::uint32_t kPanelOrange = 0xF9AB51;
constexpr std::uint32_t kPanelGrey = 0xBDBDBD;
constexpr std::uint32_t kPanelAccent = 0xF39700;
constexpr std::uint32_t kPanelText = 0x2D2D2D;

std::string panelFormat(std::string format, const std::string& value) {
    const auto at = format.find("%@");
    if (at != std::string::npos) format.replace(at, 2, value);
    return format;
}

std::shared_ptr<typeset::AttributedString> panelLine(const std::string& text) {
    auto made = typeset::AttributedString::make(text);
    made->setFont(base::Range{0, made->length()}, typeset::Font::systemFont(14));
    made->setForegroundColor(base::Range{0, made->length()}, QVColorFromHex(kPanelText));
    return made;
}

// One privilege: its picture over its name.
class PanelPermissionsCell : public ui::CollectionViewCell {
public:
    PanelPermissionsCell() : ui::CollectionViewCell(gfx::Rect{0, 0, 45, 70}) {
        imageView = ui::ImageView::create(ImageResource::QVImageNamed("icon_id"));
        imageView->setContentMode(ui::ContentMode::ScaleAspectFit);
        textLabel = honor_look::label(10, QVColorFromHex(0x828282), ui::TextAlignment::Center);
        textLabel->setBackgroundColor(gfx::Color::whiteColor());
        textLabel->setText(std::string("Null"));
        contentView()->addSubview(imageView);
        contentView()->addSubview(textLabel);
    }
    void layoutSubviews() override {
        ui::CollectionViewCell::layoutSubviews();
        const gfx::Rect cell = contentView()->bounds();
        imageView->setFrame({0, 0, cell.width(), cell.width()});
        textLabel->setFrame({0, cell.width(), cell.width(), cell.height() - cell.width()});
    }
    std::shared_ptr<ui::ImageView> imageView;
    std::shared_ptr<ui::Label> textLabel;
};

std::shared_ptr<gfx::Image> stretched(const std::string& name) {
    auto image = ImageResource::QVImageNamed(name);
    if (!image) return nullptr;
    const gfx::Size size = image->size();
    return image->resizableImage({size.height / 2 - 1, size.width / 2 - 1, size.height / 2, size.width / 2});
}

} // namespace

// ---- the length bar

_QVPatronusProductBar::_QVPatronusProductBar(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::whiteColor());
}

void _QVPatronusProductBar::build() {
    titleLabel = honor_look::label(14, QVColorFromHex(kPanelText));
    titleLabel->setText(guardianText("选择购买时长"));
    addSubview(titleLabel);
    std::weak_ptr<_QVPatronusProductBar> weak = std::static_pointer_cast<_QVPatronusProductBar>(shared_from_this());
    for (std::int64_t months : {1, 3, 6, 12}) {
        auto button = honor_look::button(months == 12 ? guardianText("尊享年费会员") : guardianFormat("%zi月", months), 12);
        button->setTitleColor(QVColorFromHex(0x828282));
        button->setTitleColor(gfx::Color::whiteColor(), ui::ControlState::Selected);
        const bool year = months == 12;
        button->setBackgroundImage(stretched(year ? "guardian_year_product_normal_background" : "guardian_product_normal_background"));
        button->setBackgroundImage(stretched(year ? "guardian_year_product_select_background" : "guardian_product_select_background"),
                                   ui::ControlState::Selected);
        button->setTag(months);
        button->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control& control) {
            if (auto self = weak.lock()) self->_didSelectionProduct(static_cast<ui::Button&>(control));
        });
        addSubview(button);
        buttons.push_back(button);
    }
    buttons.front()->setSelected(true);
    selectedButton = buttons.front();
    priceLabel = honor_look::label(14, QVColorFromHex(kPanelText));
    priceLabel->setBackgroundColor(gfx::Color::whiteColor());
    validDateLabel = honor_look::label(14, QVColorFromHex(kPanelText));
    validDateLabel->setBackgroundColor(gfx::Color::whiteColor());
    addSubview(priceLabel);
    addSubview(validDateLabel);
    setPrice("70.5", "1000");
    setValidDate("2015-08-20");
    layoutSubviews();
}

void _QVPatronusProductBar::setPrice(const std::string& price, const std::string& balance) {
    priceLabel->setAttributedText(QVPatronusView::_priceTextWithPirce(price, balance));
}

void _QVPatronusProductBar::setValidDate(const std::string& date) {
    validDateLabel->setAttributedText(QVPatronusView::_validDateTextWithDate(date));
}

void _QVPatronusProductBar::_didSelectionProduct(ui::Button& button) {
    if (selectedButton) selectedButton->setSelected(false);
    for (const auto& candidate : buttons) {
        if (candidate.get() == &button) selectedButton = candidate;
    }
    button.setSelected(true);
    if (selectionBlock) selectionBlock(button.tag());
}

void _QVPatronusProductBar::layoutSubviews() {
    const double width = bounds().width();
    if (titleLabel) titleLabel->setFrame({10, 15, width - 20, 14});
    const double unit = (width - 50) / 5;
    double x = 10;
    for (const auto& button : buttons) {
        const double w = button->tag() == 12 ? 2 * unit : unit;
        button->setFrame({x, 39, w, 30});
        x += w + 10;
    }
    if (priceLabel) priceLabel->setFrame({10, 79, width - 20, 14});
    if (validDateLabel) validDateLabel->setFrame({10, 103, width - 20, 14});
}

// ---- the feature strip

PatronusFeatureView::PatronusFeatureView(const gfx::Rect& frame) : ui::View(frame) {
    featurelabel = honor_look::label(15, QVColorFromHex(0x414141));
    featurelabel->setText(std::string("守护神独享特权"));
    addSubview(featurelabel);
    resetFeatures();
}

void PatronusFeatureView::resetFeatures() {
    featurelabel->setFrame({15, 0, bounds().width(), 18});
    for (std::size_t i = 0; i < imagekeys.size(); ++i) {
        const double step = 61 * static_cast<double>(i);
        auto image = ui::ImageView::create(ImageResource::imageForKey(imagekeys[i]));
        image->setFrame({15 + step, 28, 46, 46});
        addSubview(image);
        auto title = honor_look::label(10, QVColorFromHex(0x828282), ui::TextAlignment::Center);
        title->setText(featureTitles[i]);
        title->setFrame({10 + step, 84, 56, 12});
        addSubview(title);
    }
}

// ---- the panel

std::shared_ptr<QVPatronusView> QVPatronusView::create(const gfx::Rect& frame) {
    auto made = std::make_shared<QVPatronusView>(frame);
    made->build();
    return made;
}

std::shared_ptr<QVPatronusView> QVPatronusView::initWithView(const std::shared_ptr<ui::View>& view) {
    auto made = create(view ? view->bounds() : gfx::Rect{});
    made->_superView = view;
    return made;
}

QVPatronusView::QVPatronusView(const gfx::Rect& frame) : ui::View(frame) {}

void QVPatronusView::build() {
    setBackgroundColor(gfx::Color::clearColor());
    const gfx::Rect area = bounds();
    auto backdrop = std::make_shared<ui::View>(area);
    backdrop->setBackgroundColor(gfx::Color::fromWhite(1, 0));
    addSubview(backdrop);
    backgroundView_ = backdrop;

    auto card = std::make_shared<ui::View>(gfx::Rect{0, area.height() - kCardHeight, area.width(), kCardHeight});
    card->setBackgroundColor(gfx::Color::whiteColor());
    card->setAlpha(0.97);
    card->setShadowColor(gfx::Color::blackColor());
    card->setShadowOpacity(0.25);
    addSubview(card);
    contentView_ = card;
    const double width = area.width();

    auto ring = std::make_shared<ui::View>(gfx::Rect{10, -32, 64, 64});
    ring->setBackgroundColor(gfx::Color::whiteColor());
    ring->setCornerRadius(32);
    card->addSubview(ring);
    auto avatar = ui::ImageView::create(nullptr);
    avatar->setFrame({2, 2, 60, 60});
    avatar->setCornerRadius(30);
    avatar->setClipsToBounds(true);
    avatar->setBackgroundColor(QVColorFromHex(0xFFD855));
    ring->addSubview(avatar);
    avatarView_ = avatar;

    auto nickname = honor_look::label(16, QVColorFromHex(0x000000));
    nickname->setBackgroundColor(gfx::Color::whiteColor());
    nickname->setText(std::string("主播名称"));
    nickname->setFrame({84, 10, width - 50 - 94, 20});
    card->addSubview(nickname);
    nicknameLabel_ = nickname;

    auto bar = std::make_shared<_QVPatronusProductBar>(gfx::Rect{0, 32, width, 118});
    card->addSubview(bar);
    bar->build();
    std::weak_ptr<QVPatronusView> weak = std::static_pointer_cast<QVPatronusView>(shared_from_this());
    bar->selectionBlock = [weak](std::int64_t months) {
        if (auto self = weak.lock()) self->_selectedProductWithNO(months);
    };
    patronusProductBar_ = bar;

    auto heading = honor_look::label(14, QVColorFromHex(kPanelText));
    heading->setText(guardianText("守护神独享特权"));
    heading->setFrame({10, bar->frame().maxY() + 20, width - 20, 14});
    card->addSubview(heading);

    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->itemSize = {45, 70};
    layout->minimumLineSpacing = 16;
    layout->sectionInset = {0, 10, 0, 10};
    auto grid = ui::CollectionView::create({0, heading->frame().maxY() + 10, width, 94}, layout);
    grid->setBackgroundColor(gfx::Color::whiteColor());
    grid->registerCellClass<PanelPermissionsCell>(kPanelCellIdentifier);
    grid->setDataSource(std::weak_ptr<ui::CollectionViewDataSource>(std::static_pointer_cast<QVPatronusView>(shared_from_this())));
    grid->setDelegate(std::weak_ptr<ui::CollectionViewDelegate>(std::static_pointer_cast<QVPatronusView>(shared_from_this())));
    card->addSubview(grid);
    permissionsView_ = grid;

    auto commit = honor_look::button("不可用", 16);
    commit->setFrame({8, kCardHeight - 48, width - 16, 40});
    commit->setCornerRadius(5);
    commit->setBorderWidth(1);
    commit->setBorderColor(QVColorFromHex(kPanelGrey));
    commit->setBackgroundColor(QVColorFromHex(kPanelGrey));
    commit->setTitleColor(gfx::Color::whiteColor());
    commit->setEnabled(false);
    commit->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->_commitButtonClick();
    });
    card->addSubview(commit);
    commitButton_ = commit;

    auto close = ui::Button::create(ui::ButtonType::Custom, {width - 50, 0, 50, 50});
    close->setBackgroundColor(gfx::Color::whiteColor());
    close->setImage(ImageResource::QVImageNamed("recommend_guide_delete"));
    close->imageView()->setContentMode(ui::ContentMode::ScaleAspectFit);
    close->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->closeButtonClick();
    });
    card->addSubview(close);
    closeButton_ = close;
}

void QVPatronusView::setProducts(const std::vector<std::shared_ptr<QVPatronusProduct>>& products) {
    products_ = products;
    auto bar = patronusProductBar_.lock();
    if (bar && bar->selectedButton) _selectedProductWithNO(bar->selectedButton->tag());
}

void QVPatronusView::_selectedProductWithNO(std::int64_t months) {
    std::size_t index = 0;
    switch (months) {
    case 1: index = 0; break;
    case 3: index = 1; break;
    case 6: index = 2; break;
    case 12: index = 3; break;
    default: return;
    }
    if (index >= products_.size()) return;
    selectedProduct_ = products_[index];
    auto bar = patronusProductBar_.lock();
    if (bar) {
        bar->setPrice(std::to_string(selectedProduct_->price), availableCoins_);
        const auto days = static_cast<std::int64_t>(remainingValidDays_) + 30 * static_cast<std::int64_t>(selectedProduct_->validTimeInterval);
        bar->setValidDate(DateQVAdd::stringWithFormat(*DateQVAdd::dateByAddingDays(*base::Date::now(), days), "yyyy-MM-dd"));
    }
    permissionsItems_ = selectedProduct_->functionArray;
    if (auto grid = permissionsView_.lock()) grid->reloadData();
    _updateState();
}

void QVPatronusView::_updateState() {
    std::uint64_t state = kBuy;
    if (full_ && !guarding_ && remainingValidDays_ == 0) state = kNotify;
    else if (selectedProduct_ && std::atoll(availableCoins_.c_str()) < selectedProduct_->price) state = kRecharge;
    else if (remainingValidDays_ > 0 || guarding_) state = kExtend;
    setState(state);
}

bool QVPatronusView::overMaxMonths() const {
    if (!selectedProduct_) return false;
    const auto held = static_cast<std::uint64_t>(std::ceil(static_cast<double>(remainingValidDays_) / 30.0));
    return held + selectedProduct_->validTimeInterval > maxMouths_;
}

void QVPatronusView::setState(std::uint64_t state) {
    state_ = state;
    auto button = commitButton_.lock();
    if (!button) return;
    button->setEnabled(true);
    switch (state) {
    case kBuy:
    case kExtend:
        button->setTitle(guardianText(state == kBuy ? "购买守护" : "延长守护"));
        button->setBorderColor(QVColorFromHex(kPanelBlue));
        button->setBackgroundColor(QVColorFromHex(kPanelBlue));
        button->setTitleColor(gfx::Color::whiteColor());
        break;
    case kNotify:
        button->setTitle(guardianText("通知我"));
        button->setBorderColor(QVColorFromHex(kPanelBlue));
        button->setBackgroundColor(gfx::Color::clearColor());
        button->setTitleColor(QVColorFromHex(kPanelBlue));
        if (auto bar = patronusProductBar_.lock()) {
            bar->validDateLabel->setAttributedText(nullptr);
            bar->validDateLabel->setText(guardianText("点击通知我，有名额时会收到通知。"));
        }
        break;
    case kRecharge:
        button->setTitle(guardianText("充值"));
        button->setBorderColor(QVColorFromHex(kPanelOrange));
        button->setBackgroundColor(QVColorFromHex(kPanelOrange));
        button->setTitleColor(gfx::Color::whiteColor());
        break;
    default:
        break;
    }
    if (state != kNotify && state != kRecharge && overMaxMonths()) {
        button->setBackgroundColor(QVColorFromHex(kPanelGrey));
        button->setBorderColor(QVColorFromHex(kPanelGrey));
    }
}

void QVPatronusView::closeButtonClick() {
    if (auto delegate = delegate_.lock()) delegate->requestToClose();
}

void QVPatronusView::_commitButtonClick() {
    if (overMaxMonths() && state_ != kRecharge) {
        showTimedHUDAndHideAfter(std::static_pointer_cast<ui::View>(shared_from_this()), true,
                                 guardianText("最长只可守护24个月"), 2);
        return;
    }
    if (auto delegate = delegate_.lock()) delegate->patronusViewBuyPatronusWithProduct(*this, selectedProduct_, state_);
}

std::shared_ptr<typeset::AttributedString> QVPatronusView::_priceTextWithPirce(const std::string& price,
                                                                              const std::string& balance) {
    char amount[32];
    std::snprintf(amount, sizeof amount, "%.7g", static_cast<double>(static_cast<float>(std::strtod(price.c_str(), nullptr) / 10000.0)));
    const bool short_ = std::atoll(balance.c_str()) < std::atoll(price.c_str());
    auto made = panelLine(short_ ? panelFormat(guardianText("金额:%@万星币(余额不足)"), amount)
                                 : panelFormat(panelFormat(guardianText("金额:%@万星币(余额:%@星币)"), amount), balance));
    const auto accent = QVColorFromHex(kPanelAccent);
    if (short_) {
        colorFirstOccurrence(*made, guardianText("(余额不足)"), accent);
    } else {
        std::smatch match;
        const std::string text = made->string();
        if (std::regex_search(text, match, std::regex(R"([\(][\s\S]*[\)])"))) colorFirstOccurrence(*made, match.str(), accent);
    }
    colorFirstOccurrence(*made, amount, accent);
    return made;
}

std::shared_ptr<typeset::AttributedString> QVPatronusView::_validDateTextWithDate(const std::string& date) {
    auto made = panelLine(panelFormat(guardianText("有效期至:%@"), date));
    colorFirstOccurrence(*made, date, QVColorFromHex(kPanelAccent));
    return made;
}

int QVPatronusView::numberOfItemsInSection(ui::CollectionView&, int) { return static_cast<int>(permissionsItems_.size()); }

std::shared_ptr<ui::CollectionViewCell> QVPatronusView::cellForItemAtIndexPath(ui::CollectionView& view,
                                                                               const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<PanelPermissionsCell>(view.dequeueReusableCell(kPanelCellIdentifier, path));
    const auto index = static_cast<std::size_t>(path.item());
    if (!cell || index >= permissionsItems_.size()) return cell;
    const auto& item = permissionsItems_[index];
    cell->textLabel->setText(item->localizedName);
    cell->imageView->setImage(item->isAvailable() ? item->highlightedImage : item->normalImage);
    return cell;
}

#include "app/Emoticons/EmotionSelectView.h"

#include <cmath>

#include "app/Emoticons/EmotionCellDelegate.h"
#include "app/Emoticons/EmotionSelectPageView.h"
#include "app/Emoticons/EmotionTabView.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "app/Tools/ToolsHelper.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {

constexpr std::uint32_t kEmotionTabTitleColor = 0x414141;
constexpr std::uint32_t kEmotionTabActiveColor = 0xFFD805;
constexpr std::uint32_t kEmotionBarColor = 0xF8F8F8;
constexpr std::uint32_t kEmotionHairlineColor = 0xC9C9C9;
constexpr double kEmotionSendWidth = 65;

} // namespace

std::shared_ptr<const std::vector<EmoticonEntry>> EmotionSelectView::getFaceMap() {
    static const auto table = EmoticonTables::readTable(EmoticonTables::kNormalTable);
    return table;
}

std::shared_ptr<const std::vector<EmoticonEntry>> EmotionSelectView::getFaceExMap() {
    static const auto table = EmoticonTables::readTable(EmoticonTables::kNobleTable);
    return table;
}

std::shared_ptr<EmotionSelectView> EmotionSelectView::create(const gfx::Rect& frame) {
    auto view = std::make_shared<EmotionSelectView>(frame);
    view->build();
    return view;
}

EmotionSelectView::EmotionSelectView(const gfx::Rect& frame) : ui::View(frame) {}

void EmotionSelectView::build() {
    setBackgroundColor(gfx::Color::clearColor());
    std::weak_ptr<EmotionSelectView> weakSelf = std::static_pointer_cast<EmotionSelectView>(sharedView());

    contentView_ = ui::ScrollView::create();
    contentView_->setBackgroundColor(gfx::Color::clearColor());
    contentView_->setShowsHorizontalScrollIndicator(false);
    contentView_->setShowsVerticalScrollIndicator(false);
    contentView_->setScrollEnabled(true);
    contentView_->setDelegate(weakSelf);
    addSubview(contentView_);

    emotionSelectPageView_ = EmotionSelectPageView::create(frame(), getFaceMap());
    contentView_->addSubview(emotionSelectPageView_);
    emotionExSelectPageView_ = EmotionSelectPageView::create(frame(), getFaceExMap());
    contentView_->addSubview(emotionExSelectPageView_);

    tabsBgView_ = ui::View::create();
    tabsBgView_->setBackgroundColor(QVColorFromHex(kEmotionBarColor));
    addSubview(tabsBgView_);
    tabsView_ = ui::ScrollView::create();
    tabsView_->setBackgroundColor(QVColorFromHex(kEmotionBarColor));
    tabsView_->setShowsHorizontalScrollIndicator(false);
    tabsView_->setShowsVerticalScrollIndicator(false);
    tabsBgView_->addSubview(tabsView_);
    tabBottomBarView_ = ui::View::create();
    tabBottomBarView_->setBackgroundColor(QVColorFromHex(kEmotionTabActiveColor));
    tabsView_->addSubview(tabBottomBarView_);
    tabsViewBorder_ = ui::View::create();
    tabsViewBorder_->setBackgroundColor(QVColorFromHex(kEmotionHairlineColor));
    addSubview(tabsViewBorder_);

    sendButton_ = ui::Button::create(ui::ButtonType::Custom);
    sendButton_->setExclusiveTouch(true);
    sendButton_->setClipsToBounds(true);
    sendButton_->setCornerRadius(2);
    sendButton_->titleLabel()->setFont(typeset::Font::systemFont(14));
    sendButton_->setTitleColor(gfx::Color::blackColor());
    if (auto color = ColorQVAdd::colorWithHexString("ffc805"))
        sendButton_->setBackgroundImage(ImageQVAdd::imageWithColor(*color));
    sendButton_->setTitle("发送");
    sendButton_->addHandler(ui::ControlEvent::TouchUpInside, [weakSelf](ui::Control&) {
        if (auto view = weakSelf.lock()) view->tapSendButton();
    });
    tabsBgView_->addSubview(sendButton_);

    addTabView("普通表情");
    addTabView("贵族专属");
    setActiveTabIndex(0);
    contentView_->setContentOffset({0, 0});
    contentView_->setPagingEnabled(true);

    hideGuizuEmotion_ = true;
    tabs_[1]->setHidden(true);

    disabledGuiZuPanel_ = ui::View::create();
    disabledGuiZuPanel_->setBackgroundColor(gfx::Color::fromWhite(1, 0.8));
    emotionExSelectPageView_->addSubview(disabledGuiZuPanel_);
    disabledGuiZuLabel_ = ui::Label::create();
    disabledGuiZuLabel_->setBackgroundColor(gfx::Color::clearColor());
    disabledGuiZuLabel_->setFont(typeset::Font::systemFont(14));
    disabledGuiZuLabel_->setText("升级到男爵才可使用贵族表情");
    disabledGuiZuLabel_->setTextAlignment(ui::TextAlignment::Center);
    disabledGuiZuLabel_->setTextColor(QVColorFromHex(kEmotionTabActiveColor));
    disabledGuiZuPanel_->addSubview(disabledGuiZuLabel_);
    setNeedsLayout();
}

void EmotionSelectView::layoutSubviews() {
    const double w = bounds().width(), h = bounds().height();
    contentView_->setFrame({0, 0, w, h});
    tabsBgView_->setFrame({0, h - kTabBarHeight, w, kTabBarHeight});
    tabsView_->setFrame({0, 0, w - 70, kTabBarHeight});
    tabsViewBorder_->setFrame({0, h - kTabBarHeight, w, 0.5});
    sendButton_->setFrame({w - kEmotionSendWidth, 1, kEmotionSendWidth, 39});
}

void EmotionSelectView::layoutEmotions() {
    const gfx::Rect own = frame();
    if (!(own.width() > 0) || !(own.height() > 0)) return;
    layoutIfNeeded();
    const double p = contentView_->bounds().width(), q = contentView_->bounds().height();
    emotionSelectPageView_->setFrame({0, 1, p, q - kTabBarHeight - 1});
    emotionSelectPageView_->layoutEmotions();
    emotionExSelectPageView_->setFrame({p, 1, p, q - kTabBarHeight - 1});
    emotionExSelectPageView_->layoutEmotions();
    const double w = bounds().width(), h = bounds().height();
    contentView_->setContentSize({hideGuizuEmotion_ ? w : 2 * w, h});
    // The lock covers every screen of the noble page, not only its first.
    const gfx::Size noble = emotionExSelectPageView_->contentSize();
    const double panelHeight = emotionExSelectPageView_->bounds().height();
    disabledGuiZuPanel_->setFrame({0, 0, std::max(noble.width, emotionExSelectPageView_->bounds().width()), panelHeight});
    disabledGuiZuLabel_->setFrame({0, panelHeight - 25, p, 20});
    emotionExSelectPageView_->bringSubviewToFront(disabledGuiZuPanel_);
}

void EmotionSelectView::setEmotionCellDelegate(std::weak_ptr<EmotionCellDelegate> delegate) {
    delegate_ = delegate;
    emotionSelectPageView_->setEmotionCellDelegate(delegate);
    emotionExSelectPageView_->setEmotionCellDelegate(delegate);
}

void EmotionSelectView::enabledGuizuEmotion(bool enabled) { disabledGuiZuPanel_->setHidden(enabled); }

void EmotionSelectView::hideGuizuEmotion(bool hide) {
    hideGuizuEmotion_ = hide;
    if (tabs_.size() > 1) tabs_[1]->setHidden(hide);
    const gfx::Size size = contentView_->contentSize();
    const double w = bounds().width();
    contentView_->setContentSize({hide ? w : 2 * w, size.height});
}

void EmotionSelectView::enabledSendButton(bool enabled) {
    sendButton_->setEnabled(enabled);
    sendButton_->setBorderColor(QVColorFromHex(enabled ? 0x20ABCF : kEmotionHairlineColor));
}

void EmotionSelectView::setSendButtonTitle(const std::string& title) { sendButton_->setTitle(title); }

std::shared_ptr<EmotionTabView> EmotionSelectView::tabViewAtIndex(std::size_t index) const {
    return index < tabs_.size() ? tabs_[index] : nullptr;
}

void EmotionSelectView::moveTabBar(std::size_t index) {
    const gfx::Rect tab = tabs_[index]->frame();
    tabBottomBarView_->setFrame({tab.minX(), tab.height() - 3, tab.width(), 3});
}

void EmotionSelectView::setActiveTabIndex(std::uint64_t index) {
    if (index >= tabs_.size()) return;
    if (activeTabIndex_ < tabs_.size()) {
        tabs_[activeTabIndex_]->setSelected(false);
        tabTitleViews_[activeTabIndex_]->setTextColor(QVColorFromHex(kEmotionTabTitleColor));
    }
    tabs_[index]->setSelected(true);
    tabTitleViews_[index]->setTextColor(QVColorFromHex(kEmotionTabActiveColor));
    activeTabIndex_ = index;
    tabsView_->scrollRectToVisible(tabs_[index]->frame(), true);
    std::weak_ptr<EmotionSelectView> weakSelf = std::static_pointer_cast<EmotionSelectView>(sharedView());
    ui::View::animate(kAnimationSeconds, [weakSelf, index] {
        if (auto view = weakSelf.lock()) view->moveTabBar(index);
    });
}

void EmotionSelectView::addTabView(const std::string& title) {
    const auto width = static_cast<double>(static_cast<float>(ToolsHelper::calculateSize(title, 1024, 14).width + 44));
    auto tab = EmotionTabView::create({tabViewOffset_, 0, width, kTabBarHeight});
    tab->setBackgroundColor(gfx::Color::clearColor());
    tab->setClipsToBounds(true);
    tab->setIndicatorColor(QVColorFromHex(kEmotionTabActiveColor));
    auto label = ui::Label::create(tab->bounds());
    label->setBackgroundColor(gfx::Color::clearColor());
    label->setFont(typeset::Font::systemFont(14));
    label->setText(title);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setTextColor(QVColorFromHex(kEmotionTabTitleColor));
    tab->addSubview(label);
    tabTitleViews_.push_back(label);
    tabViewOffset_ += width;
    const std::size_t index = tabs_.size();
    tabs_.push_back(tab);
    tabsView_->addSubview(tab);
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    std::weak_ptr<EmotionSelectView> weakSelf = std::static_pointer_cast<EmotionSelectView>(sharedView());
    tap->addHandler([weakSelf, index](ui::GestureRecognizer& recognizer) {
        auto view = weakSelf.lock();
        if (view && recognizer.state() == ui::GestureRecognizerState::Ended) view->handleTapGesture(index);
    });
    tab->addGestureRecognizer(tap);
}

void EmotionSelectView::tapSendButton() {
    if (auto delegate = delegate_.lock()) delegate->sentEmotion();
}

void EmotionSelectView::handleTapGesture(std::size_t index) {
    if (index >= tabs_.size()) return;
    setActiveTabIndex(index);
    std::weak_ptr<EmotionSelectView> weakSelf = std::static_pointer_cast<EmotionSelectView>(sharedView());
    ui::View::animate(kAnimationSeconds, [weakSelf, index] {
        auto view = weakSelf.lock();
        if (!view) return;
        view->moveTabBar(index);
        view->contentView_->setContentOffset({static_cast<double>(index) * view->bounds().width(), 0});
    });
}

void EmotionSelectView::scrollViewDidScroll(ui::ScrollView& scrollView) {
    const double width = bounds().width();
    if (&scrollView != contentView_.get() || !(width > 0)) return;
    const double page = std::trunc(static_cast<double>(static_cast<float>(scrollView.contentOffset().x)) / width);
    if (page < 0 || page >= static_cast<double>(tabs_.size())) return;
    const auto index = static_cast<std::uint64_t>(page);
    if (index != activeTabIndex_) setActiveTabIndex(index);
}

std::string EmotionSelectView::displayedText() const {
    return tabTitleViews_.empty() ? std::string() : tabTitleViews_[activeTabIndex_]->text();
}

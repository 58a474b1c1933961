#include "app/Room/Views/PresentVerticalView.h"

#include <algorithm>
#include <cmath>

#include "app/Room/Audience/QVAudienceAnchorRankShowItem.h"
#include "app/Room/Gift/GiftCacheManager.h"
#include "app/Room/Gift/GiftObject.h"
#include "app/Room/Gift/GiftRedPacketObject.h"
#include "app/Room/Gift/GiftsSectionObject.h"
#include "app/Room/QVUserPackObject.h"
#include "app/Room/Views/GiftPanelMetrics.h"
#include "app/Room/Views/PresentCell.h"
#include "app/Room/Views/PresentTabView.h"
#include "app/Room/Views/QVPresentTextField.h"
#include "app/Tools/Category/ImageViewQVAdd.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/base/Array.h"
#include "platform/base/MutableArray.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/String.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"

using gift_panel::hex;

std::shared_ptr<PresentVerticalView> PresentVerticalView::initWithFrame(
    const gfx::Rect& frame, std::weak_ptr<PresentVerticalViewDelegate> delegate, bool canMultiPresent) {
    auto panel = std::make_shared<PresentVerticalView>(frame, std::move(delegate), canMultiPresent);
    panel->build();
    return panel;
}

PresentVerticalView::PresentVerticalView(const gfx::Rect& frame, std::weak_ptr<PresentVerticalViewDelegate> delegate,
                                         bool canMultiPresent)
    : ui::View(frame), presentDelegate_(std::move(delegate)), canMultiPresent_(canMultiPresent) {}

PresentVerticalView::~PresentVerticalView() {
    observers_.clear();
    configCountDic_.clear();
    if (floatToolBarView_) floatToolBarView_->removeFromSuperview();
    if (selfMaskingView_) selfMaskingView_->removeFromSuperview();
    if (transitionLayer_) transitionLayer_->removeFromSuperview();
    if (presentPopView_) presentPopView_->removeViews();
}

std::shared_ptr<PresentVerticalView> PresentVerticalView::sharedPanel() {
    return std::static_pointer_cast<PresentVerticalView>(sharedView());
}

gfx::Size PresentVerticalView::screen() const { return gift_panel::portraitScreenSize(); }

std::shared_ptr<ui::View> PresentVerticalView::suViewOfOwner() const {
    auto owner = presentDelegate();
    return owner ? owner->suView() : nullptr;
}

void PresentVerticalView::build() {
    setBackgroundColor(hex(0xf7f7f7));
    buildHeader();
    const double w = bounds().width();
    const double h = bounds().height();
    presentScrollView_ = ui::ScrollView::create({0, kHeaderHeight + kTabHeight, w, h - kHeaderHeight - kTabHeight});
    presentScrollView_->setPagingEnabled(true);
    presentScrollView_->setBounces(true);
    presentScrollView_->setShowsHorizontalScrollIndicator(false);
    presentScrollView_->setShowsVerticalScrollIndicator(false);
    presentScrollView_->setScrollsToTop(false);
    presentScrollView_->setDelegate(std::static_pointer_cast<PresentVerticalView>(sharedView()));
    presentScrollView_->setTag(kPagerTag);
    addSubview(presentScrollView_);

    tabsView_ = ui::View::create({0, kHeaderHeight, w, kTabHeight});
    tabsView_->setBackgroundColor(gfx::Color::clearColor());
    tabBottomBarView_ = ui::View::create();
    tabsView_->addSubview(tabBottomBarView_);
    addSubview(tabsView_);

    buildSendBar();

    auto weak = std::weak_ptr<PresentVerticalView>(sharedPanel());
    auto& center = base::NotificationCenter::defaultCenter();
    observers_.push_back(center.addObserver(ui::kKeyboardWillChangeFrameNotification, nullptr,
                                            [weak](const base::Notification& n) {
                                                if (auto panel = weak.lock()) panel->keyBoardWillChangeFrame(n);
                                            }));
    observers_.push_back(center.addObserver(ui::kKeyboardDidChangeFrameNotification, nullptr,
                                            [weak](const base::Notification& n) {
                                                if (auto panel = weak.lock()) panel->keyBoardDidChangeFrame(n);
                                            }));
    observers_.push_back(center.addObserver(ui::kTextFieldTextDidChangeNotification, presentCountField_,
                                            [weak](const base::Notification&) {
                                                if (auto panel = weak.lock()) panel->didReceiveTextDidChangeNotification();
                                            }));
    updateToolbar();
}

void PresentVerticalView::buildHeader() {
    const double w = bounds().width();
    const double W = screen().width;
    auto weak = std::weak_ptr<PresentVerticalView>(sharedPanel());
    auto header = ui::View::create({0, 0, w, kHeaderHeight});
    header->setBackgroundColor(gfx::Color::whiteColor());
    auto line = ui::View::create({0, 39.5, w, 0.5});
    line->setBackgroundColor(hex(0xe8e8e8));
    header->addSubview(line);
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addHandler([weak](ui::GestureRecognizer& r) {
        auto panel = weak.lock();
        if (panel && r.state() == ui::GestureRecognizerState::Ended) panel->hideKeyBoard();
    });
    header->addGestureRecognizer(tap);
    addSubview(header);

    cribeLabel_ = ui::Label::create({10, 12, 100, 16});
    cribeLabel_->setFont(gift_panel::systemFont(14));
    cribeLabel_->setTextColor(hex(0x424448));
    cribeLabel_->setText(canMultiPresent_ ? kRecipientTitle : kGiftsTitle);
    cribeLabel_->setCenter({cribeLabel_->center().x, kHeaderHeight / 2});
    header->addSubview(cribeLabel_);

    closeButton_ = ui::Button::create(ui::ButtonType::Custom, {W - 40, 0, 40, 40});
    closeButton_->setImage(gift_panel::skinImage("dynamic_notice_close"));
    auto closeLine = ui::View::create({0, 0, 0.5, 40});
    closeLine->setBackgroundColor(hex(0xe8e8e8));
    closeButton_->addSubview(closeLine);
    closeButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto panel = weak.lock()) panel->tapBackButton();
    });
    header->addSubview(closeButton_);

    rechargeButton_ = ui::Button::create(ui::ButtonType::Custom, {W - 92, 0, 40, 40});
    rechargeButton_->setTitle("充值");
    rechargeButton_->titleLabel()->setFont(gift_panel::systemFont(12));
    rechargeButton_->setTitleColor(hex(0xffa000));
    rechargeButton_->setTitleColor(hex(0xf7af4c), ui::ControlState::Highlighted);
    rechargeButton_->setTitleEdgeInsets({0, 0, 0, 10});
    auto arrow = ui::ImageView::create(gift_panel::skinImage("dynamic_sign_go"));
    arrow->sizeToFit();
    arrow->setCenter({40 - arrow->bounds().width() / 2, 20});
    rechargeButton_->addSubview(arrow);
    rechargeButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto panel = weak.lock()) panel->tapRechargeButton();
    });
    header->addSubview(rechargeButton_);

    balanceLbl_ = ui::Label::create({0, 0, W - 100, 15});
    balanceLbl_->setTextAlignment(ui::TextAlignment::Right);
    balanceLbl_->setFont(gift_panel::namedFont("Helvetica", 12));
    balanceLbl_->setTextColor(hex(0x9d9e9f));
    setRight(*balanceLbl_, rechargeButton_->frame().minX() - 7);
    setCenterY(*balanceLbl_, kHeaderHeight / 2);
    header->addSubview(balanceLbl_);

    packCountLabel_ = ui::Label::create({0, 0, 240, 14});
    packCountLabel_->setTextAlignment(ui::TextAlignment::Right);
    packCountLabel_->setFont(gift_panel::namedFont("Helvetica", 12));
    packCountLabel_->setTextColor(hex(0x414141));
    setRight(*packCountLabel_, rechargeButton_->frame().minX() - 10);
    setCenterY(*packCountLabel_, kHeaderHeight / 2);
    packCountLabel_->setHidden(true);
    header->addSubview(packCountLabel_);
}

void PresentVerticalView::buildSendBar() {
    const double w = bounds().width();
    const auto size = screen();
    auto weak = std::weak_ptr<PresentVerticalView>(sharedPanel());
    floatToolBarView_ = ui::View::create({0, size.height, size.width, kBarHeight});
    floatToolBarView_->setBackgroundColor(gfx::Color::whiteColor());
    floatToolBarView_->setHidden(true);
    if (auto host = suViewOfOwner()) host->addSubview(floatToolBarView_);

    selectImView_ = ui::ImageView::create(gift_panel::skinImage("toolbar_gift_none"));
    selectImView_->setFrame({10, 6, 32, 32});
    selectImView_->setBackgroundColor(hex(0xf7f7f7));
    selectImView_->setCornerRadius(16);
    selectImView_->setClipsToBounds(true);
    selectImView_->setContentMode(ui::ContentMode::Center);
    floatToolBarView_->addSubview(selectImView_);
    selectImViewInner_ = ui::ImageView::create();
    selectImViewInner_->setFrame(selectImView_->frame().insetBy(5, 5));
    selectImViewInner_->setContentMode(ui::ContentMode::ScaleAspectFit);
    floatToolBarView_->addSubview(selectImViewInner_);

    baseTextFieldView_ = ui::Button::create(ui::ButtonType::Custom, {52, 7, w - 127, 30});
    baseTextFieldView_->setBackgroundColor(hex(0xf7f7f7));
    baseTextFieldView_->setCornerRadius(4);
    baseTextFieldView_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto panel = weak.lock()) panel->clickTextFieldAction();
    });
    floatToolBarView_->addSubview(baseTextFieldView_);

    presentCountField_ = QVPresentTextField::create({0, 0, baseTextFieldView_->bounds().width(), 30});
    presentCountField_->setBorderStyle(ui::TextBorderStyle::None);
    presentCountField_->setPlaceholder("请选择礼物");
    presentCountField_->setFont(gift_panel::systemFont(14));
    presentCountField_->setTextColor(hex(0x9d9e9f));
    presentCountField_->setTextAlignment(ui::TextAlignment::Center);
    // The number pad comes with typing (upKeyBoardOption): a field of that kind
    // takes digits only, and the count box shows texts such as "x1 (一心一意)".
    presentCountField_->setEnabled(false);
    presentCountField_->setDelegate(std::static_pointer_cast<PresentVerticalView>(sharedView()));
    baseTextFieldView_->addSubview(presentCountField_);

    purchaseButton_ = ui::Button::create(ui::ButtonType::Custom, {w - 65, 7, 55, 30});
    purchaseButton_->setCornerRadius(4);
    purchaseButton_->setClipsToBounds(true);
    purchaseButton_->titleLabel()->setFont(gift_panel::systemFont(15));
    purchaseButton_->setBackgroundImage(gift_panel::colorImage(hex(0xffd855)));
    purchaseButton_->setBackgroundImage(gift_panel::colorImage(hex(0xffd855, 0.5)), ui::ControlState::Highlighted);
    purchaseButton_->setBackgroundImage(gift_panel::colorImage(hex(0xfff3cc)), ui::ControlState::Disabled);
    purchaseButton_->setTitleColor(hex(0x070005));
    purchaseButton_->setTitleColor(hex(0xcacaca), ui::ControlState::Disabled);
    purchaseButton_->setTitle(kSendTitle);
    purchaseButton_->setEnabled(false);
    purchaseButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto panel = weak.lock()) panel->tapPurchaseButton();
    });
    floatToolBarView_->addSubview(purchaseButton_);
    purchaseBtnTitle_ = kSendTitle;
}

// ---- the loading page

void PresentVerticalView::handleWeakNetWithState(std::int64_t state) {
    initEmptyView();
    if (state == 0) setMultipActiviting(1);
    else if (state == 2) setMultipActiviting(2);
}

void PresentVerticalView::initEmptyView() {
    if (isEmptyViewShow_) return;
    const auto size = screen();
    const double W = size.width;
    const double h = bounds().height();
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    emptyCollection_ = PresentCollectionContentView::create({0, kHeaderHeight, W, h - kHeaderHeight}, layout);
    emptyCollection_->setBackgroundColor(hex(0xf7f7f7));
    emptyCollection_->setMyDelegate(std::static_pointer_cast<PresentVerticalView>(sharedView()));
    emptyCollection_->setType(PresentCollectionContentView::kTypeLoading);
    addSubview(emptyCollection_);
    contentViews_.push_back(emptyCollection_);

    const double pageHeight = emptyCollection_->bounds().height();
    const double side = W / 375 * 120;
    logoView_ = ui::ImageView::create(gift_panel::skinImage("noNet_vertical"));
    logoView_->setFrame({0, 0, side, side});
    logoView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    logoView_->setCenter({W / 2, pageHeight / 3});
    emptyCollection_->addSubview(logoView_);

    desLabel_ = ui::Label::create({0, 0, 260, 13});
    desLabel_->setFont(gift_panel::systemFont(12));
    desLabel_->setTextAlignment(ui::TextAlignment::Center);
    desLabel_->setTextColor(hex(0x828282));
    desLabel_->setCenter({W / 2, 0});
    setTop(*desLabel_, logoView_->frame().maxY() + 5);
    emptyCollection_->addSubview(desLabel_);

    const double screenScale = ui::Screen::main().scale() > 0 ? ui::Screen::main().scale() : 1;
    const double buttonWidth = W / 375 * 140;
    const double left = std::floor((W - buttonWidth) / 2 * screenScale) / screenScale;
    const double top = std::floor((desLabel_->frame().maxY() + 15) * screenScale) / screenScale;
    const double right = std::ceil((W + buttonWidth) / 2 * screenScale) / screenScale;
    const double bottom = std::ceil((desLabel_->frame().maxY() + 15 + 36) * screenScale) / screenScale;
    baseRefreshBtn_ = ui::View::create({left, top, right - left, bottom - top});
    baseRefreshBtn_->setBorderWidth(0.5);
    baseRefreshBtn_->setBorderColor(hex(0x828282));
    baseRefreshBtn_->setCornerRadius(4);
    baseRefreshBtn_->setClipsToBounds(true);
    baseRefreshBtn_->setHidden(true);
    auto refresh = ui::Button::create(ui::ButtonType::Custom, baseRefreshBtn_->bounds());
    refresh->setBackgroundImage(gift_panel::colorImage(gfx::Color::whiteColor()));
    refresh->setBackgroundImage(gift_panel::colorImage(gfx::Color::lightGrayColor()), ui::ControlState::Highlighted);
    refresh->setTitle("刷新一下");
    refresh->setTitleColor(hex(0x828282));
    refresh->titleLabel()->setFont(gift_panel::systemFont(14));
    auto weak = std::weak_ptr<PresentVerticalView>(sharedPanel());
    refresh->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto panel = weak.lock()) panel->refreshAction();
    });
    baseRefreshBtn_->addSubview(refresh);
    emptyCollection_->addSubview(baseRefreshBtn_);

    activity_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorStyle::Gray);
    activity_->setCenter({W / 2, 0});
    setTop(*activity_, desLabel_->frame().maxY() + 15);
    emptyCollection_->addSubview(activity_);

    presentScrollView_->setScrollEnabled(false);
    floatToolBarView_->setUserInteractionEnabled(false);
    isEmptyViewShow_ = true;
}

void PresentVerticalView::setMultipActiviting(std::int64_t state) {
    if (state < 0 || state > 3) return;
    emptyState_ = state;
    static const char* const texts[] = {"", PresentCollectionContentView::kLoadingText,
                                        PresentCollectionContentView::kFailedText,
                                        PresentCollectionContentView::kAnchorsEmptyText};
    if (desLabel_) desLabel_->setText(texts[state]);
    if (activity_) {
        if (state <= 1) {
            activity_->setHidesWhenStopped(false);
            activity_->startAnimating();
            activity_->setHidden(state == 0);
        } else {
            activity_->stopAnimating();
            activity_->setHidden(true);
        }
    }
    if (baseRefreshBtn_) baseRefreshBtn_->setHidden(state <= 1);
}

void PresentVerticalView::clearMutiTipViews() {
    for (const auto& view : {std::static_pointer_cast<ui::View>(logoView_), std::static_pointer_cast<ui::View>(desLabel_),
                             baseRefreshBtn_, std::static_pointer_cast<ui::View>(activity_),
                             std::static_pointer_cast<ui::View>(emptyCollection_)}) {
        if (view) view->removeFromSuperview();
    }
    logoView_ = nullptr;
    desLabel_ = nullptr;
    baseRefreshBtn_ = nullptr;
    activity_ = nullptr;
    emptyCollection_ = nullptr;
    isEmptyViewShow_ = false;
    emptyState_ = -1;
    contentViews_.clear();
}

void PresentVerticalView::refreshAction() {
    setMultipActiviting(1);
    auto owner = presentDelegate();
    if (!owner || !owner->respondsTo(PresentOwnerCall::ReloadGift)) return;
    auto weak = std::weak_ptr<PresentVerticalView>(sharedPanel());
    owner->reloadGiftSuc(
        [weak] {
            auto panel = weak.lock();
            if (panel && panel->isEmptyViewShow_) panel->handleLoadGiftSuccess();
        },
        [weak] {
            if (auto panel = weak.lock()) panel->setMultipActiviting(2);
        });
}

void PresentVerticalView::handleLoadGiftSuccess() {
    clearMutiTipViews();
    showFloatTooBar(nullptr);
    presentScrollView_->setScrollEnabled(true);
    floatToolBarView_->setUserInteractionEnabled(true);
    isEmptyViewShow_ = false;
}

void PresentVerticalView::handleLoadGiftFailed() {
    if (isEmptyViewShow_) setMultipActiviting(2);
}

// ---- data and pages

void PresentVerticalView::reloadPresentData(
    const std::string& key, const std::optional<std::vector<std::shared_ptr<QVUserPackObject>>>& packets,
    const std::optional<std::vector<std::shared_ptr<QVAudienceAnchorRankShowItem>>>& anchors,
    const std::optional<std::vector<std::shared_ptr<GiftRedPacketObject>>>& redPac, const OneAnchor& oneAnchor,
    std::int64_t type) {
    vOpenType_ = type;
    if (packets) {
        packs_ = *packets;
        packsGiven_ = true;
    }
    if (anchors) {
        anchors_.clear();
        for (const auto& anchor : *anchors)
            if (anchor) anchors_.push_back(std::static_pointer_cast<QVAudienceAnchorRankShowItem>(anchor->copy()));
    }
    if (redPac) redPackets_ = *redPac;
    // A recipient without an id counts as none.
    if (type == 1 && !oneAnchor.aId.value_or("").empty()) {
        isSelectAnchor_ = true;
        const std::string anchorId = oneAnchor.aId.value_or("");
        currentMultiActorItem_ = std::make_shared<QVAudienceAnchorRankShowItem>();
        currentMultiActorItem_->anchorId = base::String::make(anchorId);
        lastAnchorRow_ = oneAnchor.index.value_or(0);
        for (const auto& anchor : anchors_) {
            if (anchor->anchorId && anchor->anchorId->utf8() == anchorId) {
                anchor->isSelect = true;
                break;
            }
        }
        setAvatarBorder(true);
        showAnchorAvatar(oneAnchor.avatar, oneAnchor.faceUrl.value_or(""));
    }
    if (isEmptyViewShow_) handleLoadGiftSuccess();
    loadAllPresentDatas(key);
    if (type == 1) {
        setActiveTabIndex(1);
        handleTabSwitchScrollAnimated(false);
    }
}

void PresentVerticalView::loadAllPresentDatas(const std::string& key) {
    auto& catalogue = GiftCacheManager::shareInstance();
    std::vector<PageEntry> entries;
    if (auto sections = catalogue.getGiftsSectionObjectArray(key)) {
        for (std::size_t i = 0; i < sections->count(); ++i) {
            auto section = std::dynamic_pointer_cast<GiftsSectionObject>(sections->objectAtIndex(i));
            if (!section) continue;
            PageEntry entry;
            entry.section = section;
            if (section->giftsArray) {
                for (std::size_t k = 0; k < section->giftsArray->count(); ++k)
                    entry.sectionItems.push_back(section->giftsArray->objectAtIndex(k));
            }
            entries.push_back(std::move(entry));
        }
    }
    // The owner gives red-packet items only to the rooms that sell them.
    if (!redPackets_.empty()) {
        auto first = std::find_if(entries.begin(), entries.end(), [](const PageEntry& e) { return e.section != nullptr; });
        if (first != entries.end() && first->sectionItems.size() > 1) {
            first->sectionItems.insert(first->sectionItems.begin() + 2, redPackets_[0]);
            if (first->sectionItems.size() > 8 && redPackets_.size() > 1) first->sectionItems.push_back(redPackets_[1]);
        }
    }
    // Ids become catalogue gifts; an id the catalogue lacks is left out.
    for (auto& entry : entries) {
        std::vector<base::ObjectPtr> resolved;
        for (const auto& item : entry.sectionItems) {
            if (auto id = std::dynamic_pointer_cast<base::String>(item)) {
                if (auto gift = catalogue.getGiftObjectForkey(id->utf8())) resolved.push_back(gift);
            } else if (item) {
                resolved.push_back(item);
            }
        }
        entry.sectionItems = std::move(resolved);
    }
    if (canMultiPresent_) {
        PageEntry anchorsPage;
        anchorsPage.items.assign(anchors_.begin(), anchors_.end());
        entries.insert(entries.begin(), std::move(anchorsPage));
    } else if (packsGiven_) {
        PageEntry packetPage;
        packetPage.items.assign(packs_.begin(), packs_.end());
        entries.push_back(std::move(packetPage));
    }
    setUpCollectionViews(entries);
    layoutViews();
}

void PresentVerticalView::setUpCollectionViews(const std::vector<PageEntry>& entries) {
    if (entries.empty()) return;
    const double w = bounds().width();
    const double h = bounds().height();
    const bool tabRowHidden = canMultiPresent_ || entries.size() == 1;
    tabsView_->setHidden(tabRowHidden);
    if (tabRowHidden)
        presentScrollView_->setFrame({0, kHeaderHeight, w, h - kHeaderHeight});
    else
        presentScrollView_->setFrame({0, kHeaderHeight + kTabHeight, w, h - kHeaderHeight - kTabHeight});

    for (const auto& view : std::vector<std::shared_ptr<ui::View>>(presentScrollView_->subviews()))
        if (std::dynamic_pointer_cast<PresentCollectionContentView>(view)) view->removeFromSuperview();
    contentViews_.clear();
    contentViewOffsets_.clear();
    for (const auto& tab : tabs_) tab->removeFromSuperview();
    tabTitleViews_.clear();
    tabs_.clear();

    const double scale = gift_panel::layoutScale();
    auto weak = std::weak_ptr<PresentVerticalView>(sharedPanel());
    float x = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& entry = entries[i];
        auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
        layout->scrollDirection = ui::CollectionViewScrollDirection::Vertical;
        layout->itemSize = {kCellWidth, kCellHeight};
        layout->minimumInteritemSpacing = 9 * scale;
        layout->sectionInset = {12 * scale, 12 * scale, 12 * scale, 12 * scale};
        auto page = PresentCollectionContentView::create({x, 0, w, presentScrollView_->bounds().height()}, layout);
        x += static_cast<float>(w);
        page->setMyDelegate(std::static_pointer_cast<PresentVerticalView>(sharedView()));
        auto owner = presentDelegate();
        page->setIsLiveHouse(owner ? owner->isLiveHouse() : isLiveHouse_);
        page->setSelectBlock([weak](PresentCollectionContentView& view, PresentCell& cell, const ui::IndexPath& path,
                                    const base::ObjectPtr& item) {
            if (auto panel = weak.lock()) panel->didSelectPresentCell(view, cell, path, item);
        });
        presentScrollView_->addSubview(page);
        contentViews_.push_back(page);
        if (entry.section) {
            addTabView(entry.section->sectionName ? entry.section->sectionName->utf8() : std::string());
            page->setType(PresentCollectionContentView::kTypeGifts);
            page->setDataArray(entry.sectionItems);
        } else if (canMultiPresent_) {
            addTabView("");
            page->setType(PresentCollectionContentView::kTypeAnchors);
            page->setDataArray(entry.items);
        } else {
            addTabView(kPacketTabTitle);
            page->setType(PresentCollectionContentView::kTypePacket);
            page->setDataArray(entry.items);
        }
        contentViewOffsets_.push_back(page->contentOffset());
    }
    presentScrollView_->setContentSize({w * static_cast<double>(entries.size()), 0});
}

void PresentVerticalView::addTabView(const std::string& title) {
    auto label = ui::Label::create();
    label->setBackgroundColor(gfx::Color::clearColor());
    label->setFont(gift_panel::systemFont(14));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setTextColor(hex(0x424448));
    label->setText(title);
    auto tab = PresentTabView::create();
    tab->setClipsToBounds(true);
    tab->setDrawLine(title != kPacketTabTitle);
    tab->addSubview(label);
    const std::size_t index = tabs_.size();
    auto weak = std::weak_ptr<PresentVerticalView>(sharedPanel());
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addHandler([weak, index](ui::GestureRecognizer& r) {
        auto panel = weak.lock();
        if (panel && r.state() == ui::GestureRecognizerState::Ended) panel->handleTapGesture(index);
    });
    tab->addGestureRecognizer(tap);
    tabsView_->addSubview(tab);
    tabs_.push_back(tab);
    tabTitleViews_.push_back(label);
}

void PresentVerticalView::layoutViews() {
    layoutPresent();
    updateToolbar();
}

void PresentVerticalView::layoutPresent() {
    if (contentViews_.empty()) return;
    setupScrollToTop();
    if (!tabs_.empty()) {
        const double tw = bounds().width() / static_cast<double>(tabs_.size());
        const double th = tabsView_->bounds().height();
        for (std::size_t i = 0; i < tabs_.size(); ++i) {
            tabs_[i]->setFrame({static_cast<double>(i) * tw, 0, tw, th});
            tabTitleViews_[i]->setFrame(tabs_[i]->bounds());
            // A tab keeps one strip however often the row is laid out.
            for (const auto& sub : std::vector<std::shared_ptr<ui::View>>(tabs_[i]->subviews()))
                if (sub->tag() == kInsetShadowViewTag) sub->removeFromSuperview();
            makeInsetShadowWithRadiusColorDirections(*tabs_[i], 0.5, hex(0xe8e8e8), {"bottom"});
        }
        tabs_[0]->setSelected(true);
        const auto last = static_cast<std::size_t>(std::max<std::int64_t>(lastTabIndex_, 0));
        if (last < tabTitleViews_.size()) tabTitleViews_[last]->setTextColor(hex(0xffa000));
        tabBottomBarView_->setFrame({0, th - 3, tw, 3});
        tabBottomBarView_->setBackgroundColor(hex(0xffcb17));
        tabsView_->bringSubviewToFront(tabBottomBarView_);
    }
    bringSubviewToFront(tabsView_);
}

void PresentVerticalView::setupScrollToTop() {
    for (std::size_t i = 0; i < contentViews_.size(); ++i) contentViews_[i]->setScrollsToTop(i == activeTabIndex_);
}

std::shared_ptr<PresentTabView> PresentVerticalView::tabViewAtIndex(std::size_t index) const {
    return index < tabs_.size() ? tabs_[index] : nullptr;
}

void PresentVerticalView::handleTapGesture(std::size_t index) {
    setActiveTabIndex(index);
    handleTabSwitchScrollAnimated(false);
    hideKeyBoard();
}

void PresentVerticalView::setActiveTabIndex(std::size_t index) {
    if (tabs_.empty() || index == activeTabIndex_) return;
    lastTabIndex_ = static_cast<std::int64_t>(activeTabIndex_);
    activeTabIndex_ = index;
    setupScrollToTop();
    const std::size_t shown = std::min(index, tabs_.size() - 1);
    for (std::size_t i = 0; i < tabs_.size(); ++i) tabs_[i]->setSelected(i == shown);
    const auto last = static_cast<std::size_t>(lastTabIndex_);
    if (last < tabTitleViews_.size()) tabTitleViews_[last]->setTextColor(hex(0x424448));
    tabTitleViews_[shown]->setTextColor(hex(0xffa000));
}

void PresentVerticalView::handleTabSwitchScrollAnimated(bool animated) {
    const double w = bounds().width();
    const gfx::Point target{w * static_cast<double>(activeTabIndex_), 0};
    auto tab = tabViewAtIndex(std::min(activeTabIndex_, tabs_.empty() ? 0 : tabs_.size() - 1));
    const double th = tabsView_->bounds().height();
    auto weak = std::weak_ptr<PresentVerticalView>(sharedPanel());
    auto moveIndicator = [weak, tab, th] {
        auto panel = weak.lock();
        if (panel && tab) panel->tabBottomBarView_->setFrame({tab->frame().minX(), th - 3, tab->frame().width(), 3});
    };
    if (animated) {
        ui::View::animate(kSlideSeconds, [weak, moveIndicator, target] {
            moveIndicator();
            if (auto panel = weak.lock()) panel->presentScrollView_->setContentOffset(target);
        });
    } else {
        moveIndicator();
        if (vOpenType_ == 1) {
            presentScrollView_->setContentOffset(target);
        } else {
            ui::View::animate(kSlideSeconds, [weak, target] {
                if (auto panel = weak.lock()) panel->presentScrollView_->setContentOffset(target);
            });
        }
    }
    if (canMultiPresent_) {
        const bool giftPage = activeTabIndex_ > 0;
        setAvatarBorder(!giftPage);
        setSelectImBorder(giftPage);
        cribeLabel_->setText(giftPage ? kGiftsTitle : kRecipientTitle);
        return;
    }
    if (activeTabIndex_ < contentViews_.size() && contentViews_[activeTabIndex_]->showEmptyTip())
        hideFloatToolBar(nullptr);
    else
        showFloatTooBar(nullptr);
}

void PresentVerticalView::setAvatarBorder(bool framed) {
    if (!avartarImView_) return;
    avartarImView_->setBorderWidth(framed ? 1 : 0);
    avartarImView_->setBorderColor(framed ? hex(0xffcb17) : gfx::Color::clearColor());
}

void PresentVerticalView::setSelectImBorder(bool framed) {
    selectImView_->setBorderWidth(framed ? 1 : 0);
    selectImView_->setBorderColor(framed ? hex(0xffcb17) : gfx::Color::clearColor());
}

void PresentVerticalView::showAnchorAvatar(const std::shared_ptr<gfx::Image>& image, const std::string& faceUrl) {
    if (!avartarImView_) return;
    if (image) {
        ImageViewQVAdd::setImageWithContentMode(*avartarImView_, image);
        return;
    }
    if (auto web = std::dynamic_pointer_cast<QVWebImageView>(avartarImView_)) {
        web->setContentMode(ui::ContentMode::ScaleAspectFill);
        web->setImageWithURL(faceUrl, gift_panel::skinImage("toolbar_portrait_none"), nullptr);
    }
}

void PresentVerticalView::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (scrollView.tag() != kPagerTag) return;
    const double width = scrollView.bounds().width();
    if (width <= 0) return;
    const double pages = std::round(scrollView.contentSize().width / width);
    currentTabIndex_ = std::clamp(scrollView.contentOffset().x / width, 0.0, std::max(0.0, pages - 1));
    updateTabIndicator();
}

void PresentVerticalView::updateTabIndicator() {
    if (tabs_.empty()) return;
    const auto i = std::min(static_cast<std::size_t>(currentTabIndex_), tabs_.size() - 1);
    const double fraction = currentTabIndex_ - std::floor(currentTabIndex_);
    const auto next = i + 1 >= tabs_.size() ? tabs_.size() - 1 : i + 1;
    const double from = tabs_[i]->center().x;
    const double to = tabs_[next]->center().x;
    tabBottomBarView_->setCenter({from + fraction * (to - from), tabBottomBarView_->center().y});
}

void PresentVerticalView::scrollViewWillBeginDragging(ui::ScrollView& scrollView) {
    if (scrollView.tag() == kPagerTag) hideMultiPopType(0);
}

void PresentVerticalView::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    if (scrollView.tag() != kPagerTag) return;
    const double width = scrollView.bounds().width();
    if (width <= 0) return;
    const auto page = static_cast<std::int64_t>(std::floor((scrollView.contentOffset().x - width / 2) / width) + 1);
    setActiveTabIndex(static_cast<std::size_t>(std::max<std::int64_t>(page, 0)));
    handleTabSwitchScrollAnimated(true);
}

void PresentVerticalView::collectionDidScroll(gfx::Point offset) {
    if (activeTabIndex_ < contentViewOffsets_.size()) contentViewOffsets_[activeTabIndex_] = offset;
}

void PresentVerticalView::updateAnchorsWithImage(const std::shared_ptr<gfx::Image>& image, const std::string& faceUrl,
                                                 std::int64_t index, const std::string& anchorId) {
    if (anchorId.empty()) return;
    isSelectAnchor_ = true;
    currentMultiActorItem_ = std::make_shared<QVAudienceAnchorRankShowItem>();
    currentMultiActorItem_->anchorId = base::String::make(anchorId);
    lastAnchorRow_ = index;
    setAvatarBorder(true);
    showAnchorAvatar(image, faceUrl);
    for (const auto& anchor : anchors_) anchor->isSelect = anchor->anchorId && anchor->anchorId->utf8() == anchorId;
    if (!contentViews_.empty()) contentViews_[0]->setDataArray({anchors_.begin(), anchors_.end()});
    setActiveTabIndex(1);
    handleTabSwitchScrollAnimated(false);
}

void PresentVerticalView::updatePacketWith(const std::vector<std::shared_ptr<QVUserPackObject>>& packets) {
    packs_ = packets;
    packsGiven_ = true;
    if (!contentViews_.empty()) contentViews_.back()->setDataArray({packs_.begin(), packs_.end()});
}

std::shared_ptr<GiftObject> PresentVerticalView::getGiftObject(const base::ObjectPtr& item) {
    if (auto gift = std::dynamic_pointer_cast<GiftObject>(item)) return gift;
    if (auto pack = std::dynamic_pointer_cast<QVUserPackObject>(item)) return pack->gift;
    return nullptr;
}

void PresentVerticalView::hideMultiPopType(std::int64_t) {}

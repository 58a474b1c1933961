#include "app/Room/Guardian/RMPatronusViewController.h"

#include <chrono>
#include <cmath>

#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/NetWork/ErrorQVAppError.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/NetWork/Socket/SocketIO/SocketIOCenter.h"
#include "app/QVCore/QVProfile.h"
#include "app/Room/Guardian/GuardianText.h"
#include "app/Room/Guardian/QVPatronusDetailObj.h"
#include "app/Room/Guardian/QVPatronusProduct.h"
#include "app/Room/Guardian/RMPatronusViewModel.h"
#include "app/Room/Guardian/Views/HonorLook.h"
#include "app/Room/Guardian/Views/HonorProductView.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/QVWebImageView.h"
#include "app/Tools/Views/QVBlockAlertView.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

QV_REGISTER_CLASS(RMPatronusViewController)

namespace {

constexpr const char* kPermissionCellIdentifier = "PermissionCellIdentifier";
constexpr double kSheetAvatar = 58;
constexpr std::int64_t kMaxMonths = 24;
constexpr double kMaxMonthsHUDSeconds = 2;

const std::shared_ptr<const std::vector<std::int64_t>>& sheetMonths() {
    static const auto months = std::make_shared<const std::vector<std::int64_t>>(std::vector<std::int64_t>{1, 3, 6, 12});
    return months;
}

std::shared_ptr<gfx::Image> genderImage(std::int64_t gender) {
    if (gender == 0) return ImageResource::QVImageNamed("boy");
    if (gender == 1) return ImageResource::QVImageNamed("girl");
    return nullptr;
}

} // namespace

std::shared_ptr<RMPatronusViewController> RMPatronusViewController::create() {
    auto made = std::make_shared<RMPatronusViewController>();
    made->setTransitioningDelegate(std::weak_ptr<ui::ViewControllerTransitioningDelegate>(made));
    made->setModalPresentationStyle(ui::ModalPresentationStyle::Custom);
    std::weak_ptr<RMPatronusViewController> weak = made;
    made->patronusViewModel()->setBuyStateObserver([weak](std::uint64_t, std::uint64_t) {
        if (auto self = weak.lock()) self->onStateChanged();
    });
    return made;
}

RMPatronusViewController::RMPatronusViewController() = default;

RMPatronusViewController::~RMPatronusViewController() {
    if (patronusViewModel_) patronusViewModel_->setBuyStateObserver(nullptr);
}

std::shared_ptr<RMPatronusViewController> RMPatronusViewController::strongSelf() {
    return std::static_pointer_cast<RMPatronusViewController>(shared_from_this());
}

const std::shared_ptr<RMPatronusViewModel>& RMPatronusViewController::patronusViewModel() {
    if (!patronusViewModel_) patronusViewModel_ = std::make_shared<RMPatronusViewModel>();
    return patronusViewModel_;
}

// ---- views

const std::shared_ptr<ui::Button>& RMPatronusViewController::closeButton() {
    if (!closeButton_) {
        closeButton_ = ui::Button::create(ui::ButtonType::Custom, {});
        closeButton_->setImage(ImageResource::QVImageNamed("recommend_guide_delete"));
        closeButton_->imageView()->setContentMode(ui::ContentMode::ScaleAspectFit);
        closeButton_->setBackgroundColor(gfx::Color::clearColor());
        std::weak_ptr<RMPatronusViewController> weak = strongSelf();
        closeButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
            if (auto self = weak.lock()) self->closeButtonClicked();
        });
        view()->addSubview(closeButton_);
    }
    return closeButton_;
}

const std::shared_ptr<QVWebImageView>& RMPatronusViewController::avatarImageView() {
    if (!avatarImageView_) {
        avatarImageView_ = QVWebImageView::create({});
        avatarImageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
        avatarImageView_->setCornerRadius(kSheetAvatar / 2);
        avatarImageView_->setClipsToBounds(true);
        view()->addSubview(avatarImageView_);
    }
    return avatarImageView_;
}

const std::shared_ptr<ui::ImageView>& RMPatronusViewController::genderImageView() {
    if (!genderImageView_) {
        genderImageView_ = ui::ImageView::create(nullptr);
        genderImageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
        genderImageView_->setCornerRadius(6);
        genderImageView_->setClipsToBounds(true);
        genderImageView_->setBorderColor(gfx::Color::whiteColor());
        genderImageView_->setBorderWidth(1);
        view()->addSubview(genderImageView_);
    }
    return genderImageView_;
}

const std::shared_ptr<ui::Label>& RMPatronusViewController::nameLabel() {
    if (!nameLabel_) {
        nameLabel_ = honor_look::label(18, QVColorFromHex(0x000000));
        view()->addSubview(nameLabel_);
    }
    return nameLabel_;
}

const std::shared_ptr<ui::Label>& RMPatronusViewController::titleLabel() {
    if (!titleLabel_) {
        titleLabel_ = honor_look::label(16, QVColorFromHex(0x000000));
        view()->addSubview(titleLabel_);
    }
    return titleLabel_;
}

const std::shared_ptr<HonorProductView>& RMPatronusViewController::productView() {
    if (!productView_) {
        productView_ = std::make_shared<HonorProductView>();
        std::weak_ptr<RMPatronusViewController> weak = strongSelf();
        productView_->setProductSelectedBlock([weak](ui::Button&, std::int64_t months) {
            auto self = weak.lock();
            if (!self) return;
            self->patronusViewModel()->setSelectedMonth(months);
            self->updatePriceInfomation();
        });
        view()->addSubview(productView_);
    }
    return productView_;
}

const std::shared_ptr<ui::Label>& RMPatronusViewController::priceLabel() {
    if (!priceLabel_) {
        priceLabel_ = honor_look::label(12, QVColorFromHex(0x424444));
        view()->addSubview(priceLabel_);
    }
    return priceLabel_;
}

const std::shared_ptr<ui::Label>& RMPatronusViewController::validDateLabel() {
    if (!validDateLabel_) {
        validDateLabel_ = honor_look::label(12, QVColorFromHex(0x424444));
        view()->addSubview(validDateLabel_);
    }
    return validDateLabel_;
}

const std::shared_ptr<ui::Label>& RMPatronusViewController::featurelabe() {
    if (!featurelabe_) {
        featurelabe_ = honor_look::label(16, QVColorFromHex(0x424448));
        view()->addSubview(featurelabe_);
    }
    return featurelabe_;
}

const std::shared_ptr<ui::CollectionView>& RMPatronusViewController::rightsView() {
    if (!rightsView_) {
        auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
        rightsLayout_ = layout;
        layout->scrollDirection = ui::CollectionViewScrollDirection::Horizontal;
        layout->minimumLineSpacing = 0;
        layout->minimumInteritemSpacing = 0;
        rightsView_ = ui::CollectionView::create({}, layout);
        rightsView_->setBackgroundColor(gfx::Color::clearColor());
        rightsView_->registerCellClass<RMPermissionsCollectionCell>(kPermissionCellIdentifier);
        auto self = strongSelf();
        rightsView_->setDataSource(std::weak_ptr<ui::CollectionViewDataSource>(self));
        rightsView_->setDelegate(std::weak_ptr<ui::CollectionViewDelegate>(self));
        view()->addSubview(rightsView_);
    }
    return rightsView_;
}

const std::shared_ptr<ui::Button>& RMPatronusViewController::commitButton() {
    if (!commitButton_) {
        commitButton_ = honor_look::button("", 16);
        commitButton_->setTitleColor(QVColorFromHex(0x000000));
        commitButton_->setBackgroundColor(QVColorFromHex(0xFFD855));
        commitButton_->setCornerRadius(4);
        commitButton_->setClipsToBounds(true);
        std::weak_ptr<RMPatronusViewController> weak = strongSelf();
        commitButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
            if (auto self = weak.lock()) self->_commitButtonClick();
        });
        view()->addSubview(commitButton_);
    }
    return commitButton_;
}

// ---- life cycle

void RMPatronusViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(gfx::Color::whiteColor());
    patronusViewModel()->room = room;
    closeButton();
    avatarImageView()->setImage(ImageResource::QVImageNamed("morenFace"));
    titleLabel()->setText(guardianText("选择购买时长"));
    productView();
    priceLabel();
    validDateLabel();
    featurelabe()->setText(guardianText("守护神独享特权"));
    layoutSheet();
}

void RMPatronusViewController::viewDidLayoutSubviews() {
    BaseViewController::viewDidLayoutSubviews();
    layoutSheet();
}

void RMPatronusViewController::layoutSheet() {
    const gfx::Rect sheet = view()->bounds();
    const auto& p = padding_;
    const double inner = sheet.width() - p.left - p.right;
    closeButton()->setFrame({sheet.width() - 50, 0, 50, 50});
    const gfx::Rect avatar{p.left, p.top, kSheetAvatar, kSheetAvatar};
    avatarImageView()->setFrame(avatar);
    if (genderImageView_) genderImageView_->setFrame({avatar.maxX() - 4 - 12, avatar.maxY() - 12, 12, 12});
    if (nameLabel_) {
        nameLabel_->setFrame({avatar.maxX() + 10, avatar.midY() - 10, sheet.width() - p.right - avatar.maxX() - 10, 20});
    }
    const double titleTop = avatar.maxY() + 25;
    titleLabel()->setFrame({p.left, titleTop, inner, 18});
    productView()->setFrame({p.left, titleTop + 18 + 15, inner, 34});
    const double priceTop = productView()->frame().maxY() + 15;
    // Lines 12 apart as drawn; our fonts need 16 points for a 12-point line.
    priceLabel()->setFrame({p.left, priceTop - 2, inner, 16});
    validDateLabel()->setFrame({p.left, priceTop + 12 + 15 - 2, inner, 16});
    const double headingTop = priceTop + 12 + 15 + 12 + 25;
    featurelabe()->setFrame({p.left, headingTop, inner, 16});
    if (rightsView_) {
        const gfx::Rect grid{p.left, headingTop + 16 + 7.5, inner, 86};
        if (!(rightsView_->frame() == grid)) {
            rightsView_->setFrame(grid);
            spreadPrivileges();
        }
    }
    if (commitButton_) commitButton_->setFrame({p.left, sheet.height() - p.bottom - 44, inner, 44});
}

void RMPatronusViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    patronusViewModel()->patronusList = patronusList_;
    std::weak_ptr<RMPatronusViewController> weak = strongSelf();
    patronusViewModel()->requestForGetPatronsaintConfigWithComplete(
        [weak] {
            auto self = weak.lock();
            if (!self) return;
            if (!self->productView()->productMonths()) {
                self->productView()->setProductMonths(sheetMonths());
                self->patronusViewModel()->setSelectedMonth(1);
            }
            self->updateBaseInfomation();
        },
        [weak](const base::Error& error) {
            auto self = weak.lock();
            if (!self) return;
            self->showTimedHUD(true, titleForError(error));
            self->closeLater(nullptr);
        });
}

void RMPatronusViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    if (tipAlertView_) {
        auto alert = tipAlertView_;
        tipAlertView_ = nullptr;
        alert->dismissWithClickedButtonIndex(0, true);
    }
}

void RMPatronusViewController::closeLater(std::function<void()> then) {
    // The delayed close holds the sheet until it runs.
    auto self = strongSelf();
    base::DispatchQueue::main().after(std::chrono::milliseconds(static_cast<int>(kCloseDelaySeconds * 1000)),
                                      [self, then] { self->dismissCurrentViewControllerWithComplete(then); });
}

void RMPatronusViewController::closeButtonClicked() { dismissCurrentViewControllerw(); }

void RMPatronusViewController::dismissCurrentViewControllerw() { dismissCurrentViewControllerWithComplete(nullptr); }

void RMPatronusViewController::dismissCurrentViewControllerWithComplete(std::function<void()> complete) {
    if (!presentingViewController()) {
        if (complete) complete();
        return;
    }
    dismissViewController(true, std::move(complete));
}

// ---- filling

void RMPatronusViewController::onStateChanged() {
    if (isViewLoaded()) updateBaseInfomation();
}

void RMPatronusViewController::updateBaseInfomation() {
    const auto& model = patronusViewModel();
    auto placeholder = ImageResource::QVImageNamed("morenFace");
    avatarImageView()->setImageWithURL(model->avatarUrl(), placeholder, placeholder);
    genderImageView()->setImage(genderImage(model->gender()));
    genderImageView()->setHidden(!genderImage(model->gender()));
    nameLabel()->setText(model->nickName());
    commitButton()->setEnabled(!purchasing_);
    switch (model->buyState()) {
    case RMPatronusViewModel::kBuy: commitButton()->setTitle(guardianText("购买守护")); break;
    case RMPatronusViewModel::kNotify: commitButton()->setTitle(guardianText("通知我")); break;
    case RMPatronusViewModel::kExtend: commitButton()->setTitle(guardianText("延长守护")); break;
    case RMPatronusViewModel::kRecharge: commitButton()->setTitle(guardianText("充值")); break;
    default: break;
    }
    rightsView();
    layoutSheet();
    updatePriceInfomation();
}

void RMPatronusViewController::updatePriceInfomation() {
    const auto& model = patronusViewModel();
    priceLabel()->setAttributedText(model->priceText());
    if (model->buyState() == RMPatronusViewModel::kNotify) {
        validDateLabel()->setAttributedText(nullptr);
        validDateLabel()->setText(guardianText("点击通知我，有名额时会收到通知。"));
    } else {
        validDateLabel()->setAttributedText(model->validDateText());
    }
    spreadPrivileges();
}

// ---- committing

void RMPatronusViewController::_commitButtonClick() {
    if (purchasing_) return;
    const auto& model = patronusViewModel();
    auto product = model->selectedProduct();
    const auto state = model->buyState();
    if (!product) return;
    const auto held = static_cast<std::int64_t>(std::ceil(static_cast<float>(model->remainDays()) / 30.0f));
    if (held + static_cast<std::int64_t>(product->validTimeInterval) > kMaxMonths && state != RMPatronusViewModel::kRecharge) {
        showTimedHUD(true, guardianText("最长只可守护24个月"), kMaxMonthsHUDSeconds);
        return;
    }
    buyPatronusWithProduct(product, state);
}

void RMPatronusViewController::buyPatronusWithProduct(const std::shared_ptr<QVPatronusProduct>& product,
                                                      std::uint64_t state) {
    switch (state) {
    case RMPatronusViewModel::kBuy:
    case RMPatronusViewModel::kExtend: {
        if (tipAlertView_) return;
        auto alert = QVBlockAlertView::create("", "无论未来的直播是一帆风顺还是艰难险阻，我都会一直陪你一起度过，一直守护着你，不离不弃。",
                                              std::string("考虑一下"), {std::string("我愿意！")});
        std::weak_ptr<RMPatronusViewController> weak = strongSelf();
        alert->setClickedButtonBlock([weak, product, state](std::int64_t index) {
            auto self = weak.lock();
            if (!self) return;
            // Answered: the next commit may ask again.
            self->tipAlertView_ = nullptr;
            if (index == 0) return;
            QVAnalytics::shared().logEvent(state == RMPatronusViewModel::kBuy ? "guard_buy_ido" : "guard_buy_prolong");
            self->_v2BuyPatronsaintWithProduct(product, state);
        });
        tipAlertView_ = alert;
        alert->show();
        break;
    }
    case RMPatronusViewModel::kNotify: requestToNotify(); break;
    case RMPatronusViewModel::kRecharge: requestToRecharge(); break;
    default: break;
    }
}

void RMPatronusViewController::_v2BuyPatronsaintWithProduct(const std::shared_ptr<QVPatronusProduct>& product,
                                                            std::uint64_t /*type*/) {
    auto anchorId = room ? room->anchorUserID() : nullptr;
    if (!anchorId || anchorId->utf8().empty() || !product || purchasing_) return;
    purchasing_ = true;
    commitButton()->setEnabled(false);
    showTimedHUD(true, "正在购买...");
    std::weak_ptr<RMPatronusViewController> weak = strongSelf();
    const std::int64_t price = product->price;
    LiveHouseRequestManager::v2BuyPatronsaintWithAnchorID(
        anchorId->utf8(), product->validTimeInterval,
        [weak, price](const base::ObjectPtr& data) {
            auto self = weak.lock();
            if (!self) return;
            self->purchasing_ = false;
            self->commitButton()->setEnabled(true);
            self->removeAllHUDViews(true);
            if (auto current = QVProfile::currentProfile()) {
                auto copy = std::dynamic_pointer_cast<QVProfile>(current->copy());
                // The server's balance when it gives one, else ours lowered by the price.
                auto coins = numberForKey(ModelValueDictionary(data), "coins");
                std::int64_t balance = coins ? coins->longLongValue() : current->idealMoney - price;
                if (copy) {
                    copy->idealMoney = balance < 0 ? 0 : balance;
                    QVProfile::setCurrentProfile(copy);
                }
            }
            SocketIOCenter::getInstance().getPatronList();
            self->showTimedHUD(true, guardianText("购买成功"));
            self->closeLater([weak] {
                auto sheet = weak.lock();
                if (sheet && sheet->buyPatronusSuccessBlock) sheet->buyPatronusSuccessBlock();
            });
        },
        [weak](const base::Error& error) {
            auto self = weak.lock();
            if (!self) return;
            self->purchasing_ = false;
            self->commitButton()->setEnabled(true);
            self->removeAllHUDViews(true);
            self->showTimedHUD(true, titleForError(error));
        });
}

void RMPatronusViewController::requestToNotify() {
    showChrysanthemumHUD(true);
    QVAnalytics::shared().logEvent("guard_buy_notify");
    auto roomId = room ? room->roomID() : nullptr;
    std::weak_ptr<RMPatronusViewController> weak = strongSelf();
    LiveHouseRequestManager::sendGetPatronPrompt(
        roomId ? roomId->utf8() : std::string(),
        [weak] {
            auto self = weak.lock();
            if (!self) return;
            self->removeAllHUDViews(true);
            self->showTimedHUD(true, "好的，到时候我会通知您");
        },
        [weak](const base::Error& error) {
            auto self = weak.lock();
            if (!self) return;
            self->removeAllHUDViews(true);
            self->dealWithError(&error);
        });
}

void RMPatronusViewController::requestToRecharge() { goRecharge(); }

void RMPatronusViewController::goRecharge() {
    std::weak_ptr<RMPatronusViewController> weak = strongSelf();
    dismissCurrentViewControllerWithComplete([weak] {
        auto self = weak.lock();
        if (self && self->gotoRechargeBlock) self->gotoRechargeBlock();
    });
}

// ---- the privilege grid

int RMPatronusViewController::numberOfItemsInSection(ui::CollectionView&, int) {
    return static_cast<int>(patronusViewModel()->permissionsItems().size());
}

std::shared_ptr<ui::CollectionViewCell> RMPatronusViewController::cellForItemAtIndexPath(ui::CollectionView& view,
                                                                                         const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<RMPermissionsCollectionCell>(view.dequeueReusableCell(kPermissionCellIdentifier, path));
    const auto& items = patronusViewModel()->permissionsItems();
    if (!cell || path.item() < 0 || static_cast<std::size_t>(path.item()) >= items.size()) return cell;
    const auto& item = items[static_cast<std::size_t>(path.item())];
    cell->titleLabel()->setText(item->localizedName);
    cell->imageView()->setImage(item->isAvailable() ? item->highlightedImage : item->normalImage);
    cell->tipImageView()->setHidden(item->type != 4);
    return cell;
}

std::optional<gfx::Size> RMPatronusViewController::sizeForItemAtIndexPath(ui::CollectionView&, const ui::IndexPath&) {
    return gfx::Size{45, 77.5};
}

std::optional<gfx::EdgeInsets> RMPatronusViewController::insetForSectionAtIndex(ui::CollectionView&, int) {
    return gfx::EdgeInsets{};
}

void RMPatronusViewController::spreadPrivileges() {
    // The spacing spreads the cells over the whole width.
    if (!rightsView_ || !rightsLayout_) return;
    const double n = static_cast<double>(patronusViewModel()->permissionsItems().size());
    rightsLayout_->minimumLineSpacing = n > 1 ? (rightsView_->bounds().width() - n * 45) / (n - 1) : 0;
    rightsView_->reloadData();
}

// ---- transitions

std::shared_ptr<ui::ViewControllerAnimatedTransitioning> RMPatronusViewController::animationControllerForPresentedController(
    const std::shared_ptr<ui::ViewController>&, const std::shared_ptr<ui::ViewController>&) {
    return std::static_pointer_cast<RMPatronusViewController>(shared_from_this());
}

std::shared_ptr<ui::ViewControllerAnimatedTransitioning> RMPatronusViewController::animationControllerForDismissedController(
    const std::shared_ptr<ui::ViewController>&) {
    return std::static_pointer_cast<RMPatronusViewController>(shared_from_this());
}

double RMPatronusViewController::transitionDuration(const ui::TransitionContext&) const { return kTransitionSeconds; }

void RMPatronusViewController::animateTransition(const std::shared_ptr<ui::TransitionContext>& context) {
    auto container = context->containerView();
    const gfx::Rect area = container->bounds();
    std::weak_ptr<RMPatronusViewController> weak = strongSelf();
    if (context->isPresenting()) {
        backColorView_ = std::make_shared<ui::View>(area);
        backColorView_->setBackgroundColor(gfx::Color::fromWhite(0, 0.6));
        backColorView_->setAlpha(0);
        auto tap = std::make_shared<ui::TapGestureRecognizer>();
        tap->addHandler([weak](ui::GestureRecognizer& r) {
            auto self = weak.lock();
            if (self && r.state() == ui::GestureRecognizerState::Ended) self->dismissCurrentViewControllerw();
        });
        backColorView_->addGestureRecognizer(tap);
        container->addSubview(backColorView_);
        auto sheet = view();
        const gfx::Rect place{0, area.height() - kSheetHeight, area.width(), kSheetHeight};
        sheet->setFrame({place.minX(), place.minY() + kSheetHeight, place.width(), place.height()});
        container->addSubview(sheet);
        auto dim = backColorView_;
        ui::View::animateWithSpring(
            kTransitionSeconds, 0, 0.75, 0.5, ui::AnimationOptions{},
            [dim, sheet, place] {
                dim->setAlpha(1);
                sheet->setFrame(place);
            },
            [context](bool) { context->completeTransition(!context->transitionWasCancelled()); });
        return;
    }
    auto sheet = view();
    auto dim = backColorView_;
    ui::View::animate(
        kTransitionSeconds,
        [sheet, dim, area] {
            gfx::Rect frame = sheet->frame();
            sheet->setFrame({frame.minX(), area.height(), frame.width(), frame.height()});
            if (dim) dim->setAlpha(0);
        },
        [context, weak, container](bool) {
            const bool done = !context->transitionWasCancelled();
            context->completeTransition(done);
            if (!done) return;
            container->removeFromSuperview();
            if (auto self = weak.lock()) {
                if (self->backColorView_) self->backColorView_->removeFromSuperview();
                self->backColorView_ = nullptr;
            }
        });
}

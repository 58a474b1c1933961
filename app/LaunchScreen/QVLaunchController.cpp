#include "app/LaunchScreen/QVLaunchController.h"

#include <chrono>

#include "app/LaunchScreen/QVLAdAsset.h"
#include "app/LaunchScreen/QVLAdManager.h"
#include "app/LaunchScreen/QVLRootView.h"
#include "app/LaunchScreen/QVLUtility.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/Number.h"
#include "platform/base/URL.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StatusBar.h"

QVLaunchControllerDelegate::~QVLaunchControllerDelegate() = default;

const std::shared_ptr<QVLaunchController>& QVLaunchController::sharedInstance() {
    static const std::shared_ptr<QVLaunchController> controller = make();
    return controller;
}

std::shared_ptr<QVLaunchController> QVLaunchController::make() {
    auto controller = std::make_shared<QVLaunchController>(Passkey{});
    controller->guideManager_.setDelegate(controller);
    return controller;
}

QVLaunchController::QVLaunchController(Passkey)
    : rootView_(QVLRootView::create(ui::Screen::main().bounds())),
      adManager_(QVLAdManager::sharedInstance()),
      guideManager_(QVLGuideManager::sharedInstance()),
      launchOptions_(base::MutableDictionary::make()) {}

bool QVLaunchController::applicationDidFinishLaunchingWithOptions(const base::Dictionary* launchOptions) {
    launchOptions_ = launchOptions ? launchOptions->mutableCopy() : base::MutableDictionary::make();
    auto container = _fromContainerView();
    auto switchValue = QVLUtility::dictionaryObjectForKey<base::Number>(launchOptions, kQVLSLaunchOptionsSwitchKey);
    const bool on = switchValue ? switchValue->boolValue() : true;
    if (!container || !rootView_ || !on) return true;

    container->addSubview(rootView_);
    rootView_->showView(_coverView());
    stage_ = Stage::Covering;
    // The cover, the guide video and the ads are dark or coloured: a light clock.
    ui::StatusBar::shared().setCoveringStyle(ui::StatusBarStyle::LightContent);
    if (_shouldDisplayGuideWithOptions(nullptr)) {
        guideManager_.fetch();
    } else if (_shouldDisplayAdWithOptions(nullptr)) {
        std::shared_ptr<QVLAdAsset> first;
        if (auto manager = adManager(); manager && manager->assets() && !manager->assets()->empty()) {
            first = manager->assets()->front();
        }
        _showAdViewWithAsset(first);
    } else {
        _finishLaunchingDelay(kCoverSeconds);
    }
    return true;
}

void QVLaunchController::finishLaunching() { _finishLaunchingDelay(kFinishSeconds); }

void QVLaunchController::QVLGuideManagerDidFinishLoading(QVLGuideManager&,
                                                         const std::vector<std::shared_ptr<QVLGuideAsset>>& assets) {
    _showGuideViewWithAssets(assets);
}

void QVLaunchController::QVLGuideManagerDidFailWithError(QVLGuideManager&, const base::Error&) {
    _finishLaunchingDelay(kCoverSeconds);
}

std::shared_ptr<ui::View> QVLaunchController::_coverView() {
    auto cover = QVLCoverView::create(ui::Screen::main().bounds());
    if (auto name = QVLUtility::launchImageNameWithOrientation(QVLUtility::kOrientationPortrait)) {
        cover->setImage(ImageResource::imageNamed(*name));
    }
    return cover;
}

std::shared_ptr<ui::View> QVLaunchController::_fromContainerView() {
    auto delegate = delegate_.lock();
    return delegate ? delegate->launchingFromContainer(*this) : nullptr;
}

bool QVLaunchController::_shouldDisplayGuideWithOptions(const base::Dictionary* options) {
    auto delegate = delegate_.lock();
    return delegate && delegate->shouldDisplayGuideWithOptions(*this, options).value_or(false);
}

bool QVLaunchController::_shouldDisplayAdWithOptions(const base::Dictionary* options) {
    auto delegate = delegate_.lock();
    return delegate && delegate->shouldDisplayAdWithOptions(*this, options).value_or(false);
}

void QVLaunchController::_showGuideViewWithAssets(const std::vector<std::shared_ptr<QVLGuideAsset>>& assets) {
    auto view = assets.empty() ? nullptr : _guideViewWithAssets(assets);
    if (!view) {
        _finishLaunchingDelay(kCoverSeconds);
        return;
    }
    rootView_->showView(view);
}

void QVLaunchController::_showAdViewWithAsset(const std::shared_ptr<QVLAdAsset>& asset) {
    auto view = asset && asset->isValid() ? _adViewWithAsset(asset) : nullptr;
    if (!view) {
        _finishLaunchingDelay(kCoverSeconds);
        return;
    }
    rootView_->showView(view);
    if (asset->link()) launchOptions_->setObjectForKey(asset->link(), kQVLaunchOptionsLinkKey);
}

std::shared_ptr<ui::View> QVLaunchController::_guideViewWithAssets(
    const std::vector<std::shared_ptr<QVLGuideAsset>>& assets) {
    auto delegate = delegate_.lock();
    return delegate ? delegate->guideViewWithAssets(*this, assets) : nullptr;
}

std::shared_ptr<ui::View> QVLaunchController::_adViewWithAsset(const std::shared_ptr<QVLAdAsset>& asset) {
    auto delegate = delegate_.lock();
    return delegate ? delegate->adViewWithAssets(*this, {asset}) : nullptr;
}

void QVLaunchController::_finishLaunchingDelay(double seconds) {
    // A tap and a time-out of the same ad both ask; the first one counts.
    if (stage_ != Stage::Covering) return;
    stage_ = Stage::Finishing;
    if (auto delegate = delegate_.lock()) delegate->willFinishLaunchingWithOptions(*this, launchOptions_);
    auto me = shared_from_this();
    auto delay = std::chrono::duration_cast<base::Duration>(std::chrono::duration<double>(seconds));
    base::DispatchQueue::main().after(delay, [me] {
        while (!me->rootView_->subviews().empty()) me->rootView_->subviews().back()->removeFromSuperview();
        me->rootView_->removeFromSuperview();
        me->stage_ = Stage::Finished;
        ui::StatusBar::shared().setCoveringStyle(std::nullopt);
        if (auto delegate = me->delegate_.lock()) delegate->didFinishLaunchingWithOptions(*me, me->launchOptions_);
    });
}

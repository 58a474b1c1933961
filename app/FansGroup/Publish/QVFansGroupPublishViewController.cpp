#include "app/FansGroup/Publish/QVFansGroupPublishViewController.h"

#include <algorithm>
#include <mutex>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "app/AppBox/Persistence/QVAppPersistence.h"
#include "app/BaseUI/QVNotificationDisplayManager.h"
#include "app/Emoticons/EmotionSelectView.h"
#include "app/Emoticons/EmotionTool.h"
#include "app/FansGroup/PhotoPicker/ALAssetImage.h"
#include "app/FansGroup/PhotoPicker/QVALAsset.h"
#include "app/FansGroup/Publish/QVPublishService.h"
#include "app/FansGroup/Publish/QVpublishImageContentView.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/Room/Views/QVMessageTextView.h"
#include "app/Tools/Category/BarButtonItemCustomImage.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/ToolsHelper.h"
#include "app/Tools/Views/QVBlockAlertView.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/DispatchGroup.h"
#include "platform/base/DispatchQueue.h"
#include "platform/gfx/Image.h"
#include "platform/media/PhotoAsset.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"

QV_REGISTER_CLASS(QVFansGroupPublishViewController, QV_METHOD(requestToSend))

namespace {

constexpr double kComposerSide = 12;
constexpr double kComposerTextTop = 16;
constexpr double kComposerTextHeight = 100;
constexpr double kComposerCountGap = 30;
constexpr double kComposerCountHeight = 20;
constexpr double kComposerTopInset = 64;

const gfx::Color& composerGrey() {
    static const gfx::Color color = QVColorFromHex(0x828282);
    return color;
}

std::mutex& composerHookMutex() {
    static std::mutex mutex;
    return mutex;
}
QVFansGroupPublishViewController::PreviewPresenter& composerPreviewPresenter() {
    static QVFansGroupPublishViewController::PreviewPresenter presenter;
    return presenter;
}

// Where a picked entry's full-size picture comes from: the camera photo, or
// the library picture still to be decoded.
struct ComposerPictureSource {
    std::shared_ptr<gfx::Image> camera;
    std::shared_ptr<media::PhotoAsset> asset;
};

} // namespace

void QVFansGroupPublishViewController::setPreviewPresenter(PreviewPresenter presenter) {
    std::lock_guard lock(composerHookMutex());
    composerPreviewPresenter() = std::move(presenter);
}

std::shared_ptr<QVFansGroupPublishViewController> QVFansGroupPublishViewController::create() {
    auto composer = std::make_shared<QVFansGroupPublishViewController>();
    composer->build();
    return composer;
}

QVFansGroupPublishViewController::QVFansGroupPublishViewController() = default;

QVFansGroupPublishViewController::~QVFansGroupPublishViewController() = default;

void QVFansGroupPublishViewController::build() {
    auto me = std::static_pointer_cast<QVFansGroupPublishViewController>(shared_from_this());
    std::weak_ptr<QVFansGroupPublishViewController> weak = me;
    const gfx::Rect screen = ui::Screen::main().bounds();
    const double width = screen.width();

    contentScrollView_ = std::make_shared<ui::ScrollView>(gfx::Rect{0, 0, width, screen.height()});
    contentScrollView_->setBackgroundColor(gfx::Color::whiteColor());
    contentScrollView_->setAlwaysBounceVertical(true);
    contentScrollView_->setContentInset({kComposerTopInset, 0, 0, 0});
    // The page runs under the bars: its first lines start below them.
    contentScrollView_->setContentOffset({0, -kComposerTopInset});
    contentScrollView_->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(me));

    textView_ = QVMessageTextView::create({kComposerSide, kComposerTextTop, width - 2 * kComposerSide, kComposerTextHeight});
    textView_->setPlaceHolder("要不要再说点什么...");
    textView_->setPlaceHolderTextColor(composerGrey());
    textView_->setTextViewDelegate(std::static_pointer_cast<ui::TextViewDelegate>(me));
    textView_->setReturnKeyType(ui::ReturnKeyType::Send);
    textView_->setFont(typeset::Font::systemFont(17));
    textView_->setBackgroundColor(gfx::Color::whiteColor());
    contentScrollView_->addSubview(textView_);

    const gfx::Rect textFrame = textView_->frame();
    textCountLabel_ = ui::Label::create(
        {textFrame.minX(), textFrame.maxY() + kComposerCountGap, textFrame.width(), kComposerCountHeight});
    textCountLabel_->setBackgroundColor(gfx::Color::clearColor());
    textCountLabel_->setFont(typeset::Font::systemFont(10));
    textCountLabel_->setTextAlignment(ui::TextAlignment::Right);
    textCountLabel_->setTextColor(composerGrey());
    contentScrollView_->addSubview(textCountLabel_);

    auto icon = ImageResource::imageForKey("publish_photo_icon");
    const gfx::Size iconSize = icon ? icon->size() : gfx::Size{};
    imageIconView_ = ui::ImageView::create(icon);
    imageIconView_->setFrame({kComposerSide, textCountLabel_->frame().midY() - iconSize.height / 2, iconSize.width,
                              iconSize.height});
    contentScrollView_->addSubview(imageIconView_);
    imageCountLabel_ = ui::Label::create(
        {imageIconView_->frame().maxX() + 4, imageIconView_->frame().minY(), 100, iconSize.height});
    imageCountLabel_->setBackgroundColor(gfx::Color::clearColor());
    imageCountLabel_->setFont(typeset::Font::systemFont(10));
    imageCountLabel_->setTextColor(QVColorFromHex(0x9d9e9f));
    contentScrollView_->addSubview(imageCountLabel_);

    imageContentView_ = QVpublishImageContentView::create({kComposerSide, imageIconView_->frame().maxY() + 12,
                                                           width - 2 * kComposerSide, (width - 32) / 3 * 4 + 8});
    contentScrollView_->addSubview(imageContentView_);

    emotionTool_ = EmotionTool::create({0, 0, width, kEmotionToolHeight});
    emotionTool_->emotionBtnClick = [weak](bool) {
        if (auto composer = weak.lock()) composer->switchEmotionKeyboard();
    };
    textView_->setInputAccessoryView(emotionTool_);

    contentScrollView_->setContentSize({contentScrollView_->bounds().width(), imageContentView_->frame().maxY()});
}

void QVFansGroupPublishViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    std::weak_ptr<QVFansGroupPublishViewController> weak =
        std::static_pointer_cast<QVFansGroupPublishViewController>(shared_from_this());
    view()->setBackgroundColor(QVColorFromHex(0xf1f1f1));
    // The back item asks before leaving, also where the composer is the root of what was presented.
    setGoBackBarButtonItem();
    auto sendItem = BarButtonItemCustomImage::rsBarButtonItemWithTitle("发布", nullptr, nullptr, nullptr, self(),
                                                                      base::Selector::named("requestToSend"));
    sendButton_ = sendItem ? std::dynamic_pointer_cast<ui::Button>(sendItem->customView()) : nullptr;
    if (sendButton_) sendButton_->setEnabled(!assetsArray_.empty());
    setRightBarButtonItem(sendItem);
    setTitle("照片动态");
    view()->addSubview(contentScrollView_);
    view()->sendSubviewToBack(contentScrollView_);
    imageContentView_->setSelectBlock([weak](std::int64_t index) {
        if (auto composer = weak.lock()) composer->selectGridItem(index);
    });
    imageContentView_->setCloseBlock([weak](const base::ObjectPtr& object) {
        auto composer = weak.lock();
        if (auto asset = std::dynamic_pointer_cast<QVALAsset>(object); composer && asset)
            composer->requestToChangeSelect(asset);
    });
    refreshTextCount();
}

// Pushed over the album entry's grid, whose own top bar hides the navigation
// bar, the composer shows the bar with its buttons and hides it again going back.
void QVFansGroupPublishViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    auto nav = navigationController();
    if (!nav || !nav->isNavigationBarHidden()) return;
    barWasHidden_ = true;
    nav->setNavigationBarHidden(false, animated);
}

// ---- Pictures

void QVFansGroupPublishViewController::setAssetsArray(std::vector<std::shared_ptr<QVALAsset>> assets) {
    assetsArray_ = std::move(assets);
    refreshAssets();
}

void QVFansGroupPublishViewController::refreshAssets() {
    if (sendButton_) sendButton_->setEnabled(!assetsArray_.empty() && !sending_);
    imageContentView_->reloadData(assetsArray_);
    auto count = typeset::AttributedString::make(fmt::format("{}/{}", assetsArray_.size(), kMaxPictures),
                                                 {typeset::Font::systemFont(10), QVColorFromHex(0x9d9e9f)});
    count->setForegroundColor({0, 1}, QVColorFromHex(0xFFA000));
    imageCountLabel_->setAttributedText(count);
}

void QVFansGroupPublishViewController::requestToChangeSelect(const std::shared_ptr<QVALAsset>& asset) {
    if (!asset) return;
    asset->setIsSlected(false);
    std::erase(assetsArray_, asset);
    if (auto delegate = publishDelegate()) delegate->reloadSelectAssets(assetsArray_);
    refreshAssets();
}

std::int64_t QVFansGroupPublishViewController::requestToSelectedCount() {
    return static_cast<std::int64_t>(assetsArray_.size());
}

// The composer only ever gives pictures up through the preview.
bool QVFansGroupPublishViewController::canSelectAsset(bool) { return false; }

bool QVFansGroupPublishViewController::canDeleteAsset() const { return assetsArray_.size() > 1; }

void QVFansGroupPublishViewController::selectGridItem(std::int64_t index) {
    if (index < 0 || static_cast<std::size_t>(index) > assetsArray_.size()) return;
    if (index == 0) {
        if (auto delegate = publishDelegate()) delegate->saveLastContent(textView_->text());
        // Pushed onto the picker, it goes back to the picker; as its own root it opens the album.
        auto nav = navigationController();
        if (nav && nav->viewControllers().size() >= 2 && nav->topViewController().get() == this) {
            if (barWasHidden_) nav->setNavigationBarHidden(true, true);
            nav->popViewController(true);
            return;
        }
        openAlbumEntry();
        return;
    }
    PreviewPresenter presenter;
    {
        std::lock_guard lock(composerHookMutex());
        presenter = composerPreviewPresenter();
    }
    if (presenter) presenter(*this, assetsArray_, index - 1);
}

void QVFansGroupPublishViewController::openAlbumEntry() {
    if (albumEntry_ || presentedViewController()) return;
    albumEntry_ = QVImagePickerNavController::initWithDefault(0);
    albumEntry_->setParentNav(std::static_pointer_cast<ui::ViewController>(shared_from_this()));
    albumEntry_->setImagePickerNavDelegate(
        std::static_pointer_cast<QVFansGroupPublishViewController>(shared_from_this()));
    presentViewController(albumEntry_, true);
}

void QVFansGroupPublishViewController::addPicked(const std::vector<std::shared_ptr<QVALAsset>>& assets) {
    albumEntry_ = nullptr;
    dismissViewController(true);
    // The new picks follow the pictures already there, up to the maximum.
    for (const auto& asset : assets) {
        if (static_cast<std::int64_t>(assetsArray_.size()) >= kMaxPictures) break;
        if (asset && std::find(assetsArray_.begin(), assetsArray_.end(), asset) == assetsArray_.end())
            assetsArray_.push_back(asset);
    }
    refreshAssets();
}

void QVFansGroupPublishViewController::imagePickerNavControllerDidFinishPickingWithAssetsArray(
    QVImagePickerNavController& controller, const std::vector<std::shared_ptr<QVALAsset>>& assets) {
    if (&controller == albumEntry_.get()) addPicked(assets);
}

void QVFansGroupPublishViewController::imagePickerControllerDidFinishPickingFormCamera(
    QVImagePickerNavController& controller, const std::shared_ptr<gfx::Image>& photo) {
    if (&controller == albumEntry_.get() && photo) addPicked({QVALAsset::initWithFromCameraImage(photo)});
}

void QVFansGroupPublishViewController::imagePickerNavControllerDidCancel(QVImagePickerNavController& controller) {
    if (&controller != albumEntry_.get()) return;
    albumEntry_ = nullptr;
    dismissViewController(true);
}

void QVFansGroupPublishViewController::imagePickerControllerDidFinishPickingImage(
    ui::ImagePickerController& picker, const std::shared_ptr<gfx::Image>& image) {
    if (auto entry = albumEntry_)
        entry->imagePickerControllerDidFinishPickingMediaWithInfo(picker, image);
    else
        picker.dismissViewController(true);
}

void QVFansGroupPublishViewController::imagePickerControllerDidCancel(ui::ImagePickerController& picker) {
    picker.dismissViewController(true);
}

// ---- Text

void QVFansGroupPublishViewController::setLastContent(std::string content) {
    lastContent_ = std::move(content);
    textView_->setText(lastContent_);
    refreshTextCount();
}

void QVFansGroupPublishViewController::refreshTextCount() {
    const std::int64_t count = ToolsHelper::stringLen(textView_->text());
    if (count <= kMaxTextLength) {
        textCountLabel_->setTextColor(composerGrey());
        textCountLabel_->setText(fmt::format("还能输入{}个字", kMaxTextLength - count));
    } else {
        textCountLabel_->setTextColor(QVColorFromHex(0xFF333A));
        textCountLabel_->setText(fmt::format("已超{}个字", count - kMaxTextLength));
    }
}

bool QVFansGroupPublishViewController::shouldChangeTextInRange(ui::TextView&, base::Range, const std::string& replacement) {
    if (replacement == "\n") {
        requestToSend();
        return false;
    }
    return true;
}

void QVFansGroupPublishViewController::textViewDidChange(ui::TextView& view) {
    if (&view == textView_.get()) refreshTextCount();
}

void QVFansGroupPublishViewController::scrollViewWillBeginDragging(ui::ScrollView& scrollView) {
    if (&scrollView == contentScrollView_.get()) view()->endEditing(true);
}

void QVFansGroupPublishViewController::switchEmotionKeyboard() {
    if (textView_->inputView()) {
        textView_->setInputView(nullptr);
        emotionKeyboard_ = nullptr;
    } else {
        const double width = ui::Screen::main().bounds().width();
        emotionKeyboard_ = EmotionSelectView::create({0, 0, width, kEmotionKeyboardHeight});
        emotionKeyboard_->setBackgroundColor(QVColorFromHex(0xf1f1f1));
        emotionKeyboard_->setBorderWidth(1);
        emotionKeyboard_->setBorderColor(QVColorFromRGBA(224, 224, 226, 1));
        emotionKeyboard_->setEmotionCellDelegate(
            std::static_pointer_cast<QVFansGroupPublishViewController>(shared_from_this()));
        emotionKeyboard_->layoutEmotions();
        textView_->setInputView(emotionKeyboard_);
    }
    textView_->reloadInputViews();
    textView_->becomeFirstResponder();
}

void QVFansGroupPublishViewController::replaceText(std::size_t start, std::size_t end, const std::string& replacement) {
    const std::u16string text = typeset::toUtf16(textView_->text());
    start = std::min(start, text.size());
    end = std::clamp(end, start, text.size());
    const std::u16string inserted = typeset::toUtf16(replacement);
    textView_->setText(typeset::toUtf8(text.substr(0, start) + inserted + text.substr(end)));
    textView_->setSelectedRange({start + inserted.size(), 0});
    refreshTextCount();
}

void QVFansGroupPublishViewController::didSelectedEmotion(const std::string& code) {
    if (textView_->isEditing()) {
        textView_->insertText(code);
        refreshTextCount();
        return;
    }
    const base::Range selection = textView_->selectedRange();
    replaceText(selection.location, selection.location + selection.length, code);
}

void QVFansGroupPublishViewController::sentEmotion() { requestToSend(); }

// A whole emoticon code before the cursor goes at once; a "]" that closes no
// code goes alone.
void QVFansGroupPublishViewController::deleteBack() {
    const std::u16string text = typeset::toUtf16(textView_->text());
    const base::Range selection = textView_->selectedRange();
    if (selection.length > 0) {
        replaceText(selection.location, selection.location + selection.length, {});
        return;
    }
    const std::size_t cursor = selection.location > text.size() ? 0 : selection.location;
    if (cursor == 0) return;
    if (text[cursor - 1] == u']' && text.size() >= 2 && cursor >= 2) {
        for (std::size_t k = cursor - 1; k-- > 0;) {
            if (text[k] == u']') break;
            if (text[k] == u'[') {
                replaceText(k, cursor, {});
                return;
            }
        }
    }
    // One character, a surrogate pair whole.
    std::size_t start = cursor - 1;
    if (start > 0 && text[start] >= 0xDC00 && text[start] <= 0xDFFF && text[start - 1] >= 0xD800 &&
        text[start - 1] <= 0xDBFF)
        --start;
    replaceText(start, cursor, {});
}

// ---- Sending

void QVFansGroupPublishViewController::showNotice(const std::string& text) {
    QVNotificationDisplayManager::sharedManager().showNotificationWithContentDisplayLevel(
        text, QVNotificationDisplayManager::kDisplayLevelDefault);
}

void QVFansGroupPublishViewController::requestToSend() {
    textView_->resignFirstResponder();
    QVNotificationDisplayManager::sharedManager().setBackgroundColor(QVColorFromRGBA(255, 216, 98, 0.9));
    if (sending_) return;
    if (assetsArray_.empty()) {
        showNotice(kNoPictureNotice);
        return;
    }
    const std::string text = textView_->text();
    if (ToolsHelper::stringLen(text) > kMaxTextLength) {
        showNotice(kTooLongNotice);
        return;
    }
    // The full-size pictures are decoded off the main queue, side by side; an
    // entry whose picture cannot be made is left out.
    auto sources = std::make_shared<std::vector<ComposerPictureSource>>();
    for (const auto& asset : assetsArray_) {
        if (!asset) continue;
        sources->push_back({asset->imageFromCamera(), asset->imageFromCamera() ? nullptr : asset->asset()});
    }
    auto pictures = std::make_shared<std::vector<std::shared_ptr<gfx::Image>>>(sources->size());
    sending_ = true;
    if (sendButton_) sendButton_->setEnabled(false);
    base::DispatchGroup group;
    for (std::size_t k = 0; k < sources->size(); ++k) {
        base::DispatchQueue::global().async(group, [sources, pictures, k] {
            const auto& source = (*sources)[k];
            (*pictures)[k] = source.camera ? source.camera : source.asset ? fullSizeImage(*source.asset) : nullptr;
        });
    }
    std::weak_ptr<QVFansGroupPublishViewController> weak =
        std::static_pointer_cast<QVFansGroupPublishViewController>(shared_from_this());
    group.notify(base::DispatchQueue::main(), [weak, pictures, text] {
        auto composer = weak.lock();
        if (!composer) return;
        composer->sending_ = false;
        std::vector<std::shared_ptr<gfx::Image>> made;
        for (const auto& picture : *pictures)
            if (picture) made.push_back(picture);
        if (made.empty()) {
            composer->refreshAssets();
            composer->showNotice(kUnreadableNotice);
            return;
        }
        composer->publish(text, made);
    });
}

void QVFansGroupPublishViewController::publish(const std::string& text,
                                               const std::vector<std::shared_ptr<gfx::Image>>& images) {
    auto service = QVAppPersistence::getInstance().serviceAs<QVPublishService>(QVAppPersistence::ServiceKind::Publish);
    if (!service || !service->sendPublishItem(text, images)) {
        spdlog::warn("composer: no publish queue is open");
        refreshAssets();
        showTimedHUD(true, "发布失败，请稍后重试");
        return;
    }
    if (auto navigator = QVApp::sharedApp().navigator()) navigator->switchToHomeTab(0);
}

// ---- Leaving

void QVFansGroupPublishViewController::goBack() {
    view()->endEditing(true);
    if (alertView_) return;
    auto alert = QVBlockAlertView::create("", "退出此次编辑？", std::string("取消"), {"退出"});
    std::weak_ptr<QVFansGroupPublishViewController> weak =
        std::static_pointer_cast<QVFansGroupPublishViewController>(shared_from_this());
    std::weak_ptr<ui::AlertView> weakAlert = alert;
    alert->setClickedButtonBlock([weak, weakAlert](std::int64_t index) {
        if (auto navigator = QVApp::sharedApp().navigator())
            if (auto shown = weakAlert.lock()) std::erase(navigator->alertViewArray(), shown);
        auto composer = weak.lock();
        if (!composer) return;
        composer->alertView_ = nullptr;
        if (index != 1) return;
        // Nothing is kept: the screen just goes.
        auto nav = composer->navigationController();
        if (nav && nav->presentingViewController()) {
            nav->dismissViewController(true);
        } else if (nav && nav->viewControllers().size() >= 2) {
            nav->popViewController(true);
        } else {
            composer->dismissViewController(true);
        }
    });
    if (auto navigator = QVApp::sharedApp().navigator()) navigator->alertViewArray().push_back(alert);
    alertView_ = alert;
    alert->show();
}

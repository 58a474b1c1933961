#pragma once
// The photo-post composer "照片动态": a text of up to 500 counted characters
// (printable ASCII counts half) with emoticons, above a three-column grid of
// the picked pictures (one to nine) behind an "add" item. "发布" hands the text
// and the pictures to the signed-in user's publish queue and switches to the
// follow tab. Openers make it with create(), give it the picked pictures and
// a publishDelegate, and present it in a navigation controller of its own or
// push it. Main thread; the full-size pictures are made off it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/BaseUI/BaseViewController.h"
#include "app/Emoticons/EmotionCellDelegate.h"
#include "app/FansGroup/PhotoPicker/QVImagePickerNavController.h"
#include "app/FansGroup/PhotoPicker/QVPhotoPickerProtocols.h"
#include "platform/ui/TextView.h"

namespace ui {
class Button;
class ImageView;
class Label;
class ScrollView;
} // namespace ui
class EmotionSelectView;
class EmotionTool;
class QVALAsset;
class QVBlockAlertView;
class QVFGFeedItem;
class QVMessageTextView;
class QVpublishImageContentView;

// What the composer tells the screen that opened it (all optional; the
// composer calls the first two, the flying-pictures hooks are the opener's own).
class QVFGPubishProtocol {
public:
    virtual ~QVFGPubishProtocol() = default;
    // The unsent text, when the "add" item is tapped.
    virtual void saveLastContent(const std::string& content) { (void)content; }
    // The pictures left after one was removed.
    virtual void reloadSelectAssets(const std::vector<std::shared_ptr<QVALAsset>>& assets) { (void)assets; }
    // A mood post to show at once.
    virtual void requestToAddMood(const std::shared_ptr<QVFGFeedItem>& item) { (void)item; }
    // A photo post about to fly into the list: where its pictures land.
    virtual gfx::Rect publishImagesAnimationWillBegin(const std::shared_ptr<QVFGFeedItem>& item) {
        (void)item;
        return {};
    }
    virtual void publishAnimationDidEnd() {}
};

class QVFansGroupPublishViewController : public BaseViewController,
                                         public ui::TextViewDelegate,
                                         public ui::ScrollViewDelegate,
                                         public EmotionCellDelegate,
                                         public QVAssetSelectProtocol,
                                         public QVImagePickerButtomToolProtocol,
                                         public QVImagePickerNavControllerDelegate {
    QV_CLASS(QVFansGroupPublishViewController, BaseViewController)
public:
    static constexpr std::int64_t kMaxTextLength = 500;
    static constexpr std::int64_t kMaxPictures = 9;
    static constexpr double kEmotionKeyboardHeight = 216;
    static constexpr double kEmotionToolHeight = 44;
    static constexpr const char* kNoPictureNotice = "至少需要发送一张图片";
    static constexpr const char* kTooLongNotice = "字数超出限制";
    static constexpr const char* kUnreadableNotice = "图片读取失败，请重新选择";

    // Builds the views; openers use this.
    static std::shared_ptr<QVFansGroupPublishViewController> create();
    QVFansGroupPublishViewController();
    ~QVFansGroupPublishViewController() override;

    const std::vector<std::shared_ptr<QVALAsset>>& assetsArray() const { return assetsArray_; }
    void setAssetsArray(std::vector<std::shared_ptr<QVALAsset>> assets);
    const std::string& lastContent() const { return lastContent_; }
    void setLastContent(std::string content);
    std::shared_ptr<QVFGPubishProtocol> publishDelegate() const { return publishDelegate_.lock(); }
    void setPublishDelegate(std::weak_ptr<QVFGPubishProtocol> delegate) { publishDelegate_ = std::move(delegate); }

    const std::shared_ptr<ui::ScrollView>& contentScrollView() const { return contentScrollView_; }
    const std::shared_ptr<QVMessageTextView>& textView() const { return textView_; }
    const std::shared_ptr<QVpublishImageContentView>& imageContentView() const { return imageContentView_; }
    const std::shared_ptr<EmotionTool>& emotionTool() const { return emotionTool_; }
    const std::shared_ptr<EmotionSelectView>& emotionKeyboard() const { return emotionKeyboard_; }
    const std::shared_ptr<ui::Label>& textCountLabel() const { return textCountLabel_; }
    const std::shared_ptr<ui::Label>& imageCountLabel() const { return imageCountLabel_; }
    const std::shared_ptr<ui::ImageView>& imageIconView() const { return imageIconView_; }
    const std::shared_ptr<ui::Button>& sendButton() const { return sendButton_; }
    const std::shared_ptr<QVBlockAlertView>& alertView() const { return alertView_; }
    // While the pictures of a send are being made.
    bool isSending() const { return sending_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The send action of "发布", the return key and the emoticon keyboard.
    void requestToSend();
    void goBack() override;
    // The emoticon button: the emoticon keyboard in place of the keys, or back.
    void switchEmotionKeyboard();
    // The character line, from the text.
    void refreshTextCount();

    // ---- Text view
    bool shouldChangeTextInRange(ui::TextView& view, base::Range range, const std::string& replacement) override;
    void textViewDidChange(ui::TextView& view) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;

    // ---- Emoticon keyboard
    void didSelectedEmotion(const std::string& code) override;
    void sentEmotion() override;
    void deleteBack() override;

    // ---- The preview's questions
    void requestToChangeSelect(const std::shared_ptr<QVALAsset>& asset) override;
    std::int64_t requestToSelectedCount() override;
    bool canSelectAsset(bool showMessage) override;
    bool canDeleteAsset() const;
    void requestToConfirm() override {}

    // ---- The album entry opened by the "add" item of a composer that is its own root
    void imagePickerNavControllerDidFinishPickingWithAssetsArray(
        QVImagePickerNavController& controller, const std::vector<std::shared_ptr<QVALAsset>>& assets) override;
    void imagePickerNavControllerDidCancel(QVImagePickerNavController& controller) override;
    void imagePickerControllerDidFinishPickingFormCamera(QVImagePickerNavController& controller,
                                                         const std::shared_ptr<gfx::Image>& photo) override;
    // The camera the album entry opens reports here; the photo goes on to the entry.
    void imagePickerControllerDidFinishPickingImage(ui::ImagePickerController& picker,
                                                    const std::shared_ptr<gfx::Image>& image) override;
    void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override;

    // A tap on item `index` of the grid: 0 the "add" item, then the pictures.
    void selectGridItem(std::int64_t index);

    // Opens the preview of the pictures at `index`, with the composer as its
    // selection owner; set by the app at start-up.
    using PreviewPresenter = std::function<void(QVFansGroupPublishViewController& composer,
                                                const std::vector<std::shared_ptr<QVALAsset>>& assets,
                                                std::int64_t index)>;
    static void setPreviewPresenter(PreviewPresenter presenter);

private:
    void build();
    void refreshAssets();
    void showNotice(const std::string& text);
    void publish(const std::string& text, const std::vector<std::shared_ptr<gfx::Image>>& images);
    void openAlbumEntry();
    void addPicked(const std::vector<std::shared_ptr<QVALAsset>>& assets);
    // Replaces the UTF-16 range [start, end) of the text and puts the cursor after it.
    void replaceText(std::size_t start, std::size_t end, const std::string& replacement);

    std::vector<std::shared_ptr<QVALAsset>> assetsArray_;
    std::string lastContent_;
    std::weak_ptr<QVFGPubishProtocol> publishDelegate_;
    std::shared_ptr<ui::ScrollView> contentScrollView_;
    std::shared_ptr<QVMessageTextView> textView_;
    std::shared_ptr<QVpublishImageContentView> imageContentView_;
    std::shared_ptr<EmotionTool> emotionTool_;
    std::shared_ptr<EmotionSelectView> emotionKeyboard_;
    std::shared_ptr<QVBlockAlertView> alertView_;
    std::shared_ptr<ui::Label> textCountLabel_;
    std::shared_ptr<ui::Label> imageCountLabel_;
    std::shared_ptr<ui::ImageView> imageIconView_;
    std::shared_ptr<ui::Button> sendButton_;
    std::shared_ptr<QVImagePickerNavController> albumEntry_;
    bool sending_ = false;
    // The bar was hidden by the screen below (the album entry's grid) when the composer came.
    bool barWasHidden_ = false;
};

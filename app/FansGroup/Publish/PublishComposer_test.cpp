// The photo-post composer: the counting rule and its line, the notices that
// stop a send, the emoticon keyboard's delete, the picture grid and count,
// what "发布" hands to the publish queue (pictures that cannot be made left
// out), leaving and the "add" item.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/AppBox/Persistence/QVAppPersistence.h"
#include "app/BaseUI/QVNotificationBar.h"
#include "app/BaseUI/QVNotificationDisplayManager.h"
#include "app/Emoticons/EmotionSelectView.h"
#include "app/Emoticons/EmotionTool.h"
#include "app/FansGroup/PhotoPicker/QVALAsset.h"
#include "app/FansGroup/PhotoPicker/testing/PhotoLibraryFolder.h"
#include "app/FansGroup/Publish/QVFansGroupPublishViewController.h"
#include "app/FansGroup/Publish/QVImagePreViewViewController.h"
#include "app/FansGroup/Publish/QVPublishImage.h"
#include "app/FansGroup/Publish/QVPublishItem.h"
#include "app/FansGroup/Publish/QVPublishService.h"
#include "app/FansGroup/Publish/QVpublishImageCell.h"
#include "app/FansGroup/Publish/QVpublishImageContentView.h"
#include "app/NetWork/BaseRequestEnvironment.h"
#include "app/QVCore/testing/CoreTestEnvironment.h"
#include "app/QVCore/testing/RecordingAppNavigator.h"
#include "app/Room/Views/QVMessageTextView.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/String.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "platform/media/PhotoAsset.h"
#include "platform/typeset/AttributedString.h"
#include "platform/ui/AlertCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace {

using namespace std::chrono_literals;

std::shared_ptr<QVALAsset> cameraPicture(int width, int height) {
    return QVALAsset::initWithFromCameraImage(gfx::Image::withBitmap(gfx::Bitmap(width, height), 1));
}

// The grid's cell of item `item` as it shows now.
std::shared_ptr<QVpublishImageCell> gridCell(QVFansGroupPublishViewController& composer, int item) {
    auto& grid = static_cast<ui::CollectionView&>(*composer.imageContentView());
    grid.layoutIfNeeded();
    return std::dynamic_pointer_cast<QVpublishImageCell>(grid.cellForItemAtIndexPath(ui::IndexPath::forItem(item, 0)));
}

std::string hanText(int count) {
    std::string out;
    for (int k = 0; k < count; ++k) out += "字";
    return out;
}

class RecordingPublishDelegate : public QVFGPubishProtocol {
public:
    void saveLastContent(const std::string& content) override { saved.push_back(content); }
    void reloadSelectAssets(const std::vector<std::shared_ptr<QVALAsset>>& assets) override {
        remaining.push_back(assets.size());
    }
    std::vector<std::string> saved;
    std::vector<std::size_t> remaining;
};

class PublishComposer : public qvcore_testing::CoreTestEnvironment {
protected:
    void SetUp() override {
        CoreTestEnvironment::SetUp();
        savedEnvironment_ = baseRequestEnvironment();
        auto& environment = baseRequestEnvironment();
        environment = BaseRequestEnvironment{};
        // Nothing listens there: the queue keeps the post and waits to retry.
        environment.apiUrl = [] { return std::string("http://127.0.0.1:9/"); };
        QVApp::sharedApp().setNavigator(navigator_);
        ui::AlertCenter::shared().reset();
        window_ = ui::Window::create({0, 0, 375, 667});
        window_->makeKeyAndVisible();
        QVNotificationDisplayManager::sharedManager().resetForTesting(window_);
        ASSERT_TRUE(QVAppPersistence::getInstance().switchToUser("42"));
        startToken_ = base::NotificationCenter::defaultCenter().addObserver(
            std::string(kFansGroupStartSendNotification), nullptr, [this](const base::Notification& notification) {
                if (auto item = std::dynamic_pointer_cast<QVPublishItem>(notification.object)) started_.push_back(item);
            });
    }
    void TearDown() override {
        startToken_ = {};
        QVAppPersistence::getInstance().close();
        window_->setRootViewController(nullptr);
        window_->setHidden(true);
        ui::AlertCenter::shared().reset();
        baseRequestEnvironment() = savedEnvironment_;
        CoreTestEnvironment::TearDown();
    }

    // The composer as the root of a navigation controller presented over a plain screen.
    std::shared_ptr<QVFansGroupPublishViewController> present(std::vector<std::shared_ptr<QVALAsset>> assets) {
        root_ = std::make_shared<ui::ViewController>();
        window_->setRootViewController(root_);
        auto composer = QVFansGroupPublishViewController::create();
        composer->setPublishDelegate(delegate_);
        composer->setAssetsArray(std::move(assets));
        root_->presentViewController(ui::NavigationController::create(composer), false);
        window_->layoutTree();
        return composer;
    }

    static void type(QVFansGroupPublishViewController& composer, const std::string& text) {
        composer.textView()->setText(text);
        composer.textViewDidChange(*composer.textView());
    }

    // Sends and waits until the pictures are made and handed on (or refused).
    static void send(QVFansGroupPublishViewController& composer) {
        composer.requestToSend();
        base::RunLoop::main().runUntil([&] { return !composer.isSending(); }, 20s);
    }
    // Waits for the queue to start the post of `text` that the composer handed over
    // (posts of earlier cases may start again as they retry).
    std::shared_ptr<QVPublishItem> waitForPost(const std::string& text) {
        std::shared_ptr<QVPublishItem> found;
        base::RunLoop::main().runUntil(
            [&] {
                for (const auto& item : started_)
                    if (item->text && item->text->utf8() == text) found = item;
                return found != nullptr;
            },
            20s);
        return found;
    }

    static std::vector<std::string> notices() {
        std::vector<std::string> out;
        for (const auto& bar : QVNotificationDisplayManager::sharedManager().notifications())
            out.push_back(bar->content());
        return out;
    }
    std::size_t tabSwitches() const {
        return std::ranges::count(navigator_->calls(), RecordingAppNavigator::Call{"switchToHomeTab", {"0"}});
    }

    BaseRequestEnvironment savedEnvironment_;
    std::shared_ptr<RecordingAppNavigator> navigator_ = std::make_shared<RecordingAppNavigator>();
    std::shared_ptr<RecordingPublishDelegate> delegate_ = std::make_shared<RecordingPublishDelegate>();
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::ViewController> root_;
    base::ObserverToken startToken_;
    std::vector<std::shared_ptr<QVPublishItem>> started_;
};

TEST_F(PublishComposer, TextsAreCountedWithAsciiAtHalfAndTooLongOnesAreRefused) {
    struct Case {
        std::string text;
        std::string line;
        bool over;
        bool sent;
    };
    const std::vector<Case> cases = {
        {"a", "还能输入500个字", false, true},
        {std::string(1000, 'a'), "还能输入0个字", false, true},
        {hanText(500), "还能输入0个字", false, true},
        {hanText(501), "已超1个字", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        started_.clear();
        navigator_->clear();
        QVNotificationDisplayManager::sharedManager().resetForTesting(window_);
        auto composer = present({cameraPicture(40, 30)});
        type(*composer, c.text);
        EXPECT_EQ(composer->textCountLabel()->text(), c.line);
        EXPECT_EQ(composer->textCountLabel()->textColor(), c.over ? QVColorFromHex(0xFF333A) : QVColorFromHex(0x828282));
        send(*composer);
        if (c.sent) {
            EXPECT_TRUE(waitForPost(c.text));
            EXPECT_EQ(tabSwitches(), 1u);
            EXPECT_TRUE(notices().empty());
        } else {
            EXPECT_EQ(notices(), std::vector<std::string>{"字数超出限制"});
            EXPECT_EQ(tabSwitches(), 0u);
        }
        EXPECT_EQ(QVNotificationDisplayManager::sharedManager().backgroundColor(), QVColorFromRGBA(255, 216, 98, 0.9));
        root_->dismissViewController(false);
    }
}

TEST_F(PublishComposer, ATypedLineBreakSendsAndStaysOutOfTheText) {
    auto composer = present({cameraPicture(40, 30)});
    ASSERT_TRUE(composer->textView()->becomeFirstResponder());
    composer->textView()->insertText("周末");
    composer->textView()->handleEditingKey(ui::EditingKey::Return, {});
    base::RunLoop::main().runUntil([&] { return !composer->isSending(); }, 20s);
    EXPECT_EQ(composer->textView()->text(), "周末");
    EXPECT_TRUE(waitForPost("周末"));
    EXPECT_EQ(tabSwitches(), 1u);
}

TEST_F(PublishComposer, TheEmoticonKeyboardDeletesACodeWholeAndAStrayBracketAlone) {
    struct Case {
        std::string text;
        std::string after;
    };
    const Case cases[] = {{"[微笑]", ""}, {"a]", "a"}, {"[a]b]", "[a]b"}, {"]", ""}, {"好[微笑", "好[微"}};
    auto composer = present({cameraPicture(40, 30)});
    for (const auto& c : cases) {
        type(*composer, c.text);
        composer->textView()->setSelectedRange({typeset::toUtf16(c.text).size(), 0});
        composer->deleteBack();
        EXPECT_EQ(composer->textView()->text(), c.after) << c.text;
    }
    // At the start nothing goes; a chosen code goes in at the cursor.
    type(*composer, "ab");
    composer->textView()->setSelectedRange({0, 0});
    composer->deleteBack();
    EXPECT_EQ(composer->textView()->text(), "ab");
    composer->textView()->setSelectedRange({1, 0});
    composer->didSelectedEmotion("[微笑]");
    EXPECT_EQ(composer->textView()->text(), "a[微笑]b");
    // The emoticon button swaps the 216-point keyboard in and out.
    composer->switchEmotionKeyboard();
    ASSERT_TRUE(composer->emotionKeyboard());
    EXPECT_EQ(composer->textView()->inputView().get(), composer->emotionKeyboard().get());
    EXPECT_EQ(composer->emotionKeyboard()->frame().height(), 216);
    EXPECT_EQ(composer->textView()->inputAccessoryView().get(), composer->emotionTool().get());
    composer->switchEmotionKeyboard();
    EXPECT_FALSE(composer->textView()->inputView());
}

TEST_F(PublishComposer, PicturesDriveTheGridTheCountAndTheSendButton) {
    // No pictures: nothing is sent.
    auto empty = present({});
    send(*empty);
    EXPECT_EQ(notices(), std::vector<std::string>{"至少需要发送一张图片"});
    EXPECT_EQ(tabSwitches(), 0u);
    root_->dismissViewController(false);

    auto first = cameraPicture(40, 30);
    auto second = cameraPicture(50, 30);
    auto composer = present({first, second});
    EXPECT_TRUE(composer->sendButton()->enabled());
    EXPECT_EQ(composer->title(), "照片动态");
    ASSERT_EQ(composer->imageContentView()->assets().size(), 3u);
    EXPECT_FALSE(std::dynamic_pointer_cast<QVALAsset>(composer->imageContentView()->assets()[0]));
    EXPECT_EQ(composer->imageCountLabel()->attributedText()->string(), "2/9");
    EXPECT_EQ(composer->imageCountLabel()->attributedText()->attributesAt(0)->foregroundColor(), QVColorFromHex(0xFFA000));
    EXPECT_TRUE(composer->canDeleteAsset());

    // The close buttons remove pictures; the last one gone disables "发布".
    for (auto asset : {first, second}) {
        auto cell = gridCell(*composer, 1);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->object(), asset);
        EXPECT_FALSE(cell->closeButton()->hidden());
        cell->closeButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        EXPECT_FALSE(asset->isSlected());
    }
    EXPECT_EQ(delegate_->remaining, (std::vector<std::size_t>{1, 0}));
    EXPECT_FALSE(composer->sendButton()->enabled());
    EXPECT_EQ(composer->imageContentView()->assets().size(), 1u);
    EXPECT_EQ(composer->imageCountLabel()->attributedText()->string(), "0/9");
    auto add = gridCell(*composer, 0);
    ASSERT_TRUE(add);
    EXPECT_TRUE(add->closeButton()->hidden());
    EXPECT_FALSE(add->addLabel()->hidden());
    EXPECT_EQ(add->addLabel()->text(), "添加照片");
}

TEST_F(PublishComposer, PublishHandsOverThePicturesThatCanBeMadeAndSwitchesToTheFollowTab) {
    photo_picker_testing::PhotoLibraryFolder library("composer", gfx::Color::blueColor());
    auto good = media::PhotoAsset::atPath(library.writePicture("Camera Roll", "good.jpg", 120, 60));
    const auto brokenPath = library.writePicture("Camera Roll", "broken.jpg", 90, 60);
    auto broken = media::PhotoAsset::atPath(brokenPath);
    ASSERT_TRUE(good && broken);
    // The file goes bad after it was listed.
    std::ofstream(brokenPath, std::ios::binary | std::ios::trunc) << "not a picture";

    auto composer = present({cameraPicture(100, 50), QVALAsset::initWithAsset(good), QVALAsset::initWithAsset(broken),
                             cameraPicture(130, 50)});
    type(*composer, "周末的照片[微笑]");
    // "发布" in the bar sends.
    ASSERT_GT(composer->sendButton()->frame().width(), 0);
    composer->sendButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    base::RunLoop::main().runUntil([&] { return !composer->isSending(); }, 20s);
    EXPECT_EQ(tabSwitches(), 1u);
    const auto post = waitForPost("周末的照片[微笑]");
    ASSERT_TRUE(post);
    std::vector<gfx::Size> sizes;
    for (const auto& image : post->imageList()) sizes.push_back(image->largeSize);
    EXPECT_EQ(sizes, (std::vector<gfx::Size>{{100, 50}, {120, 60}, {130, 50}}));

    // Only unreadable pictures: the composer stays with a notice and nothing goes.
    navigator_->clear();
    root_->dismissViewController(false);
    auto stays = present({QVALAsset::initWithAsset(broken)});
    type(*stays, "读不出");
    send(*stays);
    EXPECT_EQ(notices(), std::vector<std::string>{"图片读取失败，请重新选择"});
    EXPECT_EQ(tabSwitches(), 0u);
    EXPECT_TRUE(stays->sendButton()->enabled());
    EXPECT_EQ(root_->presentedViewController(), stays->navigationController());
    EXPECT_EQ(stays->textView()->text(), "读不出");
    EXPECT_EQ(stays->assetsArray().size(), 1u);
}

TEST_F(PublishComposer, LeavingAsksFirstAndKeepsNothing) {
    auto composer = present({cameraPicture(40, 30)});
    type(*composer, "不发了");
    // The root of what was presented still has its back item.
    ASSERT_EQ(composer->navigationItem()->leftBarButtonItems().size(), 1u);
    composer->goBack();
    auto alert = ui::AlertCenter::shared().current();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->content.title, "");
    EXPECT_EQ(alert->content.message, "退出此次编辑？");
    ASSERT_EQ(alert->content.buttons.size(), 2u);
    EXPECT_EQ(alert->content.buttons[0].title, "取消");
    EXPECT_EQ(alert->content.buttons[1].title, "退出");
    EXPECT_EQ(navigator_->alertViewArray().size(), 1u);
    alert->content.tapped(1);
    EXPECT_TRUE(navigator_->alertViewArray().empty());
    EXPECT_TRUE(base::RunLoop::main().runUntil([&] { return !root_->presentedViewController(); }, 20s));
    EXPECT_TRUE(delegate_->saved.empty());
    EXPECT_TRUE(started_.empty());
    auto service = QVAppPersistence::getInstance().serviceAs<QVPublishService>(QVAppPersistence::ServiceKind::Publish);
    ASSERT_TRUE(service);
    EXPECT_TRUE(service->getSendingPublishItems().empty());
}

TEST_F(PublishComposer, TheAddItemSavesTheTextAndGoesBackToThePicker) {
    auto picker = std::make_shared<ui::ViewController>();
    auto nav = ui::NavigationController::create(picker);
    window_->setRootViewController(nav);
    auto composer = QVFansGroupPublishViewController::create();
    composer->setPublishDelegate(delegate_);
    composer->setAssetsArray({cameraPicture(40, 30)});
    nav->pushViewController(composer, false);
    window_->layoutTree();
    composer->setLastContent("先存着");
    EXPECT_EQ(composer->textView()->text(), "先存着");
    composer->imageContentView()->selectItem(0);
    EXPECT_EQ(delegate_->saved, std::vector<std::string>{"先存着"});
    EXPECT_TRUE(base::RunLoop::main().runUntil([&] { return nav->viewControllers().size() == 1; }, 20s));
}

TEST_F(PublishComposer, APictureOpensThePreviewWhoseDeleteRemovesItHere) {
    auto pictures = std::vector<std::shared_ptr<QVALAsset>>{cameraPicture(40, 30), cameraPicture(50, 30),
                                                            cameraPicture(60, 30)};
    // As the app sets it at start-up.
    QVFansGroupPublishViewController::setPreviewPresenter(
        [](QVFansGroupPublishViewController& owner, const std::vector<std::shared_ptr<QVALAsset>>& assets,
           std::int64_t index) {
            QVImagePreViewViewController::showForDeleting(
                owner, std::static_pointer_cast<QVFansGroupPublishViewController>(owner.self()), assets, index);
        });
    auto composer = present(pictures);
    auto nav = composer->navigationController();
    ASSERT_TRUE(nav);
    composer->imageContentView()->selectItem(2);
    auto preview = std::dynamic_pointer_cast<QVImagePreViewViewController>(nav->topViewController());
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->canDelete());
    EXPECT_EQ(preview->assetsArray(), pictures);
    EXPECT_EQ(preview->beginIndex(), 1);
    EXPECT_EQ(preview->maxSelectCount(), 9);
    EXPECT_EQ(preview->selectedCount(), 3);
    EXPECT_EQ(preview->selectDelegate().get(), static_cast<QVAssetSelectProtocol*>(composer.get()));
    preview->deleteCurrentAsset();
    EXPECT_EQ(composer->assetsArray(), (std::vector<std::shared_ptr<QVALAsset>>{pictures[0], pictures[2]}));
    EXPECT_EQ(composer->imageCountLabel()->attributedText()->string(), "2/9");
    EXPECT_EQ(delegate_->remaining, std::vector<std::size_t>{2});
    QVFansGroupPublishViewController::setPreviewPresenter({});
}

} // namespace

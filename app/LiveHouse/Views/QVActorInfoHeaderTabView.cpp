#include "app/LiveHouse/Views/QVActorInfoHeaderTabView.h"

#include <atomic>
#include <mutex>
#include <optional>

#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "platform/base/UserDefaults.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

namespace {

std::mutex& sharedFlagMutex() {
    static std::mutex mutex;
    return mutex;
}
std::optional<bool>& sharedFlag() {
    static std::optional<bool> flag;
    return flag;
}

std::shared_ptr<ui::View> hairline(double width) {
    auto line = ui::View::create({0, 0, width, 1 / ui::Screen::main().scale()});
    line->setBackgroundColor(gfx::Color::fromWhite(0.886, 1));
    line->setUserInteractionEnabled(false);
    return line;
}

} // namespace

bool QVActorInfoHeaderTabView::sharedPictureModeNew() {
    std::lock_guard lock(sharedFlagMutex());
    auto& flag = sharedFlag();
    if (!flag) flag = !base::UserDefaults::standard().boolForKey(kPictureModeActivedKey);
    return *flag;
}

void QVActorInfoHeaderTabView::setSharedPictureModeNew(bool isNew) {
    auto& defaults = base::UserDefaults::standard();
    defaults.setInteger(isNew ? 0 : 1, kPictureModeActivedKey);
    defaults.synchronize();
    std::lock_guard lock(sharedFlagMutex());
    sharedFlag() = isNew;
}

void QVActorInfoHeaderTabView::resetSharedPictureModeNewForTesting() {
    std::lock_guard lock(sharedFlagMutex());
    sharedFlag().reset();
}

std::shared_ptr<QVActorInfoHeaderTabView> QVActorInfoHeaderTabView::create() {
    auto view = std::make_shared<QVActorInfoHeaderTabView>();
    view->buildViews();
    return view;
}

QVActorInfoHeaderTabView::QVActorInfoHeaderTabView()
    : ui::View({0, -kHeight, DeviceQVAdd::screenSize().width, kHeight}) {}

QVActorInfoHeaderTabView::~QVActorInfoHeaderTabView() = default;

void QVActorInfoHeaderTabView::buildViews() {
    const double width = DeviceQVAdd::screenSize().width;
    setBackgroundColor(gfx::Color::whiteColor());
    setOpaque(true);

    auto weak = std::weak_ptr<QVActorInfoHeaderTabView>(
        std::static_pointer_cast<QVActorInfoHeaderTabView>(shared_from_this()));
    const auto normalBack = ImageQVAdd::imageWithColor(gfx::Color::fromWhite(0.98, 1));
    const auto pressedBack = ImageQVAdd::imageWithColor(gfx::Color::fromWhite(0.88, 1));
    auto makeButton = [&](const char* normal, const char* checked, int index) {
        auto button = ui::Button::create(ui::ButtonType::Custom, {0, 0, width / 2, kHeight});
        button->setExclusiveTouch(true);
        button->setAdjustsImageWhenHighlighted(false);
        button->setBackgroundImage(normalBack, ui::ControlState::Normal);
        button->setBackgroundImage(pressedBack, ui::ControlState::Highlighted);
        button->setImage(ImageResource::imageForKey(normal), ui::ControlState::Normal);
        button->setImage(ImageResource::imageForKey(checked), ui::ControlState::Selected);
        button->addHandler(ui::ControlEvent::TouchUpInside, [weak, index](ui::Control&) {
            if (auto bar = weak.lock()) bar->tapTab(index);
        });
        addSubview(button);
        return button;
    };
    leftButton_ = makeButton("mine_tab_list_normal", "mine_tab_list_checked", 0);
    rightButton_ = makeButton("mine_tab_pic_normal", "mine_tab_pic_checked", 1);
    setRight(*rightButton_, width);

    topLine_ = hairline(width);
    addSubview(topLine_);
    btnTopLine_ = hairline(width);
    setTop(*btnTopLine_, top(*leftButton_));
    addSubview(btnTopLine_);
    btnBottomLine_ = hairline(width);
    setBottom(*btnBottomLine_, kHeight);
    addSubview(btnBottomLine_);
    btnMiddleLine_ = hairline(width);
    setSize(*btnMiddleLine_, {1 / ui::Screen::main().scale(), 20});
    setLeft(*btnMiddleLine_, left(*rightButton_));
    setCenterY(*btnMiddleLine_, centerY(*rightButton_));
    addSubview(btnMiddleLine_);

    auto badge = ImageResource::imageForKey("chat_tab_new_flag");
    newBadge_ = ui::ImageView::create(badge);
    if (badge) setSize(*newBadge_, badge->size());
    setCenterX(*newBadge_, centerX(*rightButton_) + 33);
    setTop(*newBadge_, top(*rightButton_) + 3);
    newBadge_->setHidden(true);
    addSubview(newBadge_);

    setIsPictureMode(false);
    setIsTopMode(false);
}

void QVActorInfoHeaderTabView::setIsPictureMode(bool pictureMode) {
    isPictureMode_ = pictureMode;
    leftButton_->setSelected(!pictureMode);
    rightButton_->setSelected(pictureMode);
}

void QVActorInfoHeaderTabView::setIsPictureModeNew(bool isNew) {
    isPictureModeNew_ = isNew;
    newBadge_->setHidden(!isNew);
}

void QVActorInfoHeaderTabView::tapTab(int index) {
    (index == 1 ? leftButton_ : rightButton_)->setSelected(false);
    (index == 1 ? rightButton_ : leftButton_)->setSelected(true);
    isPictureMode_ = index == 1;
    // Held for the call: the owner may replace the block while it runs.
    if (auto action = tabTapAction) action(index);
}

#include "app/HomeSource/QVHomeProgressContainerView.h"

#include <algorithm>
#include <chrono>
#include <numbers>

#include "app/AppBox/Persistence/QVAppPersistence.h"
#include "app/FansGroup/Publish/QVPublishImage.h"
#include "app/FansGroup/Publish/QVPublishItem.h"
#include "app/FansGroup/Publish/QVPublishService.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/base/Data.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/String.h"
#include "platform/base/Timer.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

constexpr std::size_t kShownRows = 3;
constexpr std::size_t kThumbnails = 3;

gfx::Color progressHex(std::string_view text) { return ColorQVAdd::colorWithHexString(text).value_or(gfx::Color()); }

std::string featureOf(const std::shared_ptr<QVPublishItem>& item) {
    return item && item->publishId ? item->publishId->utf8() : std::string();
}

std::shared_ptr<QVPublishService> userPublishService() {
    return std::dynamic_pointer_cast<QVPublishService>(QVAppPersistence::getInstance().publishService());
}

} // namespace

// ---- One row

const std::map<std::uint64_t, std::string>& QVHomeProgressDetailView::getTitleDic() {
    static const std::map<std::uint64_t, std::string> titles{
        {kSending, "该条动态发布中..."}, {kSent, "该条动态发布成功!"}, {kFailed, "发布失败, 可取消或重试"}};
    return titles;
}

const std::map<std::uint64_t, std::string>& QVHomeProgressDetailView::getCancelDic() {
    static const std::map<std::uint64_t, std::string> keys{{kSending, "guanbi"}, {kSent, "chenggong"}, {kFailed, "guanbi"}};
    return keys;
}

const std::map<std::uint64_t, std::string>& QVHomeProgressDetailView::getResetDic() {
    static const std::map<std::uint64_t, std::string> keys{{kSending, "shuaxinquan"}, {kSent, ""}, {kFailed, "chongshi"}};
    return keys;
}

std::uint64_t QVHomeProgressDetailView::statusOfQueueStatus(std::int64_t queueStatus) {
    if (queueStatus == QVPublishItem::Sent) return kSent;
    if (queueStatus == QVPublishItem::Failed) return kFailed;
    return kSending;
}

std::shared_ptr<QVHomeProgressDetailView> QVHomeProgressDetailView::create(const gfx::Rect& frame) {
    auto row = std::make_shared<QVHomeProgressDetailView>(frame);
    row->build();
    return row;
}

QVHomeProgressDetailView::QVHomeProgressDetailView(const gfx::Rect& frame) : ui::View(frame) {}

void QVHomeProgressDetailView::build() {
    setBackgroundColor(progressHex("f1f1f1"));
    setAlpha(0.95);
    imgContainerView_ = ui::View::create();
    imgContainerView_->setBackgroundColor(gfx::Color::clearColor());
    addSubview(imgContainerView_);
    titleLabel_ = ui::Label::create();
    titleLabel_->setBackgroundColor(gfx::Color::clearColor());
    titleLabel_->setFont(typeset::Font::systemFont(14));
    titleLabel_->setTextColor(progressHex("424448"));
    addSubview(titleLabel_);
    std::weak_ptr<QVHomeProgressDetailView> weak = std::static_pointer_cast<QVHomeProgressDetailView>(shared_from_this());
    cancelBtn_ = ui::Button::create(ui::ButtonType::Custom);
    cancelBtn_->setBackgroundColor(gfx::Color::clearColor());
    cancelBtn_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto row = weak.lock()) row->didClickCancel();
    });
    addSubview(cancelBtn_);
    resetBtn_ = ui::Button::create(ui::ButtonType::Custom);
    resetBtn_->setBackgroundColor(gfx::Color::clearColor());
    addSubview(resetBtn_);
    lineView_ = ui::View::create({0, bounds().height() - 1, bounds().width(), 1});
    lineView_->setBackgroundColor(gfx::Color::fromRgb(0xf0f0f0));
    addSubview(lineView_);
}

std::shared_ptr<gfx::Image> QVHomeProgressDetailView::getNeedImgOfData(const base::ObjectPtr& entry) {
    if (auto image = std::dynamic_pointer_cast<gfx::Image>(entry)) return image;
    std::optional<std::string> bytes;
    if (auto stored = base::as<QVPublishImage>(entry)) bytes = stored->requestData();
    else if (auto data = base::as<base::Data>(entry)) bytes = std::string(data->view());
    if (!bytes || bytes->empty()) return nullptr;
    auto decoded = gfx::Image::fromData(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()), 1.0);
    return decoded.ok() ? *decoded : nullptr;
}

void QVHomeProgressDetailView::setImgArr(const std::vector<base::ObjectPtr>& images) {
    if (!imgArr_.empty()) return;
    imgArr_ = images;
    picLayout();
}

void QVHomeProgressDetailView::picLayout() {
    std::shared_ptr<ui::ImageView> previous;
    for (std::size_t i = 0; i < imgArr_.size() && i < kThumbnails; ++i) {
        ++decodeCount_;
        auto image = getNeedImgOfData(imgArr_[i]);
        if (!image) continue;
        auto view = ui::ImageView::create(image);
        view->setFrame({18.0 * static_cast<double>(i), 3, 36, 36});
        view->setBorderWidth(1);
        view->setBorderColor(gfx::Color::whiteColor());
        // The first picture lies on top; each next one peeks out to its right.
        if (previous) imgContainerView_->insertSubviewBelow(view, previous);
        else imgContainerView_->addSubview(view);
        imgViewArr_.push_back(view);
        previous = view;
    }
    setNeedsLayout();
}

void QVHomeProgressDetailView::layoutSubviews() {
    ui::View::layoutSubviews();
    const auto b = bounds();
    const double thumbs = imgViewArr_.empty() ? 0 : imgViewArr_.back()->frame().maxX();
    imgContainerView_->setFrame({12, 3, thumbs, 38});
    titleLabel_->sizeToFit();
    const auto size = titleLabel_->frame().size;
    const double left = imgViewArr_.empty() ? 12 : imgContainerView_->frame().maxX() + 12;
    titleLabel_->setFrame({left, (b.height() - size.height) / 2, size.width, size.height});
    cancelBtn_->setFrame({b.width() - 39, (b.height() - 39) / 2, 39, 39});
    resetBtn_->setFrame({b.width() - 39 - 39, (b.height() - 39) / 2, 39, 39});
    lineView_->setFrame({0, b.height() - 1, b.width(), 1});
}

void QVHomeProgressDetailView::setStatus(std::uint64_t status) {
    if (status > kFailed) return;
    status_ = status;
    titleLabel_->setText(getTitleDic().at(status));
    cancelKey_ = getCancelDic().at(status);
    resetKey_ = getResetDic().at(status);
    cancelBtn_->setImage(ImageResource::imageForKey(cancelKey_));
    resetBtn_->setImage(resetKey_.empty() ? nullptr : ImageResource::imageForKey(resetKey_));
    if (status == kSending) resetBtn_->setEnabled(false);
    if (status == kFailed) resetBtn_->setEnabled(true);
    const bool wasAnimating = animating_;
    animating_ = status == kSending;
    if (animating_ && !wasAnimating) spin();
    setNeedsLayout();
    layoutIfNeeded();
}

void QVHomeProgressDetailView::spin() {
    ui::BasicAnimation turn("transform.rotation.z");
    turn.byValue = 2 * std::numbers::pi;
    turn.duration = 0.5;
    std::weak_ptr<QVHomeProgressDetailView> weak = std::static_pointer_cast<QVHomeProgressDetailView>(shared_from_this());
    turn.completion = [weak](bool) {
        auto row = weak.lock();
        if (row && row->animating_) row->spin();
    };
    resetBtn_->addAnimation(turn, "spinAnimation");
}

void QVHomeProgressDetailView::didClickCancel() {
    animating_ = false;
    if (cancelBlk_) cancelBlk_(model_);
}

// ---- The strip

std::map<std::string, std::shared_ptr<QVHomeProgressDetailView>>& QVHomeProgressContainerView::getFeatureDic() {
    static std::map<std::string, std::shared_ptr<QVHomeProgressDetailView>> registry;
    return registry;
}

std::shared_ptr<QVHomeProgressContainerView> QVHomeProgressContainerView::createContainerView() {
    const double y = DeviceQVAdd::systemVersionByFloat() >= 7.0 ? 64 : 44;
    auto container = std::make_shared<QVHomeProgressContainerView>(gfx::Rect{0, y, DeviceQVAdd::screenSize().width, 0});
    container->observe();
    return container;
}

QVHomeProgressContainerView::QVHomeProgressContainerView(const gfx::Rect& frame) : ui::View(frame) {}

QVHomeProgressContainerView::~QVHomeProgressContainerView() {
    for (const auto& timer : timers_) timer->invalidate();
}

void QVHomeProgressContainerView::observe() {
    std::weak_ptr<QVHomeProgressContainerView> weak = std::static_pointer_cast<QVHomeProgressContainerView>(shared_from_this());
    auto& center = base::NotificationCenter::defaultCenter();
    auto on = [&](std::string_view name, void (QVHomeProgressContainerView::*handler)(const std::shared_ptr<QVPublishItem>&)) {
        observers_.push_back(center.addObserver(std::string(name), nullptr, [weak, handler](const base::Notification& n) {
            auto container = weak.lock();
            auto item = base::as<QVPublishItem>(n.object);
            if (container && item) ((*container).*handler)(item);
        }));
    };
    on(kFansGroupStartSendNotification, &QVHomeProgressContainerView::addNewCellByFeature);
    on(kFansGroupSendSuccessNotification, &QVHomeProgressContainerView::releaseSuccessByFeature);
    on(kFansGroupSendFailNotification, &QVHomeProgressContainerView::releaseFailByFeature);
}

void QVHomeProgressContainerView::cancel(const std::shared_ptr<QVPublishItem>& item) {
    if (actions_.cancel) actions_.cancel(item);
    else if (auto service = userPublishService()) service->cancelPublishItem(item);
}

void QVHomeProgressContainerView::retry(const std::shared_ptr<QVPublishItem>& item) {
    if (actions_.retry) actions_.retry(item);
    else if (auto service = userPublishService()) service->sendFailPublishItem(item);
}

void QVHomeProgressContainerView::addNewCellByFeature(const std::shared_ptr<QVPublishItem>& item) {
    const std::string feature = featureOf(item);
    auto& registry = getFeatureDic();
    if (auto found = registry.find(feature); found != registry.end()) {
        found->second->setModel(item);
        return;
    }
    auto row = QVHomeProgressDetailView::create({0, frame().height(), frame().width(), QVHomeProgressDetailView::kHeight});
    registry[feature] = row;
    std::vector<base::ObjectPtr> images;
    for (const auto& image : item->imageList()) images.push_back(image);
    row->setImgArr(images);
    row->setModel(item);
    row->setStatus(QVHomeProgressDetailView::statusOfQueueStatus(item->status));
    std::weak_ptr<QVHomeProgressContainerView> weak = std::static_pointer_cast<QVHomeProgressContainerView>(shared_from_this());
    row->setCancelBlk([weak, feature](const std::shared_ptr<QVPublishItem>& post) {
        auto container = weak.lock();
        if (!container) return;
        if (post) container->cancel(post);
        container->removeCellOfFeature(feature);
    });
    std::weak_ptr<QVHomeProgressDetailView> weakRow = row;
    row->resetBtn()->addHandler(ui::ControlEvent::TouchUpInside, [weak, weakRow, item](ui::Control&) {
        auto shown = weakRow.lock();
        auto container = weak.lock();
        if (!shown || !container) return;
        shown->setStatus(QVHomeProgressDetailView::kSending);
        container->retry(item);
    });
    cellArr_.push_back(row);
    addSubview(row);
    row->setHidden(true);
    layoutChange(1);
}

void QVHomeProgressContainerView::releaseSuccessByFeature(const std::shared_ptr<QVPublishItem>& item) {
    const std::string feature = featureOf(item);
    auto& registry = getFeatureDic();
    if (auto found = registry.find(feature); found != registry.end()) found->second->setStatus(QVHomeProgressDetailView::kSent);
    std::weak_ptr<QVHomeProgressContainerView> weak = std::static_pointer_cast<QVHomeProgressContainerView>(shared_from_this());
    timers_.push_back(base::Timer::scheduled(std::chrono::seconds(1), false, [weak, feature](base::Timer& timer) {
        auto container = weak.lock();
        if (!container) return;
        std::erase_if(container->timers_, [&timer](const auto& t) { return t.get() == &timer; });
        container->removeCellOfFeature(feature);
    }));
}

void QVHomeProgressContainerView::releaseFailByFeature(const std::shared_ptr<QVPublishItem>& item) {
    auto& registry = getFeatureDic();
    if (auto found = registry.find(featureOf(item)); found != registry.end())
        found->second->setStatus(QVHomeProgressDetailView::kFailed);
}

void QVHomeProgressContainerView::removeCellOfFeature(const std::string& feature) {
    auto& registry = getFeatureDic();
    auto found = registry.find(feature);
    if (found != registry.end()) {
        auto row = found->second;
        std::erase(cellArr_, row);
        row->removeFromSuperview();
        registry.erase(found);
    }
    layoutChange(2);
}

void QVHomeProgressContainerView::layoutChange(int kind) {
    auto frame = this->frame();
    const double rowHeight = QVHomeProgressDetailView::kHeight;
    if (kind == 2) {
        for (std::size_t i = 0; i < cellArr_.size(); ++i) {
            auto rowFrame = cellArr_[i]->frame();
            rowFrame.origin.y = rowHeight * static_cast<double>(i);
            cellArr_[i]->setFrame(rowFrame);
            cellArr_[i]->setHidden(i >= kShownRows);
        }
        frame.size.height = rowHeight * static_cast<double>(std::min(cellArr_.size(), kShownRows));
    } else {
        if (!cellArr_.empty()) cellArr_.back()->setHidden(frame.height() >= rowHeight * kShownRows);
        frame.size.height += rowHeight;
    }
    setFrame(frame);
}

#include "app/Tools/QVAnimatedImageView.h"

#include <algorithm>
#include <chrono>
#include <random>

#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "app/Tools/QVAnimatedImage.h"
#include "platform/base/AppEvent.h"
#include "platform/base/DisplayLink.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/OperationQueue.h"
#include "platform/base/RunLoop.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"

namespace {

const QVAnimatedImage* animatedSource(const std::shared_ptr<gfx::Image>& image) {
    auto source = dynamic_cast<const QVAnimatedImage*>(image.get());
    return source && source->animatedImageCount() > 1 ? source : nullptr;
}

} // namespace

std::shared_ptr<QVAnimatedImageView> QVAnimatedImageView::create(std::shared_ptr<gfx::Image> image,
                                                                 std::shared_ptr<gfx::Image> highlightedImage) {
    gfx::Size size = image ? image->size() : highlightedImage ? highlightedImage->size() : gfx::Size{};
    auto view = std::make_shared<QVAnimatedImageView>(gfx::Rect{0, 0, size.width, size.height});
    if (image) view->setImage(std::move(image));
    if (highlightedImage) view->setHighlightedImage(std::move(highlightedImage));
    return view;
}

QVAnimatedImageView::QVAnimatedImageView(const gfx::Rect& frame) : ui::ImageView(frame) {}

QVAnimatedImageView::~QVAnimatedImageView() {
    // Not waiting: the last decode may be what releases the view.
    if (requestQueue_) requestQueue_->cancelAllOperations();
    if (link_) link_->invalidate();
}

std::uint64_t QVAnimatedImageView::maxBufferCountFor(std::uint64_t bytesPerFrame, std::int64_t memoryTotal,
                                                     std::int64_t memoryFree) {
    auto limit = static_cast<std::int64_t>(std::min(memoryTotal * 0.2, memoryFree * 0.6));
    limit = std::max<std::int64_t>(limit, 20 * 1024 * 1024);
    const float bytes = bytesPerFrame == 0 ? 1.0f : static_cast<float>(bytesPerFrame);
    auto count = static_cast<std::uint64_t>(static_cast<float>(limit) / bytes);
    return count == 0 ? 1 : count;
}

void QVAnimatedImageView::setImage(std::shared_ptr<gfx::Image> image) {
    if (image == this->image()) return;
    ui::ImageView::setImage(image);
    hasAnimated_ = animatedSource(image) != nullptr;
    animatedChanged();
}

void QVAnimatedImageView::setHighlightedImage(std::shared_ptr<gfx::Image> image) {
    if (image == highlightedImage()) return;
    ui::ImageView::setHighlightedImage(image);
    hasHighlightAnimated_ = animatedSource(image) != nullptr;
    animatedChanged();
}

void QVAnimatedImageView::setHighlighted(bool highlighted) {
    ui::ImageView::setHighlighted(highlighted);
    animatedChanged();
}

void QVAnimatedImageView::setAnimationImages(std::vector<std::shared_ptr<gfx::Image>> images) {
    ui::ImageView::setAnimationImages(std::move(images));
    animatedChanged();
}

void QVAnimatedImageView::setHighlightedAnimationImages(std::vector<std::shared_ptr<gfx::Image>> images) {
    ui::ImageView::setHighlightedAnimationImages(std::move(images));
    animatedChanged();
}

void QVAnimatedImageView::resetAnimated() {
    if (!created_) {
        created_ = true;
        requestQueue_ = std::make_unique<base::OperationQueue>("QVAnimatedImageView.decode");
        requestQueue_->setMaxConcurrentOperationCount(1);
        auto self = std::static_pointer_cast<QVAnimatedImageView>(sharedView());
        link_ = base::DisplayLink::create(self, &QVAnimatedImageView::step);
        link_->setPaused(true);
        link_->add(base::RunLoop::main(), base::RunLoopMode::Common);
        std::weak_ptr<QVAnimatedImageView> weak = self;
        memoryWarning_ = base::NotificationCenter::defaultCenter().addObserver(
            base::ApplicationDidReceiveMemoryWarningNotification, nullptr, [weak](const base::Notification&) {
                if (auto view = weak.lock()) view->didReceiveMemoryWarning();
            });
    }
    requestQueue_->cancelAllOperations();
    requestQueue_->waitUntilAllOperationsAreFinished();
    {
        std::lock_guard lock(lock_);
        buffer_.clear();
        bufferMiss_ = false;
    }
    time_ = 0;
    curIndex_ = 0;
    curFrame_ = nullptr;
    curLoop_ = 0;
    totalLoop_ = 0;
    totalIndex_ = 1;
    loopEnd_ = false;
    incrBufferCount_ = 0;
    largestDecodedBytes_ = 0;
}

void QVAnimatedImageView::animatedChanged() {
    const QVAnimatedImage* chosen = nullptr;
    std::shared_ptr<gfx::Image> holder;
    if (animationImages().empty() && highlightedAnimationImages().empty()) {
        if (hasHighlightAnimated_ && isHighlighted()) holder = highlightedImage();
        else if (hasAnimated_) holder = image();
        chosen = animatedSource(holder);
    }
    if (chosen || curAnimatedImage_) {
        resetAnimated();
        curAnimatedImage_ = chosen;
        curAnimatedImageHolder_ = chosen ? holder : nullptr;
        if (chosen) {
            curFrame_ = holder;
            totalLoop_ = chosen->animatedImageRepeatCount();
            totalIndex_ = chosen->animatedImageCount();
            calcMaxBufferCount();
        }
        didMoved();
        refreshContents();
    }
}

void QVAnimatedImageView::calcMaxBufferCount() {
    if (!curAnimatedImage_) return;
    // A frame decoded larger than the source said sizes the budget from then on.
    const std::uint64_t bytes = std::max(curAnimatedImage_->animatedImageBytesPerFrame(), largestDecodedBytes_.load());
    maxBufferCount_ = maxBufferCountFor(bytes, DeviceQVAdd::memoryTotal(), DeviceQVAdd::memoryFree());
}

void QVAnimatedImageView::startAnimating() {
    if (playingSource()) {
        if (link_) link_->setPaused(false);
    } else {
        ui::ImageView::startAnimating();
    }
}

void QVAnimatedImageView::stopAnimating() {
    if (playingSource()) {
        if (link_) link_->setPaused(true);
    } else {
        ui::ImageView::stopAnimating();
    }
}

bool QVAnimatedImageView::isAnimating() const {
    if (playingSource()) return link_ && !link_->isPaused();
    return ui::ImageView::isAnimating();
}

void QVAnimatedImageView::didMoveToWindow() {
    ui::ImageView::didMoveToWindow();
    didMoved();
}

void QVAnimatedImageView::didMoveToSuperview() {
    ui::ImageView::didMoveToSuperview();
    didMoved();
}

void QVAnimatedImageView::didMoved() {
    if (!playingSource()) return;
    if (superview() && window()) startAnimating();
    else stopAnimating();
}

std::shared_ptr<gfx::Image> QVAnimatedImageView::currentFrameImage() const {
    if (playingSource()) return curFrame_;  // a frame that could not be made shows nothing
    return ui::ImageView::currentFrameImage();
}

void QVAnimatedImageView::step(base::DisplayLink& link) {
    const QVAnimatedImage* source = curAnimatedImage_;
    if (!source) return;
    if (loopEnd_) {
        if (loopEndAction) loopEndAction();
        stopAnimating();
        return;
    }
    const std::uint64_t next = (curIndex_ + 1) % totalIndex_;
    bool miss;
    {
        std::lock_guard lock(lock_);
        miss = bufferMiss_;
    }
    if (!miss) {
        time_ += std::chrono::duration<double>(link.duration()).count();
        const double delay = source->animatedImageDurationAtIndex(curIndex_);
        if (time_ < delay) return;
        time_ -= delay;
        if (next == 0) {
            ++curLoop_;
            if (totalLoop_ - 1 < curLoop_) {  // unsigned: a repeat count of 0 never ends
                loopEnd_ = true;
                if (loopEndAction) loopEndAction();
                stopAnimating();
                refreshContents();
                return;
            }
        }
        const double nextDelay = source->animatedImageDurationAtIndex(next);
        if (time_ > nextDelay) time_ = nextDelay;
    }
    if (keepsToClock_) {
        bool buffered;
        {
            std::lock_guard lock(lock_);
            buffered = buffer_.count(next) != 0;
        }
        if (!buffered) {
            auto frame = ImageQVAdd::imageByDecoded(source->animatedImageAtIndex(next));
            std::lock_guard lock(lock_);
            buffer_.emplace(next, std::move(frame));
        }
    }
    bool taken = false;
    std::uint64_t decodeStart;
    {
        std::lock_guard lock(lock_);
        auto found = buffer_.find(next);
        if (found != buffer_.end()) {
            curFrame_ = found->second;
            if (static_cast<std::uint64_t>(incrBufferCount_.load()) != totalIndex_) buffer_.erase(found);
            curIndex_ = next;
            decodeStart = (next + 1) % totalIndex_;
            bufferMiss_ = false;
            taken = true;
        } else {
            bufferMiss_ = true;
            decodeStart = next;
        }
    }
    if (taken) {
        refreshContents();
        if (frameChanged) frameChanged(curIndex_);
    }
    if (requestQueue_->operationCount() == 0) queueDecode(decodeStart);
}

void QVAnimatedImageView::queueDecode(std::uint64_t start) {
    std::weak_ptr<QVAnimatedImageView> weak = std::static_pointer_cast<QVAnimatedImageView>(sharedView());
    auto holder = curAnimatedImageHolder_;
    requestQueue_->addOperation([weak, holder, start] {
        if (auto view = weak.lock()) view->decode(start);
    });
}

void QVAnimatedImageView::decode(std::uint64_t start) {
    const QVAnimatedImage* source = curAnimatedImage_;
    if (!source) return;
    if (++incrBufferCount_ == 0) calcMaxBufferCount();
    if (incrBufferCount_ > static_cast<std::int64_t>(maxBufferCount_.load()))
        incrBufferCount_ = static_cast<std::int64_t>(maxBufferCount_.load());
    const std::int64_t count = std::max<std::int64_t>(incrBufferCount_.load(), 1);
    const std::uint64_t total = totalIndex_;
    for (std::int64_t i = 0; i < count; ++i) {
        const std::uint64_t index = (start + static_cast<std::uint64_t>(i)) % total;
        {
            std::lock_guard lock(lock_);
            if (buffer_.count(index)) continue;
        }
        auto frame = ImageQVAdd::imageByDecoded(source->animatedImageAtIndex(index));
        if (frame && !frame->isEmpty()) {
            const auto& bitmap = frame->bitmap();
            const auto bytes = static_cast<std::uint64_t>(bitmap.stride()) * static_cast<std::uint64_t>(bitmap.height());
            if (bytes > largestDecodedBytes_.load() && bytes > source->animatedImageBytesPerFrame()) {
                largestDecodedBytes_ = bytes;
                calcMaxBufferCount();
                const auto most = static_cast<std::int64_t>(maxBufferCount_.load());
                if (incrBufferCount_ > most) incrBufferCount_ = most;
            }
        }
        std::lock_guard lock(lock_);
        buffer_[index] = frame;
        if (buffer_.size() >= maxBufferCount_.load()) break;
    }
}

void QVAnimatedImageView::didReceiveMemoryWarning() {
    if (!requestQueue_) return;
    requestQueue_->cancelAllOperations();
    std::weak_ptr<QVAnimatedImageView> weak = std::static_pointer_cast<QVAnimatedImageView>(sharedView());
    requestQueue_->addOperation([weak] {
        auto view = weak.lock();
        if (!view) return;
        static thread_local std::mt19937 random{std::random_device{}()};
        view->incrBufferCount_ = -60 - static_cast<std::int64_t>(std::uniform_int_distribution<int>(0, 119)(random));
        std::lock_guard lock(view->lock_);
        const std::uint64_t keep = (view->curIndex_ + 1) % view->totalIndex_;
        for (auto it = view->buffer_.begin(); it != view->buffer_.end();)
            it = it->first == keep ? std::next(it) : view->buffer_.erase(it);
    });
}

std::size_t QVAnimatedImageView::bufferedFrameCount() const {
    std::lock_guard lock(lock_);
    return buffer_.size();
}

void QVAnimatedImageView::waitUntilDecodesFinish() {
    if (requestQueue_) requestQueue_->waitUntilAllOperationsAreFinished();
}

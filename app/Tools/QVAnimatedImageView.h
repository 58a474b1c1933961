#pragma once

// An image view that plays QVAnimatedImage sources (GIFs, frame sequences)
// frame by frame on the display link. Frames are decoded ahead on a private
// background queue into a buffer whose growth is bounded by the device's
// memory; a memory warning purges it. Any other image shows as an ordinary
// image view shows it.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "platform/base/ObserverToken.h"
#include "platform/ui/ImageView.h"

namespace base {
class DisplayLink;
class OperationQueue;
} // namespace base

class QVAnimatedImage;

class QVAnimatedImageView : public ui::ImageView {
public:
    static std::shared_ptr<QVAnimatedImageView> create(std::shared_ptr<gfx::Image> image = nullptr,
                                                       std::shared_ptr<gfx::Image> highlightedImage = nullptr);
    explicit QVAnimatedImageView(const gfx::Rect& frame = {});
    ~QVAnimatedImageView() override;

    void setImage(std::shared_ptr<gfx::Image> image) override;
    void setHighlightedImage(std::shared_ptr<gfx::Image> image) override;
    void setHighlighted(bool highlighted) override;
    void setAnimationImages(std::vector<std::shared_ptr<gfx::Image>> images) override;
    void setHighlightedAnimationImages(std::vector<std::shared_ptr<gfx::Image>> images) override;
    void startAnimating() override;
    void stopAnimating() override;
    bool isAnimating() const override;
    void didMoveToWindow() override;
    void didMoveToSuperview() override;
    std::shared_ptr<gfx::Image> currentFrameImage() const override;

    std::uint64_t curIndex() const { return curIndex_; }
    std::function<void(std::uint64_t index)> frameChanged;
    std::function<void()> loopEndAction;

    // Set: a frame that falls due before the decoder has it is decoded on the
    // spot rather than held back, so the frames keep to the clock (a count
    // read off the frame shown then follows the time that passed).
    bool keepsToClock() const { return keepsToClock_; }
    void setKeepsToClock(bool keeps) { keepsToClock_ = keeps; }

    // The decode batch bound for a frame size and the device's total and free
    // memory in bytes (either may be -1): min(20 % total, 60 % free), at
    // least 20 MiB, over the frame size; at least 1.
    static std::uint64_t maxBufferCountFor(std::uint64_t bytesPerFrame, std::int64_t memoryTotal,
                                           std::int64_t memoryFree);

    // For tests and diagnostics.
    std::size_t bufferedFrameCount() const;
    std::uint64_t maxBufferCount() const { return maxBufferCount_; }
    std::int64_t incrBufferCount() const { return incrBufferCount_; }
    // Replaces the bound taken from the device's memory until the next image.
    void setMaxBufferCountForTesting(std::uint64_t count) { maxBufferCount_ = count == 0 ? 1 : count; }
    void waitUntilDecodesFinish();

private:
    void didReceiveMemoryWarning();
    void resetAnimated();
    void animatedChanged();
    void calcMaxBufferCount();
    void step(base::DisplayLink& link);
    void didMoved();
    void queueDecode(std::uint64_t start);
    void decode(std::uint64_t start);
    bool playingSource() const { return curAnimatedImage_ != nullptr; }

    bool hasAnimated_ = false;
    bool hasHighlightAnimated_ = false;
    std::shared_ptr<gfx::Image> curAnimatedImageHolder_;  // keeps the source alive
    const QVAnimatedImage* curAnimatedImage_ = nullptr;
    bool created_ = false;
    mutable std::mutex lock_;  // buffer_ and bufferMiss_
    std::unique_ptr<base::OperationQueue> requestQueue_;
    std::shared_ptr<base::DisplayLink> link_;
    base::ObserverToken memoryWarning_;
    double time_ = 0;
    std::shared_ptr<gfx::Image> curFrame_;
    std::uint64_t curIndex_ = 0;
    std::uint64_t totalIndex_ = 1;
    bool loopEnd_ = false;
    bool keepsToClock_ = false;
    std::uint64_t curLoop_ = 0;
    std::uint64_t totalLoop_ = 0;
    std::map<std::uint64_t, std::shared_ptr<gfx::Image>> buffer_;  // null: a frame that could not be made
    bool bufferMiss_ = false;
    std::atomic<std::uint64_t> maxBufferCount_{1};
    std::atomic<std::int64_t> incrBufferCount_{0};
    std::atomic<std::uint64_t> largestDecodedBytes_{0};
};

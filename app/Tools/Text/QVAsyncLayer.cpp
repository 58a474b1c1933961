#include "app/Tools/Text/QVAsyncLayer.h"

#include <cmath>

#include "app/Tools/Text/QVDispatchQueuePool.h"
#include "app/Tools/Text/QVTextUtilities.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/RunLoop.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ViewRenderCache.h"

namespace {

// An image context of the size at the scale; the task draws in points.
std::shared_ptr<gfx::Image> qvAsyncRender(const QVAsyncLayerDisplayTask& task, gfx::Size size, double scale,
                                          const std::function<bool()>& isCancelled, bool* cancelledAfterDraw) {
    gfx::Bitmap bitmap(static_cast<int>(std::ceil(size.width * scale)), static_cast<int>(std::ceil(size.height * scale)));
    if (bitmap.isEmpty()) return nullptr;
    {
        gfx::Context context(bitmap);
        context.setBaseScale(scale);
        context.scale(scale, scale);
        task.display(context, size, isCancelled);
    }
    if (cancelledAfterDraw && isCancelled()) {
        *cancelledAfterDraw = true;
        return nullptr;
    }
    return gfx::Image::withBitmap(std::move(bitmap), scale);
}

} // namespace

QVAsyncLayer::QVAsyncLayer() : sentinel_(std::make_shared<QVSentinel>()) {
    setContentsScale(QVScreenScale());
    renderCache().drawsNothing = true;  // the picture comes as contents
}

QVAsyncLayer::~QVAsyncLayer() {
    sentinel_->increase();
    base::RunLoop::main().cancelPerforms(this);
}

bool QVAsyncLayer::defaultValueForKey(std::string_view key) { return key == "displaysAsynchronously"; }

void QVAsyncLayer::displayRequested() {
    cancelAsyncDisplay();
    renderCache().drawsNothing = true;
    if (scheduled_ || !self()) return;
    scheduled_ = true;
    std::weak_ptr<QVAsyncLayer> weakSelf = std::static_pointer_cast<QVAsyncLayer>(self());
    base::RunLoop::main().performAfter(this, base::Duration::zero(), [weakSelf] {
        if (auto layer = weakSelf.lock()) {
            if (layer->scheduled_) layer->display();
        }
    }, base::RunLoopMode::Common);
}

void QVAsyncLayer::display() {
    scheduled_ = false;
    setContents(contents());
    displayAsync(displaysAsynchronously());
}

void QVAsyncLayer::cancelAsyncDisplay() { sentinel_->increase(); }

void QVAsyncLayer::displayAsync(bool async) {
    auto delegate = delegate_.lock();
    std::shared_ptr<QVAsyncLayerDisplayTask> task = delegate ? delegate->newAsyncDisplayTask() : nullptr;
    if (!task || !task->display) {
        if (task && task->willDisplay) task->willDisplay(*this);
        performWithoutAnimation([&] { setContents(nullptr); });
        if (task && task->didDisplay) task->didDisplay(*this, true);
        return;
    }
    gfx::Size size = bounds().size;
    double scale = contentsScale() > 0 ? contentsScale() : QVScreenScale();

    if (!async) {
        sentinel_->increase();
        if (task->willDisplay) task->willDisplay(*this);
        std::shared_ptr<gfx::Image> image;
        if (size.width >= 1 && size.height >= 1) image = qvAsyncRender(*task, size, scale, [] { return false; }, nullptr);
        performWithoutAnimation([&] { setContents(std::move(image)); });
        if (task->didDisplay) task->didDisplay(*this, true);
        return;
    }

    if (task->willDisplay) task->willDisplay(*this);
    std::shared_ptr<QVSentinel> sentinel = sentinel_;
    std::int32_t value = sentinel->value();
    std::function<bool()> isCancelled = [sentinel, value] { return sentinel->value() != value; };

    if (size.width < 1 || size.height < 1) {
        std::shared_ptr<gfx::Image> old = contents();
        performWithoutAnimation([&] { setContents(nullptr); });
        if (old) {
            QVQueueForQOS(QVQualityOfServiceDefault).async([old = std::move(old)]() mutable { old.reset(); });
        }
        if (task->didDisplay) task->didDisplay(*this, true);
        return;
    }

    std::weak_ptr<QVAsyncLayer> weakSelf = std::static_pointer_cast<QVAsyncLayer>(self());
    QVQueueForQOS(QVQualityOfServiceUserInitiated).async([task, weakSelf, isCancelled, size, scale] {
        if (isCancelled()) return;
        auto finishCancelled = [task, weakSelf] {
            base::DispatchQueue::main().async([task, weakSelf] {
                if (auto layer = weakSelf.lock(); layer && task->didDisplay) task->didDisplay(*layer, false);
            });
        };
        bool cancelledAfterDraw = false;
        std::shared_ptr<gfx::Image> image = qvAsyncRender(*task, size, scale, isCancelled, &cancelledAfterDraw);
        if (cancelledAfterDraw || isCancelled()) return finishCancelled();
        base::DispatchQueue::main().async([task, weakSelf, isCancelled, image = std::move(image)]() mutable {
            auto layer = weakSelf.lock();
            if (!layer) return;
            if (isCancelled()) {
                if (task->didDisplay) task->didDisplay(*layer, false);
                return;
            }
            ui::View::performWithoutAnimation([&] { layer->setContents(std::move(image)); });
            if (task->didDisplay) task->didDisplay(*layer, true);
        });
    });
}

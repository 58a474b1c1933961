#include "platform/ui/AsyncDrawingView.h"

#include <cmath>

#include "platform/base/DispatchQueue.h"
#include "platform/base/RunLoop.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewRenderCache.h"

namespace ui {
namespace {

std::shared_ptr<gfx::Image> render(const AsyncDrawingView::Drawing& drawing, const gfx::Rect& bounds, double scale) {
    gfx::Bitmap bitmap(static_cast<int>(std::ceil(bounds.size.width * scale)),
                       static_cast<int>(std::ceil(bounds.size.height * scale)));
    if (bitmap.isEmpty()) return nullptr;
    {
        gfx::Context context(bitmap);
        context.scale(scale, scale);
        context.translate(-bounds.origin.x, -bounds.origin.y);
        drawing(context, bounds);
    }
    return gfx::Image::withBitmap(std::move(bitmap), scale);
}

} // namespace

AsyncDrawingView::AsyncDrawingView(const gfx::Rect& frame) : View(frame) {}

AsyncDrawingView::~AsyncDrawingView() { base::RunLoop::main().cancelPerforms(this); }

void AsyncDrawingView::displayRequested() {
    // The picture comes as contents; the compositor has nothing to draw() for us.
    renderCache().drawsNothing = true;
    if (started_) {
        ++pendingGeneration_;
        started_ = false;
    }
    scheduleDisplay();
}

void AsyncDrawingView::didMoveToWindow() {
    if (isDisplayPending() && !started_) scheduleDisplay();
}

void AsyncDrawingView::scheduleDisplay() {
    if (scheduled_ || !self()) return;  // not owned yet: moving into a window will ask again
    scheduled_ = true;
    std::weak_ptr<AsyncDrawingView> weakSelf = std::static_pointer_cast<AsyncDrawingView>(self());
    base::RunLoop::main().performAfter(this, base::Duration::zero(), [weakSelf] {
        if (auto view = weakSelf.lock()) view->displayIfNeeded();
    });
}

void AsyncDrawingView::displayIfNeeded() {
    if (scheduled_) {
        base::RunLoop::main().cancelPerforms(this);
        scheduled_ = false;
    }
    if (!isDisplayPending() || started_) return;
    display();
}

void AsyncDrawingView::display() {
    started_ = true;
    std::uint64_t generation = pendingGeneration_;
    Drawing drawing = drawingForDisplay();
    gfx::Rect area = bounds();
    double scale = contentsScale() > 0 ? contentsScale() : Screen::main().scale();
    if (!drawing || area.size.isEmpty()) return show(nullptr, generation);
    if (!asynchronous_) return show(render(drawing, area, scale), generation);

    std::weak_ptr<AsyncDrawingView> weakSelf = std::static_pointer_cast<AsyncDrawingView>(self());
    base::DispatchQueue::global().async([weakSelf, drawing = std::move(drawing), area, scale, generation,
                                         completion = completion_] {
        auto image = render(drawing, area, scale);
        base::DispatchQueue::main().async([weakSelf, image = std::move(image), generation, completion] {
            auto view = weakSelf.lock();
            bool current = view && view->pendingGeneration_ == generation;
            if (current) {
                view->show(image, generation);
            } else if (completion) {
                completion(false);
            }
        });
    });
}

void AsyncDrawingView::show(std::shared_ptr<gfx::Image> image, std::uint64_t generation) {
    shownGeneration_ = generation;
    performWithoutAnimation([&] { setContents(std::move(image)); });
    if (completion_) completion_(true);
}

} // namespace ui

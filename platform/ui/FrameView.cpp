#include "platform/ui/FrameView.h"

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

// Views with a picture waiting to be presented; main thread only.
std::vector<std::weak_ptr<FrameView>>& viewsAwaitingPresent() {
    static std::vector<std::weak_ptr<FrameView>> views;
    return views;
}

} // namespace

std::shared_ptr<FrameView> FrameView::create(const gfx::Rect& frame) {
    return std::make_shared<FrameView>(frame);
}

FrameView::FrameView(const gfx::Rect& frame) : View(frame) {
    setContentMode(ContentMode::ScaleAspectFit);
    setClipsToBounds(true);
    setBackgroundColor(gfx::Color::blackColor());
}

void FrameView::showFrame(std::shared_ptr<const gfx::Bitmap> bitmap) {
    if (!bitmap) {
        current_.reset();
        setContents(nullptr);
        return;
    }
    current_ = bitmap;
    ++framesShown_;
    // Video has no alpha: every converted frame is opaque.
    setContents(gfx::Image::withOpaqueBitmap(std::move(bitmap)));
    if (firstFrameComposited_ && !pictureWaits_) {
        pictureWaits_ = true;
        viewsAwaitingPresent().push_back(std::static_pointer_cast<FrameView>(sharedView()));
    }
}

void FrameView::setFirstFrameCompositedHandler(std::function<void()> handler) {
    firstFrameComposited_ = std::move(handler);
    pictureWaits_ = false;
}

bool FrameView::picturesAwaitPresent() { return !viewsAwaitingPresent().empty(); }

void FrameView::framePresented(const std::vector<std::shared_ptr<Window>>& windows) {
    auto& views = viewsAwaitingPresent();
    if (views.empty()) return;
    std::vector<std::function<void()>> due;
    for (auto it = views.begin(); it != views.end();) {
        auto view = it->lock();
        if (!view || !view->pictureWaits_ || !view->firstFrameComposited_) {
            it = views.erase(it);
            continue;
        }
        auto window = view->window();
        bool shown = false;
        for (const auto& w : windows) shown = shown || w == window;
        if (!shown) {
            ++it;
            continue;
        }
        view->pictureWaits_ = false;
        due.push_back(std::move(view->firstFrameComposited_));
        view->firstFrameComposited_ = nullptr;
        it = views.erase(it);
    }
    // After the list is settled: a handler may show the next picture.
    for (auto& handler : due) handler();
}

gfx::Size FrameView::frameSize() const {
    return current_ ? current_->size() : gfx::Size{};
}

} // namespace ui

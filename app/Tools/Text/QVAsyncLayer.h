#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string_view>

#include "app/Tools/Text/QVSentinel.h"
#include "platform/gfx/Size.h"
#include "platform/ui/View.h"

namespace gfx {
class Context;
}

class QVAsyncLayer;

// The three steps of one render. `display` may run on a background queue: it
// draws from what it holds and returns early once `isCancelled` says so.
struct QVAsyncLayerDisplayTask {
    std::function<void(QVAsyncLayer& layer)> willDisplay;
    std::function<void(gfx::Context& context, gfx::Size size, const std::function<bool()>& isCancelled)> display;
    std::function<void(QVAsyncLayer& layer, bool finished)> didDisplay;
};

class QVAsyncLayerDelegate {
public:
    virtual ~QVAsyncLayerDelegate() = default;
    virtual std::shared_ptr<QVAsyncLayerDisplayTask> newAsyncDisplayTask() = 0;
};

// A view whose contents are rendered by its delegate's task, on a pool queue
// when asynchronous; a render that went stale on the way (a newer display was
// asked for, or the layer went away) never sets its picture.
class QVAsyncLayer : public ui::View {
public:
    QVAsyncLayer();
    ~QVAsyncLayer() override;

    // YES for "displaysAsynchronously".
    static bool defaultValueForKey(std::string_view key);

    bool displaysAsynchronously() const { return displaysAsynchronously_.load(); }
    void setDisplaysAsynchronously(bool value) { displaysAsynchronously_.store(value); }

    void setDelegate(std::weak_ptr<QVAsyncLayerDelegate> delegate) { delegate_ = std::move(delegate); }

    // Renders now (the pending display, if any, is taken over).
    void display();

    const QVSentinel& sentinel() const { return *sentinel_; }

protected:
    void displayRequested() override;

private:
    void displayAsync(bool async);
    void cancelAsyncDisplay();

    std::weak_ptr<QVAsyncLayerDelegate> delegate_;
    std::shared_ptr<QVSentinel> sentinel_;
    std::atomic<bool> displaysAsynchronously_{true};
    bool scheduled_ = false;
};

#include "app/AppDelegate/DebugStreamPlayer.h"

#include <spdlog/spdlog.h>

#include "app/Room/Player/QVFlvPlayer.h"
#include "platform/base/DispatchQueue.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "platform/ui/View.h"

namespace {

// How long the stream plays before the screenshot, so it shows a moving picture.
constexpr auto kDebugStreamShotDelay = std::chrono::milliseconds(1500);

class DebugStreamDelegate : public QVVideoPlayerDelegate, public std::enable_shared_from_this<DebugStreamDelegate> {
public:
    std::weak_ptr<ui::View> screen;
    std::optional<std::filesystem::path> screenshot;
    std::function<void(int)> done;

    void playerNotify(QVVideoPlayer&, int notifyCode) override {
        spdlog::info("debug stream: notify {}", notifyCode);
        if (notifyCode == QVVideoPlayerNotifyError) finish(1);
        if (notifyCode != QVVideoPlayerNotifyPrepared || !screenshot) return;
        std::weak_ptr<DebugStreamDelegate> weakSelf = weak_from_this();
        base::DispatchQueue::main().after(kDebugStreamShotDelay, [weakSelf] {
            auto self = weakSelf.lock();
            auto strong = self ? self->screen.lock() : nullptr;
            if (!strong) return;
            const auto& path = *self->screenshot;
            auto shot = strong->snapshot();
            int code = 1;
            if (shot) {
                if (auto written = shot->bitmap().writePng(path); written) {
                    spdlog::info("screenshot written to {}", path.string());
                    code = 0;
                } else {
                    spdlog::error("{}", written.error().localizedDescription());
                }
            }
            self->finish(code);
        });
    }

    void finish(int code) {
        if (done) done(code);
    }
};

}  // namespace

std::shared_ptr<DebugStreamPlayer> DebugStreamPlayer::start(const std::shared_ptr<ui::View>& screen,
                                                            const std::string& apiBase, const std::string& roomId,
                                                            std::optional<std::filesystem::path> screenshot,
                                                            std::function<void(int)> done) {
    std::string base = apiBase;
    if (!base.empty() && base.back() != '/') base += '/';
    std::string url = base + "live/room" + roomId + "_2.flv";
    spdlog::info("debug stream: playing room {}", roomId);
    auto debug = std::make_shared<DebugStreamPlayer>();
    auto delegate = std::make_shared<DebugStreamDelegate>();
    delegate->screen = screen;
    delegate->screenshot = std::move(screenshot);
    delegate->done = std::move(done);
    debug->player_ = QVFlvPlayer::playerWithPlayerUrl(url);
    debug->player_->setDelegate(delegate);
    debug->delegate_ = delegate;
    double width = screen->bounds().size.width;
    auto view = debug->player_->view();
    view->setFrame({0, 0, width, width * 9 / 16});
    screen->addSubview(view);
    debug->player_->setMuted(true);
    debug->player_->play();
    return debug;
}

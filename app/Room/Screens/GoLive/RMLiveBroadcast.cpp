#include "app/Room/Screens/GoLive/RMLiveBroadcast.h"

#include <spdlog/spdlog.h>

#include "app/Broadcast/QVLiveStream.h"
#include "app/Broadcast/QVLiveStreamingSession.h"
#include "platform/base/DispatchQueue.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace {

// The camera's picture follows the view's size wherever the view goes.
class RMLiveCameraView : public ui::View {
public:
    explicit RMLiveCameraView(const gfx::Rect& frame) : ui::View(frame) {}
    void layoutSubviews() override {
        for (const auto& sub : subviews()) sub->setFrame(bounds());
    }
};

} // namespace

RMLiveBroadcast::RMLiveBroadcast(Key) {}

RMLiveBroadcast::~RMLiveBroadcast() {
    // A broadcast nobody ended still must not outlive its owner on the air.
    if (session_) {
        session_->setErrorBlock(nullptr);
        stopSession();
    }
}

std::shared_ptr<RMLiveBroadcast> RMLiveBroadcast::create(const gfx::Rect& frame) {
    auto broadcast = std::make_shared<RMLiveBroadcast>(Key{});
    broadcast->setUp(frame);
    return broadcast;
}

void RMLiveBroadcast::setUp(const gfx::Rect& frame) {
    cameraView_ = std::make_shared<RMLiveCameraView>(frame);
    cameraView_->setClipsToBounds(true);
    session_ = QVLiveStreamingSession::create();
    std::weak_ptr<RMLiveBroadcast> weak = weak_from_this();
    session_->setErrorBlock([weak] {
        if (auto self = weak.lock()) self->publishingFinished();
    });
}

void RMLiveBroadcast::startCapture() {
    if (ended_) return;
    session_->setPreView(cameraView_);
    session_->setIsRunning(true);
}

bool RMLiveBroadcast::isCapturing() const { return session_->isRunning(); }

void RMLiveBroadcast::flipCamera() {
    session_->setCaptureDevicePosition(session_->captureDevicePosition() == QVLiveCaptureSource::Position::Front
                                           ? QVLiveCaptureSource::Position::Back
                                           : QVLiveCaptureSource::Position::Front);
}

void RMLiveBroadcast::switchBeauty() { session_->setBeautyFace(!session_->isBeautyFace()); }

bool RMLiveBroadcast::isBeautyOn() const { return session_->isBeautyFace(); }

void RMLiveBroadcast::startUpload(std::shared_ptr<QVLiveStream> stream) {
    if (ended_ || uploadStarted_ || !stream) return;
    uploadStarted_ = true;
    stream_ = std::move(stream);
    if (!session_->isRunning()) startCapture();
    session_->setStream(stream_);
    session_->setUpLoading(true);
}

bool RMLiveBroadcast::isLive() const { return uploadStarted_ && !ended_ && session_->upLoading(); }

void RMLiveBroadcast::endLive() {
    if (ended_) return;
    ended_ = true;
    stopSession();
}

void RMLiveBroadcast::stopSession() {
    // The stop of the upload tells the platform the show is over; the camera goes last.
    session_->setUpLoading(false);
    session_->setIsRunning(false);
}

void RMLiveBroadcast::askToEndLive(const std::shared_ptr<ui::ViewController>& presenter, std::function<void()> ended) {
    if (!presenter || ended_) return;
    auto alert = ui::AlertController::create(kEndLiveQuestion, "", ui::AlertControllerStyle::Alert);
    alert->addAction(ui::AlertAction::create("取消", ui::AlertActionStyle::Cancel));
    std::weak_ptr<RMLiveBroadcast> weak = weak_from_this();
    alert->addAction(ui::AlertAction::create("确定", ui::AlertActionStyle::Default,
                                             [weak, ended = std::move(ended)](ui::AlertAction&) {
                                                 auto self = weak.lock();
                                                 if (!self || self->ended_) return;
                                                 self->endLive();
                                                 if (ended) ended();
                                             }));
    presenter->presentViewController(alert, true);
}

void RMLiveBroadcast::publishingFinished() {
    // Our own stop comes back here too: only an end with a reason is unasked.
    if (ended_ || !uploadStarted_) return;
    const auto& reason = session_->finishedError();
    if (!reason) return;
    const std::string text = reason->empty() ? std::string(kDisconnectedText) : *reason;
    spdlog::info("go-live: publishing ended unasked: {}", text);
    ended_ = true;
    // Told from inside the publisher: the session is stopped on the next turn.
    base::DispatchQueue::main().async([weak = weak_from_this(), text] {
        auto self = weak.lock();
        if (!self) return;
        self->stopSession();
        auto handler = self->unaskedEndHandler_;
        if (handler) handler(text);
    });
}

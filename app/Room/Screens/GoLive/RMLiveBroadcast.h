#pragma once

// The anchor's broadcast: owns the streaming session (camera, beauty,
// encoders, upload) and the view the camera shows in. The go-live preview
// starts the camera; the room starts the upload with the preview's stream
// and ends it when the anchor asks ("结束直播", or the room destroyed), which
// takes the upload off first and the camera after. An end of publishing
// nobody asked for (the uploader gone, the platform refusing the show) ends
// the camera too and is told once to the unasked-end handler with the text
// to show. A room closed in the background leaves the broadcast running.
// Main thread.

#include <functional>
#include <memory>
#include <string>

#include "platform/gfx/Rect.h"

namespace ui {
class View;
class ViewController;
}
class QVLiveStream;
class QVLiveStreamingSession;

class RMLiveBroadcast : public std::enable_shared_from_this<RMLiveBroadcast> {
public:
    static constexpr const char* kEndLiveQuestion = "确定要结束直播吗?";
    static constexpr const char* kDisconnectedText = "直播已断开";

    struct Key {
    private:
        Key() = default;
        friend class RMLiveBroadcast;
    };
    explicit RMLiveBroadcast(Key);
    ~RMLiveBroadcast();
    // The camera's view gets `frame`; the camera is still off.
    static std::shared_ptr<RMLiveBroadcast> create(const gfx::Rect& frame);

    const std::shared_ptr<QVLiveStreamingSession>& session() const { return session_; }
    // Where the camera's picture shows; the preview and then the room hold it.
    const std::shared_ptr<ui::View>& cameraView() const { return cameraView_; }

    void startCapture();
    bool isCapturing() const;
    void flipCamera();
    void switchBeauty();
    bool isBeautyOn() const;

    // Starts uploading the preview's stream (once; a second call is ignored).
    void startUpload(std::shared_ptr<QVLiveStream> stream);
    const std::shared_ptr<QVLiveStream>& stream() const { return stream_; }
    // Uploading and not ended.
    bool isLive() const;
    bool isEnded() const { return ended_; }

    // Upload off, then camera off; nothing is told. Safe to call again.
    void endLive();
    // Asks "确定要结束直播吗?" over `presenter`; on yes ends and runs `ended`.
    void askToEndLive(const std::shared_ptr<ui::ViewController>& presenter, std::function<void()> ended);

    // Told once, with the text to show, when publishing ends unasked.
    using UnaskedEndHandler = std::function<void(const std::string& text)>;
    void setUnaskedEndHandler(UnaskedEndHandler handler) { unaskedEndHandler_ = std::move(handler); }

private:
    void setUp(const gfx::Rect& frame);
    void publishingFinished();
    void stopSession();

    std::shared_ptr<QVLiveStreamingSession> session_;
    std::shared_ptr<ui::View> cameraView_;
    std::shared_ptr<QVLiveStream> stream_;
    UnaskedEndHandler unaskedEndHandler_;
    bool uploadStarted_ = false;
    bool ended_ = false;
};

#pragma once

// The process-wide share dispatcher: fills the social SDK's share data for
// one of five platforms and starts the share; a share from a room that
// succeeds is reported to the room over its socket.io connection, and a share
// made for a red packet ends in "GrabHongBaoAfterShare" (the room took the
// report) or "GrabHongBaoShareFailure". Main thread.
//
// A refused or timed-out report goes again at most kMaxReportRetries times,
// 1, 2, 4 and 8 s apart, and only while the room connection is open; leaving
// the room (its exit notification, sign-out, another room id) drops it.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/ObserverToken.h"
#include "platform/base/TimePoint.h"
#include "platform/outside/UMSocialShare.h"

namespace base {
class MutableDictionary;
class URL;
}
namespace gfx {
class Image;
}
namespace ui {
class ViewController;
}
class QVSocketIOResponse;

inline constexpr const char* kGrabHongBaoAfterShareNotification = "GrabHongBaoAfterShare";
inline constexpr const char* kGrabHongBaoShareFailureNotification = "GrabHongBaoShareFailure";

class UMShareManager final : public outside::UMSocialUIDelegate,
                             public std::enable_shared_from_this<UMShareManager> {
    struct Passkey {};

public:
    static constexpr int kMaxReportRetries = 4;
    static constexpr std::uint64_t kPhoneBroadcastRoomType = 8;
    static constexpr std::uint64_t kShowRoomType = 0;

    static std::shared_ptr<UMShareManager> shareManager();
    explicit UMShareManager(Passkey);
    ~UMShareManager() override;

    // The report code of a platform name: "1" to "5", "1" for any other name.
    static std::string reportCodeForSnsName(const std::string& snsName);
    // Delay before retry `attempt` (1-based): 1, 2, 4, 8 s.
    static base::Duration reportRetryDelay(int attempt);

    void umShare(const std::shared_ptr<ui::ViewController>& presenting, const std::string& shareTitle,
                 const std::string& shareText, const std::shared_ptr<gfx::Image>& shareImage,
                 const std::string& snsName, const std::string& url, bool isStartLive);
    // Shown every opened link first: recognises QQ's return after a share.
    void getShareToQQMsgWithUrl(const std::shared_ptr<base::URL>& url);

    void didFinishGetUMSocialDataInViewController(const outside::UMSocialResponseEntity& response) override;

    void sendShareSuccessRequest();
    void prepareSendShareSocket();
    void goToSend();
    void sendRequest();
    void sendShareFailureRequest();
    void willEnterForGround();

    const std::string& roomId() const { return roomId_; }
    // Another room id drops a report still pending for the old one.
    void setRoomId(std::string roomId);
    std::uint64_t roomType() const { return roomType_; }
    void setRoomType(std::uint64_t type) { roomType_ = type; }
    const std::string& type() const { return type_; }
    void setType(std::string type) { type_ = std::move(type); }
    const std::string& requestStr() const { return requestStr_; }
    const std::shared_ptr<base::MutableDictionary>& param() const { return param_; }
    bool startShare() const { return startShare_; }
    void setStartShare(bool value) { startShare_ = value; }
    bool shareHongBao() const { return shareHongBao_; }
    void setShareHongBao(bool value) { shareHongBao_ = value; }
    bool fromShare() const { return fromShare_; }
    void setFromShare(bool value) { fromShare_ = value; }
    bool haveNotShareTask() const { return haveNotShareTask_; }
    // Sends of the pending report so far (the first one and its retries).
    int reportAttempts() const { return reportAttempts_; }
    // Refusals and time-outs of the pending report handled so far.
    int reportRefusals() const { return reportRefusals_; }

    // Back to a fresh manager's state: no room, flags cleared, nothing
    // pending (reports, retries and foreground checks are dropped).
    void resetForTesting();

    // The social SDK's handlers as at start-up (tests reset the SDK's state).
    static void configureSocialHandlers(const std::string& url);

private:
    void observe();
    void dropPendingReport();
    void reportFailed();
    void reportReplied(std::uint64_t generation, const std::shared_ptr<QVSocketIOResponse>& response);

    std::string roomId_;
    std::uint64_t roomType_ = 0;
    std::string type_;
    std::string requestStr_;
    std::shared_ptr<base::MutableDictionary> param_;
    bool startShare_ = false;
    bool shareHongBao_ = false;
    bool fromShare_ = false;
    bool haveNotShareTask_ = false;
    // Each report (and each drop) starts a new generation; replies and
    // retries of an older one are ignored.
    std::uint64_t reportGeneration_ = 0;
    int reportAttempts_ = 0;
    int reportRefusals_ = 0;
    std::uint64_t foregroundGeneration_ = 0;
    base::ObserverToken foregroundObserver_;
    base::ObserverToken exitRoomObserver_;
    base::ObserverToken signOutObserver_;
};

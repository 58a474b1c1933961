#pragma once

// One live-house room's community red packet: it hears the room's community
// messages ("assign_redpack", "redpack_overdue", "redpack_picked_up", and
// "pond_remain_change" for its host's wealth block), grabs again once a
// share the grab asked for was taken ("GrabHongBaoAfterShare"),
// keeps the current packet and counts its two countdowns down once a
// second, pops the envelope up over the host, grabs ("GrabRedpack") and asks
// the grabbers ("GrabedRedpackUserList") over the room's socket, and shows
// the result in the detail panel. The host room answers where things go
// through QVHongbaoControllerProtocol. Messages of other rooms, of other
// packets and packets already done are ignored. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/Room/RedPacket/Hongbao/QVHongbaoDispatchDetailView.h"
#include "platform/base/ObserverToken.h"

namespace base {
class Dictionary;
struct Notification;
class Timer;
}
namespace ui {
class View;
}
class QVGrabHongbaoResultObj;
class QVHongBaoDescObj;
class QVHongBaoPopoverView;
class QVSocketIOResponse;

class QVHongbaoControllerProtocol {
public:
    virtual ~QVHongbaoControllerProtocol() = default;
    virtual std::shared_ptr<ui::View> hongBaoDidPopFromView() = 0;
    virtual gfx::Point hongBaoShouldPopOriginal() = 0;
    virtual double hongBaoDetailShouldPopHeight() = 0;
    virtual void willDisplayHongbaoDetail() = 0;
    virtual void hongBaoStatusChanges(bool enabled) = 0;
    virtual void hongBaoMiniBtnHidden(bool hidden) = 0;
};

class QVHongbaoController : public QVHongBaoDetailProtocol, public std::enable_shared_from_this<QVHongbaoController> {
public:
    static std::shared_ptr<QVHongbaoController> initWithRoomID(const std::string& roomId);
    QVHongbaoController();
    ~QVHongbaoController() override;

    std::shared_ptr<QVHongbaoControllerProtocol> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QVHongbaoControllerProtocol> delegate) { delegate_ = std::move(delegate); }
    const std::string& roomID() const { return roomID_; }
    // Runs with a "pond_remain_change" message's data (its body's "rc" is the pond's coins).
    using WealthBlock = std::function<void(const std::shared_ptr<const base::Dictionary>& data)>;
    void setUpdateQMWealthBlock(WealthBlock block) { updateQMWealthBlock_ = std::move(block); }

    void hongbaoComming(const base::Notification& notification);
    // A message's data (or the pond reply's) holding "body" with a packet.
    void hongbaoInit(const std::shared_ptr<const base::Dictionary>& data);
    void hongBaoMiniBtnTaped();
    void tapGrabHongBao();
    void didHongbaoDetailGrabBtnClick() override;
    void showHongbaoDetail();
    void close();
    void timerFireMethod();

    bool hasHongbaoInGrabing() const { return hasHongbaoInGrabing_; }
    const std::shared_ptr<QVHongBaoDescObj>& hongBaoDescObj() const { return hongBaoDescObj_; }
    const std::shared_ptr<QVGrabHongbaoResultObj>& resultObj() const { return resultObj_; }
    const std::shared_ptr<QVHongBaoPopoverView>& hongBaoPopView() const { return hongBaoPopView_; }
    const std::shared_ptr<QVHongbaoDispatchDetailView>& hongBaoDetailView() const { return hongBaoDetailView_; }
    bool timerRunning() const { return timer_ != nullptr; }

private:
    void build();
    void addAction4PopView();
    void setHasHongbaoInGrabing(bool grabbing);
    void startTimer();
    void cancelTimer();
    void popEnvelope();
    void sendGrab(std::function<void(const std::shared_ptr<QVSocketIOResponse>&)> reply);
    void sendList(std::function<void(const std::shared_ptr<QVSocketIOResponse>&)> reply);
    static std::shared_ptr<QVGrabHongbaoResultObj> resultOf(const std::shared_ptr<QVSocketIOResponse>& response);

    std::string roomID_;
    std::weak_ptr<QVHongbaoControllerProtocol> delegate_;
    std::shared_ptr<base::Timer> timer_;
    std::shared_ptr<QVHongBaoDescObj> hongBaoDescObj_;
    std::shared_ptr<QVHongBaoPopoverView> hongBaoPopView_;
    std::shared_ptr<QVGrabHongbaoResultObj> resultObj_;
    std::shared_ptr<QVHongbaoDispatchDetailView> hongBaoDetailView_;
    bool hasHongbaoInGrabing_ = false;
    base::ObserverToken communityToken_;
    base::ObserverToken shareToken_;
    WealthBlock updateQMWealthBlock_;
};

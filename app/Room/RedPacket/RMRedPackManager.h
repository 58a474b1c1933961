#pragma once

// Which red packet the single-anchor room (show rooms, type 0; phone
// broadcasts, type 8) shows next. It queues the red packets waiting to be
// shown (pond packets and gift-item packets), fetches the room's pond, takes
// the announcement of a new pond packet ("kRMMessageCommingPeopleLiveRedpack")
// and the pond's balance changes ("pond_remain_change" on the community
// channel), and wraps the grab and grabbed-list requests for the room. It
// shows nothing: its delegate (the room overlay) puts the packet handed to it
// on screen and reports it finished with finishHandleRedPackWithObject, which
// lets the next one come.
//
// One packet is handled at a time. A finish report removes only the packet it
// names and is ignored when that packet is no longer the one handled (a late
// report after a forced take-away); a gift-item packet whose state cannot be
// fetched (a failure, a time-out, a reply for another room) ends its handling
// and the next one comes. Replies and messages of another room are ignored.
//
// Main thread. Made by create(); the overlay owns it, the delegate is held
// weakly, and no block or subscription keeps it alive.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Error.h"
#include "platform/base/Object.h"

namespace base {
struct Notification;
}
class RMGrabResponseModel;
class RMMessage;
class RMPLURedPackModel;
class RMPondDataModel;
class RMRedPackManager;
class RoomObject;

// What the manager asks of the overlay. Every method has a default that does
// nothing; checkCurrentRedpackStatus answers nothing when not implemented.
class RMRedPackManagerDelegate {
public:
    virtual ~RMRedPackManagerDelegate() = default;
    // Show this pond packet; force: it was pushed to the front.
    virtual void redPackManagerDidCommingPondModel(RMRedPackManager& manager,
                                                   const std::shared_ptr<RMPondDataModel>& pond, bool force) {
        (void)manager, (void)pond, (void)force;
    }
    virtual void redPackManagerDidCommingPLURedPack(RMRedPackManager& manager,
                                                    const std::shared_ptr<RMPLURedPackModel>& packet, bool force) {
        (void)manager, (void)packet, (void)force;
    }
    // A "kRMMessageCommingPLURedpack" row for the chat.
    virtual void redPackManagerDidAddingOneMessage(RMRedPackManager& manager, const std::shared_ptr<RMMessage>& message) {
        (void)manager, (void)message;
    }
    // False when the packet on screen is finished (emptied or expired).
    virtual std::optional<bool> checkCurrentRedpackStatus() { return std::nullopt; }
    // Take the packet on screen away at once, without animation.
    virtual void requestForFinishCurrentRedPack() {}
    virtual void pondDataUpdateWithCoins(std::int64_t coins) { (void)coins; }
};

class RMRedPackManager : public base::Object {
public:
    using Failure = std::function<void(const base::Error& error)>;
    using GrabSuccess = std::function<void(const std::shared_ptr<RMGrabResponseModel>& result)>;
    using PLUInfoSuccess = std::function<void(const std::shared_ptr<RMPLURedPackModel>& packet)>;
    using SendSuccess = std::function<void(const std::string& roomId, std::int64_t code, const std::string& message)>;

    // Made subscribed to the room messages.
    static std::shared_ptr<RMRedPackManager> create();
    RMRedPackManager();
    ~RMRedPackManager() override;

    // ---- set by the overlay
    const std::shared_ptr<RoomObject>& room() const { return room_; }
    void setRoom(std::shared_ptr<RoomObject> room) { room_ = std::move(room); }
    bool isRecord() const { return isRecord_; }
    void setIsRecord(bool isRecord) { isRecord_ = isRecord; }
    std::shared_ptr<RMRedPackManagerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<RMRedPackManagerDelegate> delegate) { delegate_ = std::move(delegate); }
    bool isHandling() const { return isHandling_; }
    // The overlay sets it too: YES while it shows a grab result, NO when it
    // declines a packet (which is then no longer handled).
    void setIsHandling(bool handling) {
        isHandling_ = handling;
        if (!handling) handled_ = nullptr;
    }

    // ---- state
    const std::shared_ptr<RMPondDataModel>& pondData() const { return pondData_; }
    const std::vector<base::ObjectPtr>& envelopeQueue() const { return envelopeQueue_; }
    const std::vector<std::shared_ptr<RMPLURedPackModel>>& pluRedPackList() const { return pluRedPackList_; }
    const std::shared_ptr<RMGrabResponseModel>& captureGrabResponse() const { return captureGrabResponse_; }
    // The packet last handed to the delegate while it is handled, else null.
    const base::ObjectPtr& handledRedPack() const { return handled_; }
    // For the anchor: the pond holds coins; for a viewer: a balance.
    bool accessForSend();

    // ---- life cycle
    // Refreshes the pond and the queue; the overlay calls it each time the
    // room connection has entered the room.
    void startRequest();

    // ---- queue
    void popFirstRedPackWithForceHandle(bool force);
    // To the front and on screen at once; nothing for null.
    void insertRedPackWithObject(const base::ObjectPtr& redPack);
    void addRedPackWithObject(const base::ObjectPtr& redPack);
    void finishHandleRedPackWithObject(const base::ObjectPtr& redPack);

    // ---- pond
    void requestForPondWithSuccess(std::function<void()> success, Failure failure);
    std::int64_t pondDataValueOfCurrentRoom() const;
    bool checkRoomWithRoomId(const std::string& roomId) const;

    // ---- grabs and grabbed-user lists (by the packet's rid)
    void grabShowRedPackWithIdentifier(const std::string& rid, GrabSuccess success, Failure failure);
    void grabPeopleLiveRedPackWithIdentifier(const std::string& rid, GrabSuccess success, Failure failure);
    void grabPLURedPackWithIdentifier(const std::string& rid, GrabSuccess success, Failure failure);
    void requestForShowGrabedRedpackUserListWithIdentifier(const std::string& rid, GrabSuccess success, Failure failure);
    void requestForPeopleLiveGrabedRedpackUserListWithIdentifier(const std::string& rid, GrabSuccess success,
                                                                 Failure failure);
    void requestForPLUGrabedRedpackUserListWithIdentifier(const std::string& rid, GrabSuccess success, Failure failure);

    // ---- gift-item packets
    void requestForPLURedPackInfoWithIdentifier(const std::string& rid, PLUInfoSuccess success, Failure failure);
    void requestForPLURedpackDataWithSuccess(std::function<void()> success, Failure failure);
    void sendPeopleLiveRedPackWithCoins(std::int64_t coins, std::uint64_t part, std::int64_t type,
                                        const std::string& slogan, SendSuccess success, Failure failure);
    void sendPLURedPackWithIdentifier(const std::string& rid, const std::string& slogan, SendSuccess success,
                                      Failure failure);

    // The rid of a pond packet, a gift-item packet or a grab result ("" otherwise).
    static std::string redPackIdentifier(const base::ObjectPtr& redPack);

protected:
    void addMessages();

private:
    void onComingPond(const std::shared_ptr<RMMessage>& message);
    void receivSocketIOMessage(const base::Notification& notification);
    void handleRedPackQueueWhenRequestFinished();
    void handOver(const base::ObjectPtr& head, bool force);
    void dropHandled(const base::ObjectPtr& head);
    std::weak_ptr<RMRedPackManager> weakSelf();
    // A grab that clears the captured result first and keeps the new one.
    template <class Request>
    void grabCapturing(Request request, const std::string& rid, GrabSuccess success, Failure failure);

    std::shared_ptr<RMPondDataModel> pondData_;
    std::vector<base::ObjectPtr> envelopeQueue_;
    std::vector<std::shared_ptr<RMPLURedPackModel>> pluRedPackList_;
    bool accessForSend_ = false;
    std::shared_ptr<RMGrabResponseModel> captureGrabResponse_;
    std::shared_ptr<RoomObject> room_;
    bool isRecord_ = false;
    bool isHandling_ = false;
    std::weak_ptr<RMRedPackManagerDelegate> delegate_;
    base::ObjectPtr handled_;
    // Each hand-over starts a new one; a gift-item packet's state reply of an
    // older one is dropped.
    std::uint64_t handOverGeneration_ = 0;
};

// The phone broadcasts' name for the same manager; nothing creates it.
using RMPeopleLiveRedPackManagerDelegate = RMRedPackManagerDelegate;
class RMPeopleLiveRedPackManager : public RMRedPackManager {
public:
    static std::shared_ptr<RMPeopleLiveRedPackManager> create();
};

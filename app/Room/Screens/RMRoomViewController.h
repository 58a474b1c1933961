#pragma once

// The base of every room screen, and the registry that makes them: each room
// class registers the room types it shows with a static registration object
// (RM_ROOM_CLASS in its own .cpp), and the registry keeps the rooms it made
// while they live. Main thread only.
//
// Life cycle: `openRoom` (guarded: an id, not open, not destroyed, not in
// the background) sends the entry report and calls `onOpenRoom`; `closeRoom`
// is the reversible half (`onCloseRoom`, reopened by `openRoom`);
// `destroyRoom` runs once (close, `onDestroyRoom`, the monitor stopped).
// Every road that drops a room calls `destroyRoom` first: the destructor
// cannot reach a subclass's hooks, so it only marks the room destroyed.
// Subclasses check `isRoomOpened()` in every asynchronous completion.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/BaseUI/BaseViewController.h"
#include "platform/base/ObserverToken.h"

namespace base {
class Dictionary;
}
namespace ui {
class Label;
class ProgressHUD;
}
class Reachability;
class RoomObject;

// Context key that turns the single-anchor room into the anchor's go-live screen.
inline constexpr const char* kRMRoomLiveStreamKey = "liveStream";
// The HUD shown while the room's chat connection is being made again.
inline constexpr const char* kRMRoomReconnectingText = "正在连接网络,请稍候...";

class RMRoomViewController : public BaseViewController {
public:
    using Factory = std::function<std::shared_ptr<RMRoomViewController>()>;

    RMRoomViewController();
    ~RMRoomViewController() override;

    const std::string& roomID() const { return roomID_; }
    void setRoomID(std::string roomId) { roomID_ = std::move(roomId); }
    const std::optional<std::string>& coverURL() const { return coverURL_; }
    virtual void setCoverURL(const std::optional<std::string>& cover);
    std::uint64_t roomType() const { return roomType_; }
    const std::shared_ptr<base::Dictionary>& context() const { return context_; }
    const std::shared_ptr<base::Dictionary>& roomContext() const { return context_; }
    const std::shared_ptr<RoomObject>& room() const { return room_; }
    virtual void setRoom(std::shared_ptr<RoomObject> room) { room_ = std::move(room); }

    bool isRoomOpened() const { return opened_; }
    bool isRoomDestroyed() const { return destroyed_; }
    bool isInBackground() const { return inBackground_; }
    const std::shared_ptr<Reachability>& wifiReachability() const { return wifiReachability_; }

    void openRoom();
    void closeRoom();
    void destroyRoom();
    // Leaves the room: the system notice bars go, the room is destroyed, a
    // presented screen is dismissed and the stack pops below the room.
    void goBack() override;
    // Called before the room hands over to another one it opens itself.
    virtual void prepareForPush() {}

    // Told once, when the room is destroyed (tests and owners of the room).
    void setDestroyHook(std::function<void(RMRoomViewController&)> hook) { destroyHook_ = std::move(hook); }

    // The text the placeholder screens show (one fact a line); a room with
    // none shows no label.
    virtual std::vector<std::string> summaryLines() const;
    std::shared_ptr<ui::Label> summaryLabel() const { return summaryLabel_; }
    void viewDidLoad() override;

    // The room screens alive now (made by the registry and not yet destroyed).
    static std::vector<std::shared_ptr<RMRoomViewController>> allRoom();
    // Destroys every room but `keep` and takes each out of its navigation stack.
    static void destoryAllRoomWithout(const std::shared_ptr<RMRoomViewController>& keep);
    // Room ids travel into request paths: only decimal 64-bit integers open a room.
    static bool isDecimalRoomID(const std::string& roomId);
    // A new screen of the class registered for the type, or null.
    static std::shared_ptr<RMRoomViewController> controllerWithRoomID(const std::string& roomId, std::uint64_t type);
    static std::shared_ptr<RMRoomViewController> controllerWithRoomID(const std::optional<std::string>& roomId,
                                                                      std::uint64_t type,
                                                                      const std::shared_ptr<base::Dictionary>& context);

    // One per room class, as a static object in the class's own file; a
    // registration without a factory is ignored.
    struct Registration {
        Registration(std::vector<std::uint64_t> types, Factory factory);
    };

protected:
    // Whether opening sends the visit report ("v1/tj_a").
    virtual bool sendsVisitReport() const { return true; }
    // The subclass's halves of the life cycle; the base ones do nothing.
    virtual void onOpenRoom() {}
    virtual void onCloseRoom() {}
    virtual void onDestroyRoom() {}
    // The application's life cycle. The base marks the background in
    // appDidEnterBackground and clears it in appDidEnterForeground.
    virtual void appWillEnterBackground() {}
    virtual void appWillEnterForeground() {}
    virtual void appDidEnterBackground();
    virtual void appDidEnterForeground();
    // A new status of the room's own monitor. The base shows the system
    // notice for mobile networks and withdraws it on others.
    virtual void onNetworkChanged(std::int64_t status);

    // The reconnecting HUD, while it shows.
    std::shared_ptr<ui::ProgressHUD> reconnectingHUD() const { return reconnectingHUD_.lock(); }

private:
    void observeApplication();

    std::string roomID_;
    std::optional<std::string> coverURL_;
    std::uint64_t roomType_ = 0;
    std::shared_ptr<base::Dictionary> context_;
    std::shared_ptr<RoomObject> room_;
    bool opened_ = false;
    bool destroyed_ = false;
    bool inBackground_ = false;
    std::shared_ptr<Reachability> wifiReachability_;
    std::vector<base::ObserverToken> observers_;
    base::ObserverToken signOutObserver_;
    std::weak_ptr<ui::ProgressHUD> reconnectingHUD_;
    std::function<void(RMRoomViewController&)> destroyHook_;
    std::shared_ptr<ui::Label> summaryLabel_;
};

// Registers `Class` (default-constructed; the registry then gives it the room
// id, type and context before anyone sees it) for the given
// room types. The extern "C" anchor lets the build keep the class's object
// file, which nothing else may reference, in every program that links rooms.
#define RM_ROOM_CLASS(Class, ...)                                                                          \
    extern "C" {                                                                                           \
    extern const int qvKeepRoomClass_##Class;                                                              \
    const int qvKeepRoomClass_##Class = 1;                                                                 \
    }                                                                                                      \
    static const RMRoomViewController::Registration kRoomRegistrationOf##Class(                            \
        {__VA_ARGS__}, [] { return std::static_pointer_cast<RMRoomViewController>(std::make_shared<Class>()); })

#pragma once

// The base of every room screen, and the registry that makes them: each room
// class registers the room types it shows with a static registration object
// (RM_ROOM_CLASS in its own .cpp), and the registry keeps the rooms it made
// while they are open. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/BaseUI/BaseViewController.h"

namespace base {
class Dictionary;
}
namespace ui {
class Label;
}

// Context key that turns the single-anchor room into the anchor's go-live screen.
inline constexpr const char* kRMRoomLiveStreamKey = "liveStream";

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

    // Leaves the room (player, requests, connections); the registry calls it
    // once before it lets the screen go. Subclasses close their parts.
    virtual void closeRoom();
    bool isClosed() const { return closed_; }
    // Told once when the room closes (tests and owners of the room).
    void setCloseHook(std::function<void(RMRoomViewController&)> hook) { closeHook_ = std::move(hook); }

    // The text the placeholder screens show (one fact a line), and its label.
    virtual std::vector<std::string> summaryLines() const;
    std::shared_ptr<ui::Label> summaryLabel() const { return summaryLabel_; }
    void viewDidLoad() override;

    // The room screens open now (made by the registry and not yet closed).
    static std::vector<std::shared_ptr<RMRoomViewController>> allRoom();
    // Closes every open room but `keep` and takes each out of its navigation stack.
    static void destoryAllRoomWithout(const std::shared_ptr<RMRoomViewController>& keep);
    // A new screen of the class registered for the type, or null.
    static std::shared_ptr<RMRoomViewController> controllerWithRoomID(const std::string& roomId, std::uint64_t type);
    static std::shared_ptr<RMRoomViewController> controllerWithRoomID(const std::optional<std::string>& roomId,
                                                                      std::uint64_t type,
                                                                      const std::shared_ptr<base::Dictionary>& context);

    // One per room class, as a static object in the class's own file.
    struct Registration {
        Registration(std::vector<std::uint64_t> types, Factory factory);
    };

private:
    std::string roomID_;
    std::optional<std::string> coverURL_;
    std::uint64_t roomType_ = 0;
    std::shared_ptr<base::Dictionary> context_;
    bool closed_ = false;
    std::function<void(RMRoomViewController&)> closeHook_;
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

#include "app/Room/Screens/RMRoomViewController.h"

#include <algorithm>
#include <map>

#include <spdlog/spdlog.h>

#include "platform/base/Dictionary.h"
#include "platform/gfx/Color.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"

namespace {

// Filled while the program loads (static registration objects), read after.
std::map<std::uint64_t, RMRoomViewController::Factory>& roomRegistryFactories() {
    static std::map<std::uint64_t, RMRoomViewController::Factory> factories;
    return factories;
}

// The rooms the registry made; weak, so a room freed by its stack leaves by itself.
std::vector<std::weak_ptr<RMRoomViewController>>& roomRegistryOpenRooms() {
    static std::vector<std::weak_ptr<RMRoomViewController>> rooms;
    return rooms;
}

void roomRegistryTakeOutOfStack(const std::shared_ptr<RMRoomViewController>& room) {
    auto nav = room->navigationController();
    if (!nav) return;
    auto stack = nav->viewControllers();
    if (stack.empty()) return;
    if (stack.back() == room && stack.size() > 1) {
        nav->popViewController(false);
        return;
    }
    std::erase(stack, std::static_pointer_cast<ui::ViewController>(room));
    if (!stack.empty()) nav->setViewControllers(std::move(stack), false);
}

} // namespace

RMRoomViewController::Registration::Registration(std::vector<std::uint64_t> types, Factory factory) {
    for (auto type : types) roomRegistryFactories()[type] = factory;
}

RMRoomViewController::RMRoomViewController() = default;
RMRoomViewController::~RMRoomViewController() = default;

void RMRoomViewController::setCoverURL(const std::optional<std::string>& cover) { coverURL_ = cover; }

std::vector<std::string> RMRoomViewController::summaryLines() const {
    return {"房间 " + roomID_, "类型 " + std::to_string(roomType_), "封面 " + coverURL_.value_or("")};
}

void RMRoomViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    const auto& root = view();
    root->setBackgroundColor(gfx::Color::fromRgb(0x241828));
    std::string text;
    for (const auto& line : summaryLines()) text += (text.empty() ? "" : "\n") + line;
    summaryLabel_ = ui::Label::create(gfx::Rect{16, 120, root->bounds().size.width - 32, 200});
    summaryLabel_->setNumberOfLines(0);
    summaryLabel_->setTextColor(gfx::Color::whiteColor());
    summaryLabel_->setFont(typeset::Font::systemFont(16));
    summaryLabel_->setText(std::move(text));
    root->addSubview(summaryLabel_);
}

void RMRoomViewController::closeRoom() {
    if (closed_) return;
    closed_ = true;
    spdlog::info("room {} (type {}): closed", roomID_, roomType_);
    if (auto hook = std::move(closeHook_)) hook(*this);
}

std::vector<std::shared_ptr<RMRoomViewController>> RMRoomViewController::allRoom() {
    auto& weakRooms = roomRegistryOpenRooms();
    std::erase_if(weakRooms, [](const auto& weak) {
        auto room = weak.lock();
        return !room || room->isClosed();
    });
    std::vector<std::shared_ptr<RMRoomViewController>> rooms;
    for (const auto& weak : weakRooms)
        if (auto room = weak.lock()) rooms.push_back(std::move(room));
    return rooms;
}

void RMRoomViewController::destoryAllRoomWithout(const std::shared_ptr<RMRoomViewController>& keep) {
    for (const auto& room : allRoom()) {
        if (room == keep) continue;
        room->closeRoom();
        roomRegistryTakeOutOfStack(room);
    }
    allRoom();
}

std::shared_ptr<RMRoomViewController> RMRoomViewController::controllerWithRoomID(const std::string& roomId,
                                                                                 std::uint64_t type) {
    return controllerWithRoomID(roomId, type, nullptr);
}

std::shared_ptr<RMRoomViewController> RMRoomViewController::controllerWithRoomID(
    const std::optional<std::string>& roomId, std::uint64_t type, const std::shared_ptr<base::Dictionary>& context) {
    const auto& factories = roomRegistryFactories();
    auto found = factories.find(type);
    if (found == factories.end()) {
        spdlog::info("room registry: no screen for room type {}", type);
        return nullptr;
    }
    auto room = found->second();
    if (!room) return nullptr;
    room->roomID_ = roomId.value_or(std::string());
    room->roomType_ = type;
    room->context_ = context;
    roomRegistryOpenRooms().push_back(room);
    return room;
}

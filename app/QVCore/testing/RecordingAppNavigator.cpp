#include "app/QVCore/testing/RecordingAppNavigator.h"

namespace {
std::string recordingNavigatorFlag(bool value) { return value ? "YES" : "NO"; }
} // namespace

void RecordingAppNavigator::record(std::string name, std::vector<std::string> arguments) {
    calls_.push_back({std::move(name), std::move(arguments)});
}

void RecordingAppNavigator::navToRoomWithRoomID(const std::string& roomId, const std::optional<std::string>& cover,
                                                bool jumpToUserPageIfNotShowing) {
    record("navToRoomWithRoomID", {roomId, cover.value_or(""), recordingNavigatorFlag(jumpToUserPageIfNotShowing)});
}

void RecordingAppNavigator::navToRoom(const std::string& roomId, std::int64_t type,
                                      const std::optional<std::string>& cover) {
    record("navToRoom", {roomId, std::to_string(type), cover.value_or("")});
}

void RecordingAppNavigator::navToRoomWithAnchorID(const std::string& anchorId, const std::optional<std::string>& cover,
                                                  bool jumpToUserPageIfNotShowing) {
    record("navToRoomWithAnchorID", {anchorId, cover.value_or(""), recordingNavigatorFlag(jumpToUserPageIfNotShowing)});
}

void RecordingAppNavigator::navToUserPage(const std::string& userId) { record("navToUserPage", {userId}); }

void RecordingAppNavigator::navToWebURL(const std::string& url, std::int64_t type) {
    record("navToWebURL", {url, std::to_string(type)});
}

void RecordingAppNavigator::presentToWebURL(const std::string& url) { record("presentToWebURL", {url}); }

void RecordingAppNavigator::navToViewController(const std::shared_ptr<ui::ViewController>& controller, bool animated) {
    record("navToViewController", {recordingNavigatorFlag(animated)});
    QVAppNavigator::navToViewController(controller, animated);
}

void RecordingAppNavigator::navToPublisher(bool isDynamic) {
    record("navToPublisher", {recordingNavigatorFlag(isDynamic)});
}

void RecordingAppNavigator::jumpToRecharge() { record("jumpToRecharge", {}); }

void RecordingAppNavigator::switchToHomeTab(std::int64_t index) {
    record("switchToHomeTab", {std::to_string(index)});
}

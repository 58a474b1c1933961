#pragma once

// A navigator for tests: records each call as a name and its arguments (a
// missing cover is "", booleans "YES" / "NO") and shows nothing, except that
// navToViewController still pushes onto the current stack.

#include <string>
#include <vector>

#include "app/QVCore/QVAppNavigator.h"

class RecordingAppNavigator : public QVAppNavigator {
public:
    struct Call {
        std::string name;
        std::vector<std::string> arguments;
        bool operator==(const Call&) const = default;
    };

    using QVAppNavigator::navToPublisher;
    using QVAppNavigator::navToRoom;
    using QVAppNavigator::navToRoomWithAnchorID;
    using QVAppNavigator::navToRoomWithRoomID;

    void navToRoomWithRoomID(const std::string& roomId, const std::optional<std::string>& cover,
                             bool jumpToUserPageIfNotShowing) override;
    void navToRoom(const std::string& roomId, std::int64_t type, const std::optional<std::string>& cover) override;
    void navToRoomWithAnchorID(const std::string& anchorId, const std::optional<std::string>& cover,
                               bool jumpToUserPageIfNotShowing) override;
    void navToUserPage(const std::string& userId) override;
    void navToWebURL(const std::string& url, std::int64_t type) override;
    void presentToWebURL(const std::string& url) override;
    void navToViewController(const std::shared_ptr<ui::ViewController>& controller, bool animated) override;
    void navToPublisher(bool isDynamic) override;
    void jumpToRecharge() override;
    void switchToHomeTab(std::int64_t index) override;

    const std::vector<Call>& calls() const { return calls_; }
    void clear() { calls_.clear(); }

private:
    void record(std::string name, std::vector<std::string> arguments);
    std::vector<Call> calls_;
};

#pragma once

// The room administration menu: asks the server for the target's status in
// the room (a transparent mask over the window blocks touches meanwhile; a
// double tap on it gives up), offers exactly the actions the operator's
// rights and that status allow, confirms the grave ones, sends the chosen
// request and reports the result in a short message. The user-card form adds
// follow and report and hands those back to the card. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"

namespace base {
struct Error;
}
namespace ui {
class View;
class ViewController;
} // namespace ui
class LiveHouseMenuRequests;
class QVBlockActionSheet;
class RoomUserStatusObject;
enum class LiveHouseAdminAction;

class LiveHouseUserManager : public base::Object,
                             public ui::ActionSheetDelegate,
                             public ui::AlertViewDelegate {
public:
    // Operator rights bits.
    static constexpr std::uint64_t kRightBanSpeak = 1;
    static constexpr std::uint64_t kRightKickout = 2;
    static constexpr std::uint64_t kRightManagers = 4;
    static constexpr std::uint64_t kRightSiteWide = 8;
    static constexpr double kStatusFailureSeconds = 0.5;
    static constexpr double kCardStatusFailureSeconds = 1.25;
    static constexpr double kGlobalKickoutNoticeSeconds = 1.0;
    static constexpr double kDurationSheetDelaySeconds = 0.1;

    using CardBlock = std::function<void(const std::string& title)>;

    static std::shared_ptr<LiveHouseUserManager> sharedManager();
    static void showMenuWithUser(const std::string& userId, const std::string& name, const std::string& roomId,
                                 std::uint64_t rights);
    static void uc_showMenuInViewController(const std::shared_ptr<ui::ViewController>& controller,
                                            const std::string& userId, const std::string& name,
                                            const std::string& roomId, bool hasFollow, bool isFollow,
                                            std::uint64_t rights, CardBlock block);
    static void uc_showMenuInViewController(const std::shared_ptr<ui::ViewController>& controller,
                                            const std::string& userId, const std::string& name,
                                            const std::string& roomId, bool isMobile, bool hasFollow, bool isFollow,
                                            std::uint64_t rights, CardBlock block);

    LiveHouseUserManager();
    ~LiveHouseUserManager() override;

    // Starts a menu flow (the class form forwards here).
    void startMenuWithUser(const std::string& userId, const std::string& name, const std::string& roomId,
                           std::uint64_t rights);
    void startCardMenu(const std::shared_ptr<ui::ViewController>& controller, const std::string& userId,
                       const std::string& name, const std::string& roomId, bool isMobileLive, bool hasFollow,
                       bool isFollow, std::uint64_t rights, CardBlock block);
    void showMenu(const std::shared_ptr<RoomUserStatusObject>& status);
    void cancelCurrentManagement();
    // The mask's double tap.
    void imAngry();

    // The titles offered for a status (the cancel button aside).
    static std::vector<std::string> menuTitles(const RoomUserStatusObject* status, std::uint64_t rights);
    static std::vector<std::string> cardTitles(const RoomUserStatusObject* status, std::uint64_t rights,
                                               bool isMobileLive, bool hasFollow, bool isFollow);
    // Seconds of a duration button by its ending; 600 for any other.
    static std::int64_t secondsForTitle(std::string_view title);

    void clickedButtonAtIndex(ui::ActionSheet& sheet, int index) override;
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;

    // Tests: the requests used, and what is on screen.
    void setRequests(std::shared_ptr<LiveHouseMenuRequests> requests);
    const std::shared_ptr<ui::View>& maskView() const { return maskView_; }
    bool isInManagement() const { return isInManagement_; }

private:
    void prepareMask();
    void showMaskWithSpinner();
    void hideMask();
    void requestStatus(std::function<void(const std::shared_ptr<RoomUserStatusObject>&)> done, double failureSeconds,
                       bool emptyErrorFallback);
    bool showGlobalKickoutNotice(const RoomUserStatusObject* status);
    void showCardMenu(const std::shared_ptr<RoomUserStatusObject>& status);
    void handleTitle(const std::string& title, bool card);
    void showDurationSheet(const std::string& word, bool card);
    void showConfirmation(const std::string& title);
    void send(LiveHouseAdminAction action, std::int64_t seconds);
    std::shared_ptr<ui::View> sheetHost(bool card) const;
    void registerSheet(const std::shared_ptr<ui::ActionSheet>& sheet) const;

    std::shared_ptr<ui::View> maskView_;
    std::shared_ptr<LiveHouseMenuRequests> requests_;
    std::function<void()> cancelStatusRequest_;
    bool isInManagement_ = false;
    std::uint64_t flow_ = 0;
    std::string userName_;
    std::string userId_;
    std::string roomId_;
    std::uint64_t userRights_ = 0;
    // The card flow's extras.
    std::weak_ptr<ui::ViewController> controller_;
    CardBlock cardBlock_;
    bool isMobileLive_ = false;
    bool hasFollow_ = false;
    bool isFollow_ = false;
    std::shared_ptr<ui::ActionSheet> shownSheet_;
    std::shared_ptr<ui::AlertView> shownAlert_;
};

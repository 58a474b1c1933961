#include "app/LiveHouse/Managers/LiveHouseUserManager.h"

#include <chrono>

#include "app/LiveHouse/Managers/LiveHouseMenuRequests.h"
#include "app/NetWork/ErrorQVAppError.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/Room/Models/RoomUserStatusObject.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "app/Tools/Views/QVBlockActionSheet.h"
#include "platform/base/Bundle.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/Error.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace {

constexpr const char* kAdminCancelTitle = "取消";
constexpr const char* kAdminLv1 = "设为Lv1管理员";
constexpr const char* kAdminLv2 = "设为Lv2管理员";
constexpr const char* kAdminRelease = "解除管理员";
constexpr const char* kAdminBan = "禁言";
constexpr const char* kAdminUnBan = "取消禁言";
constexpr const char* kAdminKick = "踢出";
constexpr const char* kAdminUnKick = "取消踢出";
constexpr const char* kAdminGlobalKick = "全站踢出";
constexpr const char* kAdminFollow = "关注TA";
constexpr const char* kAdminUnfollow = "取消关注";
constexpr const char* kAdminReport = "举报";

struct AdminConfirmation {
    const char* entry;
    const char* alertTitle;
    LiveHouseAdminAction action;
};
const AdminConfirmation kAdminConfirmations[] = {
    {kAdminLv1, "你确认要任命Lv1管理员吗?", LiveHouseAdminAction::BecomeAdmin},
    {kAdminLv2, "你确认要任命Lv2管理员吗?", LiveHouseAdminAction::BecomeLv2Admin},
    {kAdminRelease, "你确认要解除管理员吗?", LiveHouseAdminAction::ReleaseAdmin},
    {kAdminGlobalKick, "你确认要全站踢出该用户吗?", LiveHouseAdminAction::KickoutGlobal},
};

struct AdminDuration {
    const char* ending;
    std::int64_t seconds;
};
const AdminDuration kAdminDurations[] = {{"10分钟", 600}, {"30分钟", 1800}, {"1小时", 3600},
                                         {"1天", 86400},  {"1月", 2592000}, {"1年", 31536000}};
const char* const kAdminBanDurations[] = {"10分钟", "30分钟", "1小时", "1天"};
const char* const kAdminKickDurations[] = {"1小时", "1天", "1月", "1年"};

bool adminStartsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}
bool adminEndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The app's own window: an alert's window may be key while one shows.
std::shared_ptr<ui::Window> adminAppWindow() {
    auto window = ui::Window::keyWindow();
    if (window && window->windowLevel() == ui::Window::kLevelNormal) return window;
    for (const auto& candidate : ui::Window::applicationWindows()) {
        if (candidate->windowLevel() == ui::Window::kLevelNormal) return candidate;
    }
    return window;
}

std::shared_ptr<ui::View> adminWindowView() { return adminAppWindow(); }

void adminAfter(double seconds, std::function<void()> work) {
    base::DispatchQueue::main().after(
        std::chrono::duration_cast<base::Duration>(std::chrono::duration<double>(seconds)), std::move(work));
}

const char* adminSuccessMessage(LiveHouseAdminAction action) {
    switch (action) {
    case LiveHouseAdminAction::UnBanSpeak:
    case LiveHouseAdminAction::UnKickout: return "解禁操作成功";
    case LiveHouseAdminAction::BanSpeak: return "该用户已经被你禁言";
    case LiveHouseAdminAction::Kickout: return "已踢出，该用户已由客服审核";
    case LiveHouseAdminAction::BecomeAdmin:
    case LiveHouseAdminAction::BecomeLv2Admin: return "任命频道管理员成功";
    case LiveHouseAdminAction::ReleaseAdmin: return "已解除频道管理员权限";
    case LiveHouseAdminAction::KickoutGlobal: return "Duang~已全站踢出";
    }
    return "";
}

void adminAppendManagerEntries(std::vector<std::string>& titles, const RoomUserStatusObject* status) {
    const bool admin = status && status->isAdmin;
    const bool lv2 = status && status->isLv2Admin;
    if (lv2) {
        titles.insert(titles.end(), {kAdminLv1, kAdminRelease});
    } else if (admin) {
        titles.insert(titles.end(), {kAdminRelease, kAdminLv2});
    } else {
        titles.insert(titles.end(), {kAdminLv1, kAdminLv2});
    }
}

void adminAppendActionEntries(std::vector<std::string>& titles, const RoomUserStatusObject* status,
                              std::uint64_t rights) {
    if (rights & LiveHouseUserManager::kRightBanSpeak) titles.push_back(status && status->isBan ? kAdminUnBan : kAdminBan);
    if (rights & LiveHouseUserManager::kRightKickout) {
        titles.push_back(status && status->isKickout ? kAdminUnKick : kAdminKick);
    }
    if (rights & LiveHouseUserManager::kRightSiteWide) titles.push_back(kAdminGlobalKick);
}

} // namespace

std::shared_ptr<LiveHouseUserManager> LiveHouseUserManager::sharedManager() {
    static const std::shared_ptr<LiveHouseUserManager> manager = std::make_shared<LiveHouseUserManager>();
    return manager;
}

void LiveHouseUserManager::showMenuWithUser(const std::string& userId, const std::string& name,
                                            const std::string& roomId, std::uint64_t rights) {
    sharedManager()->startMenuWithUser(userId, name, roomId, rights);
}

void LiveHouseUserManager::uc_showMenuInViewController(const std::shared_ptr<ui::ViewController>& controller,
                                                       const std::string& userId, const std::string& name,
                                                       const std::string& roomId, bool hasFollow, bool isFollow,
                                                       std::uint64_t rights, CardBlock block) {
    uc_showMenuInViewController(controller, userId, name, roomId, false, hasFollow, isFollow, rights, std::move(block));
}

void LiveHouseUserManager::uc_showMenuInViewController(const std::shared_ptr<ui::ViewController>& controller,
                                                       const std::string& userId, const std::string& name,
                                                       const std::string& roomId, bool isMobile, bool hasFollow,
                                                       bool isFollow, std::uint64_t rights, CardBlock block) {
    sharedManager()->startCardMenu(controller, userId, name, roomId, isMobile, hasFollow, isFollow, rights,
                                   std::move(block));
}

LiveHouseUserManager::LiveHouseUserManager() : requests_(std::make_shared<LiveHouseMenuRequests>()) {}

LiveHouseUserManager::~LiveHouseUserManager() {
    if (maskView_) maskView_->removeFromSuperview();
}

void LiveHouseUserManager::setRequests(std::shared_ptr<LiveHouseMenuRequests> requests) {
    requests_ = requests ? std::move(requests) : std::make_shared<LiveHouseMenuRequests>();
}

void LiveHouseUserManager::prepareMask() {
    if (!maskView_) {
        maskView_ = ui::View::create();
        maskView_->setHidden(true);
        auto doubleTap = std::make_shared<ui::TapGestureRecognizer>();
        doubleTap->setNumberOfTapsRequired(2);
        std::weak_ptr<LiveHouseUserManager> weakSelf =
            std::static_pointer_cast<LiveHouseUserManager>(shared_from_this());
        doubleTap->addHandler([weakSelf](ui::GestureRecognizer& recognizer) {
            if (recognizer.state() != ui::GestureRecognizer::State::Ended) return;
            if (auto self = weakSelf.lock()) self->imAngry();
        });
        maskView_->addGestureRecognizer(doubleTap);
    }
    // The window may have changed since the last flow (tests, a new root).
    auto window = adminWindowView();
    if (window && maskView_->superview() != window) {
        maskView_->removeFromSuperview();
        window->addSubview(maskView_);
    }
    if (window) {
        maskView_->setFrame(window->bounds());
        window->bringSubviewToFront(maskView_);
    }
}

void LiveHouseUserManager::showMaskWithSpinner() {
    prepareMask();
    maskView_->setHidden(false);
    ui::ProgressHUD::showHUDAddedTo(maskView_, true);
}

void LiveHouseUserManager::hideMask() {
    if (!maskView_) return;
    ui::ProgressHUD::hideAllHUDsForView(*maskView_, false);
    maskView_->setHidden(true);
}

void LiveHouseUserManager::cancelCurrentManagement() {
    if (cancelStatusRequest_) {
        auto cancel = std::move(cancelStatusRequest_);
        cancelStatusRequest_ = nullptr;
        cancel();
    }
    hideMask();
    isInManagement_ = false;
}

void LiveHouseUserManager::imAngry() { cancelCurrentManagement(); }

void LiveHouseUserManager::requestStatus(std::function<void(const std::shared_ptr<RoomUserStatusObject>&)> done,
                                         double failureSeconds, bool emptyErrorFallback) {
    showMaskWithSpinner();
    isInManagement_ = true;
    const std::uint64_t flow = ++flow_;
    std::weak_ptr<LiveHouseUserManager> weakSelf = std::static_pointer_cast<LiveHouseUserManager>(shared_from_this());
    cancelStatusRequest_ = requests_->getUserStatus(
        userId_, roomId_,
        [weakSelf, flow, done = std::move(done)](const std::shared_ptr<RoomUserStatusObject>& status) {
            auto self = weakSelf.lock();
            if (!self || self->flow_ != flow) return;
            self->cancelStatusRequest_ = nullptr;
            self->hideMask();
            done(status);
        },
        [weakSelf, flow, failureSeconds, emptyErrorFallback](const base::Error& error) {
            auto self = weakSelf.lock();
            if (!self || self->flow_ != flow) return;
            self->cancelStatusRequest_ = nullptr;
            std::string text = titleForError(error);
            if (text.empty() && emptyErrorFallback) {
                if (auto bundle = base::Bundle::main()) text = bundle->localizedString("请求权限失败", "", "QuenVar");
                if (text.empty()) text = "请求权限失败";
            }
            auto huds = ui::ProgressHUD::allHUDsForView(*self->maskView_);
            auto hud = huds.empty() ? ui::ProgressHUD::showHUDAddedTo(self->maskView_, true) : huds.back();
            hud->setMode(ui::ProgressHUDMode::Text);
            hud->setLabelText(text);
            adminAfter(failureSeconds, [weakSelf, flow] {
                auto again = weakSelf.lock();
                if (again && again->flow_ == flow) again->cancelCurrentManagement();
            });
        });
}

void LiveHouseUserManager::startMenuWithUser(const std::string& userId, const std::string& name,
                                             const std::string& roomId, std::uint64_t rights) {
    if (isInManagement_) cancelCurrentManagement();
    roomId_ = roomId;
    userId_ = userId;
    userName_ = name;
    userRights_ = rights;
    controller_.reset();
    cardBlock_ = nullptr;
    if (roomId.empty() || userId.empty() || rights == 0 || name.empty()) return;
    std::weak_ptr<LiveHouseUserManager> weakSelf = std::static_pointer_cast<LiveHouseUserManager>(shared_from_this());
    requestStatus(
        [weakSelf](const std::shared_ptr<RoomUserStatusObject>& status) {
            if (auto self = weakSelf.lock()) self->showMenu(status);
        },
        kStatusFailureSeconds, false);
}

void LiveHouseUserManager::startCardMenu(const std::shared_ptr<ui::ViewController>& controller,
                                         const std::string& userId, const std::string& name,
                                         const std::string& roomId, bool isMobileLive, bool hasFollow, bool isFollow,
                                         std::uint64_t rights, CardBlock block) {
    if (isInManagement_) cancelCurrentManagement();
    roomId_ = roomId;
    userId_ = userId;
    userName_ = name;
    userRights_ = rights;
    if (roomId.empty() || userId.empty() || name.empty()) return;
    controller_ = controller;
    cardBlock_ = std::move(block);
    isMobileLive_ = isMobileLive;
    hasFollow_ = hasFollow;
    isFollow_ = isFollow;
    std::weak_ptr<LiveHouseUserManager> weakSelf = std::static_pointer_cast<LiveHouseUserManager>(shared_from_this());
    requestStatus(
        [weakSelf](const std::shared_ptr<RoomUserStatusObject>& status) {
            if (auto self = weakSelf.lock()) self->showCardMenu(status);
        },
        kCardStatusFailureSeconds, true);
}

std::vector<std::string> LiveHouseUserManager::menuTitles(const RoomUserStatusObject* status, std::uint64_t rights) {
    std::vector<std::string> titles;
    if (rights & kRightManagers) adminAppendManagerEntries(titles, status);
    adminAppendActionEntries(titles, status, rights);
    return titles;
}

std::vector<std::string> LiveHouseUserManager::cardTitles(const RoomUserStatusObject* status, std::uint64_t rights,
                                                          bool isMobileLive, bool hasFollow, bool isFollow) {
    std::vector<std::string> titles;
    if (hasFollow) titles.push_back(isFollow ? kAdminUnfollow : kAdminFollow);
    if ((rights & kRightManagers) && !isMobileLive) adminAppendManagerEntries(titles, status);
    adminAppendActionEntries(titles, status, rights);
    titles.push_back(kAdminReport);
    return titles;
}

std::int64_t LiveHouseUserManager::secondsForTitle(std::string_view title) {
    for (const auto& duration : kAdminDurations) {
        if (adminEndsWith(title, duration.ending)) return duration.seconds;
    }
    return 600;
}

bool LiveHouseUserManager::showGlobalKickoutNotice(const RoomUserStatusObject* status) {
    if (!status || !status->isKickoutGlobal) return false;
    prepareMask();
    maskView_->setHidden(false);
    auto hud = ui::ProgressHUD::showHUDAddedTo(maskView_, true);
    hud->setMode(ui::ProgressHUDMode::Text);
    hud->setLabelText("该用户已被全站踢出");
    const std::uint64_t flow = flow_;
    std::weak_ptr<LiveHouseUserManager> weakSelf = std::static_pointer_cast<LiveHouseUserManager>(shared_from_this());
    adminAfter(kGlobalKickoutNoticeSeconds, [weakSelf, flow] {
        auto self = weakSelf.lock();
        if (!self || self->flow_ != flow) return;
        self->hideMask();
        self->isInManagement_ = false;
    });
    return true;
}

std::shared_ptr<ui::View> LiveHouseUserManager::sheetHost(bool card) const {
    if (card) {
        auto controller = controller_.lock();
        return controller ? controller->view() : nullptr;
    }
    auto navigator = QVApp::sharedApp().navigator();
    if (navigator) {
        if (auto tabs = navigator->homeTabBarController()) return tabs->view();
    }
    auto window = adminAppWindow();
    if (window && window->rootViewController()) return window->rootViewController()->view();
    return window;
}

void LiveHouseUserManager::registerSheet(const std::shared_ptr<ui::ActionSheet>& sheet) const {
    if (auto navigator = QVApp::sharedApp().navigator()) navigator->actionSheetArray().push_back(sheet);
}

void LiveHouseUserManager::showMenu(const std::shared_ptr<RoomUserStatusObject>& status) {
    if (showGlobalKickoutNotice(status.get())) return;
    auto titles = menuTitles(status.get(), userRights_);
    if (titles.empty()) {
        isInManagement_ = false;
        return;
    }
    auto host = sheetHost(false);
    if (!host) return;
    std::weak_ptr<LiveHouseUserManager> weakSelf = std::static_pointer_cast<LiveHouseUserManager>(shared_from_this());
    auto sheet = ui::ActionSheet::create(userName_, weakSelf, std::string(kAdminCancelTitle), std::nullopt, titles);
    registerSheet(sheet);
    shownSheet_ = sheet;
    sheet->showInView(host);
}

void LiveHouseUserManager::showCardMenu(const std::shared_ptr<RoomUserStatusObject>& status) {
    if (showGlobalKickoutNotice(status.get())) return;
    auto host = sheetHost(true);
    if (!host) return;
    auto sheet = QVBlockActionSheet::create(userName_, {}, std::string(kAdminCancelTitle), std::nullopt,
                                            cardTitles(status.get(), userRights_, isMobileLive_, hasFollow_, isFollow_));
    std::weak_ptr<LiveHouseUserManager> weakSelf = std::static_pointer_cast<LiveHouseUserManager>(shared_from_this());
    sheet->didDismissBlock = [weakSelf](QVBlockActionSheet& shown, std::int64_t index) {
        auto self = weakSelf.lock();
        if (!self || index == shown.cancelButtonIndex() || index < 0) return;
        self->handleTitle(shown.buttonTitleAtIndex(static_cast<int>(index)), true);
    };
    registerSheet(sheet);
    shownSheet_ = sheet;
    sheet->showInView(host);
}

void LiveHouseUserManager::clickedButtonAtIndex(ui::ActionSheet& sheet, int index) {
    if (index == sheet.cancelButtonIndex()) return;
    handleTitle(sheet.buttonTitleAtIndex(index), false);
}

void LiveHouseUserManager::handleTitle(const std::string& title, bool card) {
    if (card && (title == kAdminReport || title == kAdminFollow || title == kAdminUnfollow)) {
        if (cardBlock_) cardBlock_(title);
        return;
    }
    if (title == kAdminBan || title == kAdminKick) {
        std::weak_ptr<LiveHouseUserManager> weakSelf =
            std::static_pointer_cast<LiveHouseUserManager>(shared_from_this());
        adminAfter(kDurationSheetDelaySeconds, [weakSelf, title, card] {
            if (auto self = weakSelf.lock()) self->showDurationSheet(title, card);
        });
        return;
    }
    if (title == kAdminUnBan) return send(LiveHouseAdminAction::UnBanSpeak, 0);
    if (title == kAdminUnKick) return send(LiveHouseAdminAction::UnKickout, 0);
    for (const auto& confirmation : kAdminConfirmations) {
        if (title == confirmation.entry) return showConfirmation(confirmation.alertTitle);
    }
    if (adminStartsWith(title, kAdminKick)) return send(LiveHouseAdminAction::Kickout, secondsForTitle(title));
    if (adminStartsWith(title, kAdminBan)) return send(LiveHouseAdminAction::BanSpeak, secondsForTitle(title));
}

void LiveHouseUserManager::showDurationSheet(const std::string& word, bool card) {
    std::vector<std::string> titles;
    if (word == kAdminBan) {
        for (const char* ending : kAdminBanDurations) titles.push_back(word + ending);
    } else {
        for (const char* ending : kAdminKickDurations) titles.push_back(word + ending);
    }
    auto host = sheetHost(card);
    if (!host) return;
    if (!card) {
        std::weak_ptr<LiveHouseUserManager> weakSelf =
            std::static_pointer_cast<LiveHouseUserManager>(shared_from_this());
        auto sheet = ui::ActionSheet::create(userName_, weakSelf, std::string(kAdminCancelTitle), std::nullopt, titles);
        registerSheet(sheet);
        shownSheet_ = sheet;
        sheet->showInView(host);
        return;
    }
    auto sheet = QVBlockActionSheet::create(userName_, {}, std::string(kAdminCancelTitle), std::nullopt, titles);
    std::weak_ptr<LiveHouseUserManager> weakSelf = std::static_pointer_cast<LiveHouseUserManager>(shared_from_this());
    sheet->didDismissBlock = [weakSelf](QVBlockActionSheet& shown, std::int64_t index) {
        auto self = weakSelf.lock();
        if (!self || index == shown.cancelButtonIndex() || index < 0) return;
        self->handleTitle(shown.buttonTitleAtIndex(static_cast<int>(index)), true);
    };
    registerSheet(sheet);
    shownSheet_ = sheet;
    sheet->showInView(host);
}

void LiveHouseUserManager::showConfirmation(const std::string& title) {
    std::weak_ptr<LiveHouseUserManager> weakSelf = std::static_pointer_cast<LiveHouseUserManager>(shared_from_this());
    auto alert = ui::AlertView::create(title, "", weakSelf, std::string(kAdminCancelTitle), {"确认"});
    if (auto navigator = QVApp::sharedApp().navigator()) navigator->alertViewArray().push_back(alert);
    shownAlert_ = alert;
    alert->show();
}

void LiveHouseUserManager::clickedButtonAtIndex(ui::AlertView& alert, int index) {
    if (index != 1) return;
    for (const auto& confirmation : kAdminConfirmations) {
        if (alert.title() == confirmation.alertTitle) return send(confirmation.action, 0);
    }
}

void LiveHouseUserManager::send(LiveHouseAdminAction action, std::int64_t seconds) {
    requests_->send(
        action, userId_, roomId_, seconds,
        [action] {
            if (action == LiveHouseAdminAction::BanSpeak) QVAnalytics::shared().logEvent("room_permission_banspeak");
            if (action == LiveHouseAdminAction::Kickout) QVAnalytics::shared().logEvent("room_permission_kick");
            showTimedHUD(adminWindowView(), true, adminSuccessMessage(action));
        },
        [](const base::Error& error) { showTimedHUD(adminWindowView(), true, titleForError(error)); });
}

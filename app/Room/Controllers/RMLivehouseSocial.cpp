// The live house's social side and purchases: follow and share, kick-out,
// the anchor's avatar, cards and reports, the anchor rank, guardians, the
// held presence and the room's activity.
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>

#include "app/LiveHouse/Activity/QVActivityManager.h"
#include "app/LiveHouse/Activity/QVActivityView.h"
#include "app/LiveHouse/Activity/QVLHActivityModel.h"
#include "app/FansGroup/QVFGEnterInfo.h"
#include "app/FansGroup/QVFansGroupRequestManager.h"
#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/LiveHouse/Views/QVActorInfoFeedView.h"
#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/LiveHouse/Views/QVHoldOnlineView.h"
#include "app/LoginGuide/QVShareView.h"
#include "app/LoginGuide/UMShareManager.h"
#include "app/NetWork/ErrorQVAppError.h"
#include "app/NetWork/Socket/SocketIO/SocketIOCenter.h"
#include "app/QVCore/AppConfig.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/Room/Controllers/RMLivehouseViewController.h"
#include "app/Room/Guardian/QVPatronusDetailObj.h"
#include "app/Room/Guardian/QVPatronusProduct.h"
#include "app/Room/Models/RoomAnchorObject.h"
#include "app/Room/Models/RoomInfoObject.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/Models/RoomUserObject.h"
#include "app/Settings/QVFeedbackViewController.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/DateNSDateExt.h"
#include "app/Tools/Category/DateQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/gfx/AffineTransform.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/webimage/ImageManager.h"
#include "platform/ui/Window.h"
#include "platform/base/Date.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Views/QVBlockAlertView.h"
#include "app/Tools/Views/QVPopContainerView.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/String.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Screen.h"

namespace {

std::string socialText(const std::shared_ptr<base::String>& text) { return text ? text->utf8() : std::string(); }

// A price of the guardian config as text, whether the server sent a number or a string.
std::string configText(const std::shared_ptr<const base::Dictionary>& config, const std::string& key) {
    return socialText(stringForKey(config, key));
}

// Now as the report texts show it.
std::string socialDate() { return DateQVAdd::stringWithFormat(*base::Date::now(), "yyyy.MM.dd HH:mm"); }

} // namespace

// ---- follow and share

void RMLivehouseViewController::toggleFollow() {
    if (!playerView_) return;
    std::weak_ptr<RMLivehouseViewController> weak = selfPtr();
    auto failed = [weak](bool following) {
        return [weak, following](const base::Error& error) {
            auto self = weak.lock();
            if (!self) return;
            if (codeForError(error) == std::optional<std::string>("VERSION_UPGRAD")) self->dealWithError(&error);
            else self->popupMessage(titleForError(error), 0);
            if (following && titleForError(error).find("已关注") != std::string::npos && self->playerView_)
                self->playerView_->setIsFollowed(true);
            if (self->playerView_) self->playerView_->hideToolbarAfter(3.0);
        };
    };
    if (playerView_->isFollowed()) {
        auto alert = QVBlockAlertView::create("不再关注该主播?", "不再关注后，活跃等级会被清零", "不再关注", {"取消"});
        alert->setTag(2015);
        alert->setClickedButtonBlock([weak, failed](std::int64_t index) {
            auto self = weak.lock();
            if (!self || index != 0) return;
            const std::string anchor = self->anchorID();
            if (anchor.empty()) return;
            LiveHouseRequestManager::sendCancelAttention(
                anchor,
                [weak] {
                    auto self = weak.lock();
                    if (!self || !self->playerView_) return;
                    self->playerView_->setIsFollowed(false);
                    self->popupMessage("已取消关注", 0);
                    self->playerView_->hideToolbarAfter(3.0);
                },
                failed(false));
        });
        presentAlert(alert);
        return;
    }
    const std::string anchor = anchorID();
    if (anchor.empty()) return;
    if (!isLogin()) {
        goLogin();
        return;
    }
    if (anchor == currentUserId()) {
        popupMessage("不能关注自己", 0);
        return;
    }
    LiveHouseRequestManager::sendAttention(
        anchor,
        [weak] {
            auto self = weak.lock();
            if (!self || !self->playerView_) return;
            self->playerView_->setIsFollowed(true);
            self->popupMessage("已关注", 0);
            self->playerView_->hideToolbarAfter(3.0);
        },
        failed(true));
}

void RMLivehouseViewController::share() {
    const std::string nick = room() && room()->anchorObject ? socialText(room()->anchorObject->nickName) : std::string();
    if (nick.empty()) return;
    view()->endEditing(true);
    if (isFullScreen()) toggleFullScreen();
    auto config = QVApp::sharedApp().config();
    const std::string link = "http://" + (config ? config->webHostName() : std::string()) + "/" + RMRoomViewController::roomID();
    const std::string title = nick + " 正在岚屿直播，快来一起看直播吧！[ 分享自岚屿直播 ]";
    const std::string text = title + " " + link;
    if (!umShareView_) umShareView_ = QVShareView::create();
    std::weak_ptr<RMLivehouseViewController> weak = selfPtr();
    std::weak_ptr<QVShareView> weakPanel = umShareView_;
    umShareView_->setShareTypeBlock([weak, weakPanel, title, text, link](std::int64_t type) {
        auto self = weak.lock();
        auto panel = weakPanel.lock();
        if (!self || !panel) return;
        if (type == QVShareView::Cancel) {
            panel->dismiss();
            return;
        }
        panel->dismissWithTime(0.05);
        if (type == QVShareView::CopyLink) {
            ui::Pasteboard::general().setString(link);
            self->showTimedHUD(true, "复制链接成功", 1.0);
            return;
        }
        const std::string sns = QVShareView::snsNameForTag(type);
        if (sns.empty()) return;
        UMShareManager::shareManager()->umShare(self, title, text, self->avatarButton_->currentImage(), sns, link, false);
    });
    umShareView_->show();
}

void RMLivehouseViewController::userDidKickout() {
    isKickedOut_ = true;
    auto alert = QVBlockAlertView::create("重要提示", kKickedOutText, std::nullopt, {"确定"});
    std::weak_ptr<RMLivehouseViewController> weak = selfPtr();
    alert->setClickedButtonBlock([weak](std::int64_t) {
        base::DispatchQueue::main().after(std::chrono::milliseconds(100), [weak] {
            if (auto self = weak.lock()) self->delayGoBack();
        });
    });
    presentAlert(alert);
}

std::optional<int> RMLivehouseViewController::taskSuccessStarHue(int hue, const std::function<bool(int)>& exists) {
    const int h = std::clamp(hue, 0, 360);
    for (int i = 0; i < 100; ++i) {
        if (h + i <= 354 && exists(h + i)) return h + i;
        if (i >= 1 && h - i >= 13 && exists(h - i)) return h - i;
    }
    return std::nullopt;
}

void RMLivehouseViewController::playTaskSuccessAnimation(const std::string& hexColour) {
    auto colour = ColorQVAdd::colorWithHexString(hexColour);
    auto window = view()->window();
    if (hexColour.empty() || !colour || !window) return;
    auto found = taskSuccessStarHue(static_cast<int>(colour->hsb().hue * 360), [](int at) {
        return ImageResource::imageForKey("task_success_star_" + std::to_string(at)) != nullptr;
    });
    if (!found) return;
    // One star at a time: a new success takes the old one away.
    static std::weak_ptr<ui::ImageView> current;
    if (auto old = current.lock()) old->removeFromSuperview();
    auto star = ui::ImageView::create(ImageResource::imageForKey("task_success_star_" + std::to_string(*found)));
    star->setCenter(window->bounds().center());
    window->addSubview(star);
    current = star;
    star->setTransform(gfx::AffineTransform::scale(0, 0));
    auto scale = [star](double to, double seconds, std::function<void()> next) {
        ui::View::animate(seconds, [star, to] { star->setTransform(gfx::AffineTransform::scale(to, to)); },
                          [star, next](bool finished) {
                              if (!finished) star->removeFromSuperview();
                              else if (next) next();
                          });
    };
    scale(1.3, 0.25, [star, scale] {
        scale(0.9, 0.25, [star, scale] {
            scale(1.0, 0.25, [star, scale] {
                scale(1.0, 0.25, [star] {
                    ui::View::animate(
                        0.7, 0.8, ui::AnimationOptions::CurveLinear,
                        [star] {
                            star->setTransform(gfx::AffineTransform::scale(1.1, 1.1));
                            star->setAlpha(0);
                        },
                        [star](bool) { star->removeFromSuperview(); });
                });
            });
        });
    });
}

// The anchor feed panel takes this tap once it lands; until then the anchor's page opens.
void RMLivehouseViewController::userDidTapAvatarButton() {
    const std::string anchor = anchorID();
    if ((actorInfoView_ && actorInfoView_->isShow()) || isFullScreen() || anchor.empty()) return;
    hideSendStarView();
    QVAnalytics::shared().logEvent("liveroom_face_click");
    showChrysanthemumHUD(true);
    view()->endEditing(true);
    if (auto window = view()->window()) window->endEditing(true);
    std::weak_ptr<RMLivehouseViewController> weak = selfPtr();
    if (actorInfoRequest_) actorInfoRequest_->cancel();
    actorInfoRequest_ = QVFansGroupRequestManager::getEnterInfo(
        anchor,
        [weak](const std::shared_ptr<QVFGEnterInfo>& info) {
            auto self = weak.lock();
            if (!self || !self->isRoomOpened()) return;
            self->actorInfoRequest_ = nullptr;
            if (self->isFullScreen()) {
                self->removeAllHUDViews(true);
                return;
            }
            if (!info) {
                self->removeAllHUDViews(true);
                self->showTimedHUD(true, "服务器错误,请稍后重试");
                return;
            }
            if (!self->actorInfoView_) {
                auto panel = QVActorInfoFeedView::create();
                self->setActorInfoView(panel);
                panel->setIsLiveHouse(self->isLiveHouse());
                // Posting from the camera tells the room it went to the camera.
                panel->willOpenCamera = [weak] {
                    if (auto room = weak.lock()) room->setIsEnterCamer(true);
                };
                self->view()->addSubview(panel);
            }
            self->actorInfoRequest_ = LiveHouseRequestManager::getLiveHouseProfile(
                self->RMRoomViewController::roomID(), 1,
                [weak, info](const std::shared_ptr<RoomObject>& room) {
                    auto self = weak.lock();
                    if (!self) return;
                    self->actorInfoRequest_ = nullptr;
                    self->removeAllHUDViews(true);
                    if (!self->isRoomOpened() || !room || !self->actorInfoView_) return;
                    self->setRoom(room);
                    self->actorInfoView_->setLiveHouseObject(room);
                    self->actorInfoView_->setEnterInfo(info);
                    self->view()->bringSubviewToFront(self->actorInfoView_);
                    self->actorInfoView_->show();
                },
                [weak](const base::Error& error) {
                    auto self = weak.lock();
                    if (!self || !self->isRoomOpened()) return;
                    self->actorInfoRequest_ = nullptr;
                    self->removeAllHUDViews(true);
                    self->dealWithError(error);
                });
        },
        [weak](const base::Error& error) {
            auto self = weak.lock();
            if (!self || !self->isRoomOpened()) return;
            self->actorInfoRequest_ = nullptr;
            self->removeAllHUDViews(true);
            self->dealWithError(error);
        });
}

// ---- cards and reports

void RMLivehouseViewController::requestToShowUserCard(const std::string& userId) {
    showNormalUserCardsWithUserID(userId, RMRoomViewController::roomID());
}

void RMLivehouseViewController::showNormalUserCardsWithUserID(const std::string& userId, const std::string& roomId,
                                                              bool isLogined) {
    hideSendStarView();
    if (userId.empty() || roomId.empty()) {
        showTimedHUD(true, "无法查看信息!", 2.0);
        return;
    }
    if (!isLogined) {
        showTimedHUD(true, "该用户没有相关资料!", 2.0);
        return;
    }
    if (userId == "0") return;
    const std::string link = "quenvar://room/" + roomId + "?isLiveHouse=" + (isLiveHouse() ? "1" : "0");
    auto card = QVUserCardsViewController::initWithUserID(userId, "", roomId, link);
    card->setDelegate(std::weak_ptr<QVUserCardsViewControllerDelegate>(selfPtr()));
    presentViewController(card, true);
}

void RMLivehouseViewController::audienceAnchorRankShowCellDelegateAnchorFaceTapEventWithModel(const std::string& anchorId,
                                                                                             std::int64_t) {
    hideSendStarView();
    if (anchorId.empty()) return;
    auto info = std::make_shared<RoomInfoObject>();
    info->roomID = base::String::make(RMRoomViewController::roomID());
    auto carousel = QVLHArtistsCardsViewController::initWithRoom(info);
    // The cards offer what the viewer's rights in this room allow.
    carousel->setOperationUser(room() ? room()->userObject : nullptr);
    carousel->setSelectedUserID(anchorId);
    carousel->setDelegate(std::weak_ptr<QVLHArtistsCardsViewControllerDelegate>(selfPtr()));
    presentViewController(carousel, true);
}

void RMLivehouseViewController::audienceNormalRankShowCellDelegateAnchorFaceTapEventWithModel(const std::string& userId) {
    showNormalUserCardsWithUserID(userId, RMRoomViewController::roomID());
}

void RMLivehouseViewController::audienceOnlineRankCellDelegateAnchorFaceTapEventWithModel(const std::string& userId,
                                                                                         bool isLogined) {
    showNormalUserCardsWithUserID(userId, RMRoomViewController::roomID(), isLogined);
}

void RMLivehouseViewController::reportUser(const std::string& userId, const std::string& name, const std::string& text) {
    if (userId.empty()) return;
    if (!isLogin()) {
        goLogin();
        return;
    }
    auto user = QVApp::sharedApp().currentUser();
    const std::string reporter = user ? socialText(user->userName()) : std::string();
    const std::string date = socialDate();
    auto feedback = std::make_shared<QVFeedbackViewController>();
    feedback->setType(1);
    feedback->setShowText("举报人:" + reporter + "\n举报:" + name + "说:" + text + "\n时间:" + date);
    feedback->setPostText("举报对话:" + name + "(" + userId + ")说:" + text + "\n 时间:" + date);
    pushController(feedback);
}

void RMLivehouseViewController::reportCardUser(const std::string& nickname) {
    if (!isLogin()) {
        goLogin();
        return;
    }
    const std::string reporter = room() && room()->userObject ? socialText(room()->userObject->userName) : std::string();
    const std::string roomId = room() ? socialText(room()->roomID()) : RMRoomViewController::roomID();
    auto feedback = std::make_shared<QVFeedbackViewController>();
    feedback->setType(1);
    feedback->setShowText("举报人:" + reporter + "\n举报:" + roomId + "频道\n被举报用户:" + nickname);
    feedback->setPostText("举报用户" + nickname + " \n时间:" + socialDate());
    pushController(feedback);
}

// ---- held presence

void RMLivehouseViewController::QVAudienceViewDelegateTapYingButton() {
    if (!isLogin()) {
        goLogin();
        return;
    }
    spdlog::debug("click_pending");
    const std::int64_t price = room() ? room()->pendPrice() : 0;
    holdOnlineView_->setPrice(price);
    auto user = QVApp::sharedApp().currentUser();
    const std::int64_t coins = user ? user->coins() : 0;
    std::int64_t state = QVHoldOnlineView::CanBuy;
    if (room() && room()->isPended()) state = QVHoldOnlineView::Active;
    else if (coins < price) state = QVHoldOnlineView::CoinsShort;
    holdOnlineView_->setState(state);
    popContainerView_->showPopView(holdOnlineView_, view(), nullptr);
}

void RMLivehouseViewController::requestToBuyHoldOnline() {
    const bool lastHalfHour = DateNSDateExt::isLast30Mins(*base::Date::now());
    const std::int64_t price = room() ? room()->pendPrice() : 0;
    auto alert = lastHalfHour
                     ? QVBlockAlertView::create("", "分身只能维持到今晚24点，你确认要购买吗？", "取消", {"确认"})
                     : QVBlockAlertView::create("", "你确定用" + std::to_string(price) + "星币启动在线分身吗？", "取消",
                                                {"启动"});
    alert->setTag(1027);
    std::weak_ptr<RMLivehouseViewController> weak = selfPtr();
    alert->setClickedButtonBlock([weak](std::int64_t index) {
        auto self = weak.lock();
        if (!self || index != 1) return;
        self->showChrysanthemumHUD(true);
        LiveHouseRequestManager::sendPending(
            self->RMRoomViewController::roomID(),
            [weak] {
                auto self = weak.lock();
                if (!self) return;
                spdlog::debug("pending_success");
                self->removeAllHUDViews(true);
                self->popContainerView_->close(true);
                self->showTimedHUD(true, "在线分身已开启");
                if (self->room()) self->room()->setPended(true);
                base::NotificationCenter::defaultCenter().post("BuyPendSuccessNotification");
            },
            [weak](const base::Error& error) {
                auto self = weak.lock();
                if (!self) return;
                self->removeAllHUDViews(true);
                self->dealWithError(&error);
            });
    });
    presentAlert(alert);
}

void RMLivehouseViewController::requestToClosePendView() { popContainerView_->close(true); }

// ---- guardians

bool RMLivehouseViewController::isPatronusForUID(std::int64_t uid) const {
    for (const auto& entry : patronus_)
        if (entry && entry->userId && std::strtoll(entry->userId->utf8().c_str(), nullptr, 10) == uid) return true;
    return false;
}

// ---- the room's activity

void RMLivehouseViewController::loadActivity() {
    if (!room() || room()->type() != 3) return;
    std::weak_ptr<RMLivehouseViewController> weak = selfPtr();
    LiveHouseRequestManager::getActivityParametersOfRoom(
        RMRoomViewController::roomID(),
        [weak](const base::ObjectPtr& data) {
            auto self = weak.lock();
            if (!self || !self->isRoomOpened()) return;
            auto model = QVLHActivityModel::modelWithDictionary(data);
            if (!model || !model->open) return;
            self->lhActivityModel_ = model;
            if (!self->activityView_) {
                const auto screen = ui::Screen::main().bounds().size;
                const double width = std::min(screen.width, screen.height);
                const double height = std::max(screen.width, screen.height);
                const double player = self->playerView_ ? self->playerView_->height() : 0;
                self->activityView_ = QVActivityView::initWithFrame({0, height, width, height - player});
            }
            std::optional<std::string> token;
            auto user = QVApp::sharedApp().currentUser();
            if (self->isLogin() && user && user->token()) token = user->token()->utf8();
            self->activityView_->setWebUrl(QVActivityManager::getLHUrl(model->sendUrl, model->returnUrl, token));
            if (self->playerView_) self->playerView_->setActivityImageURL(model->picUrl);
            self->activityView_->loginBlock = [weak] {
                auto self = weak.lock();
                if (self && !self->isLogin()) {
                    self->dismissPopView();
                    self->goLogin();
                }
            };
        },
        nullptr);
}

// A signed-out viewer signs in first; the anchor cannot guard himself.
void RMLivehouseViewController::buyPatronus() {
    if (!isLogin()) {
        goLogin();
        return;
    }
    if (currentUserIsRoomAnchor()) {
        showTimedHUD(true, "不能购买自己的守护");
        return;
    }
    presentPatronusView(patronus_.size() > 31);
}

void RMLivehouseViewController::presentPatronusView(bool full) {
    showChrysanthemumHUD(true);
    std::weak_ptr<RMLivehouseViewController> weak = selfPtr();
    LiveHouseRequestManager::getPatronsaintConfigCompletion(
        [weak, full](const base::ObjectPtr& data) {
            auto self = weak.lock();
            if (!self) return;
            self->removeAllHUDViews(true);
            auto config = std::dynamic_pointer_cast<const base::Dictionary>(data);
            if (!config) return;
            auto house = SocketIOCenter::getInstance().currentLiveHouseAs<RoomObject>();
            auto user = QVApp::sharedApp().currentUser();
            std::int64_t remainingDays = 0;
            bool guarding = false;
            const auto me = std::strtoll(self->currentUserId().c_str(), nullptr, 10);
            for (const auto& entry : self->patronus_) {
                if (entry && entry->userId && std::strtoll(entry->userId->utf8().c_str(), nullptr, 10) == me) {
                    remainingDays = entry->leftDays;
                    guarding = true;
                    break;
                }
            }
            if (!self->patronusView_) {
                self->patronusView_ = QVPatronusView::initWithView(self->view());
                self->patronusView_->setDelegate(std::weak_ptr<QVPatronusViewDelegate>(self));
            }
            const auto& panel = self->patronusView_;
            const std::string face = house && house->anchorObject ? socialText(house->anchorObject->headUrl) : std::string();
            if (auto avatar = panel->avatarView()) {
                avatar->setImage(nullptr);
                if (!face.empty()) {
                    std::weak_ptr<ui::ImageView> weakAvatar = avatar;
                    webimage::ImageManager::shared().loadImage(
                        face, 0,
                        [weakAvatar](std::shared_ptr<gfx::Image> image, std::optional<base::Error>, webimage::CacheKind,
                                     const std::string&) {
                            auto avatar = weakAvatar.lock();
                            if (avatar && image) avatar->setImage(image);
                        });
                }
            }
            if (auto name = panel->nicknameLabel())
                name->setText(house && house->anchorObject ? socialText(house->anchorObject->nickName) : std::string());
            panel->setAvailableCoins(std::to_string(user ? user->coins() : 0));
            panel->setRemainingValidDays(static_cast<std::uint64_t>(std::max<std::int64_t>(0, remainingDays)));
            panel->setFull(full);
            panel->setGuarding(guarding);
            // The products go last: the panel picks its product and state from what it was given.
            panel->setProducts(QVPatronusProduct::patronusProductsWithMonthlyPrice(configText(config, "price"),
                                                                                  configText(config, "yearPrice")));
            self->popContainerView_->showPopView(panel, self->view(), nullptr);
        },
        [weak](const base::Error& error) {
            if (auto self = weak.lock()) self->showTimedHUD(true, titleForError(error));
        });
}

void RMLivehouseViewController::buyPatronusWithProduct(const PatronusProduct& product, std::int64_t state) {
    if (state == 2) {
        requestToNotify();
        return;
    }
    if (state == 4) {
        goRecharge();
        return;
    }
    if ((state != 1 && state != 3) || tipAlertView_) return;
    auto alert = QVBlockAlertView::create(
        "", "无论未来的直播是一帆风顺还是艰难险阻，我都会一直陪你一起度过，一直守护着你，不离不弃。", "考虑一下", {"我愿意！"});
    std::weak_ptr<RMLivehouseViewController> weak = selfPtr();
    alert->setClickedButtonBlock([weak, product, state](std::int64_t index) {
        auto self = weak.lock();
        if (!self) return;
        // Any answer lets the next confirmation show.
        self->tipAlertView_ = nullptr;
        if (index == 0) return;
        spdlog::debug(state == 1 ? "guard_buy_ido" : "guard_buy_prolong");
        self->v2BuyPatronsaintWithProduct(product, static_cast<std::uint64_t>(state));
    });
    tipAlertView_ = alert;
    presentAlert(alert);
}

void RMLivehouseViewController::v2BuyPatronsaintWithProduct(const PatronusProduct& product, std::uint64_t type) {
    const std::string anchor = presenterUserId();
    if (anchor.empty()) return;
    std::weak_ptr<RMLivehouseViewController> weak = selfPtr();
    LiveHouseRequestManager::v2BuyPatronsaintWithAnchorID(
        anchor, product.months,
        [weak, product, type](const base::ObjectPtr&) {
            auto self = weak.lock();
            if (!self) return;
            if (auto user = QVApp::sharedApp().currentUser()) user->setCoins(user->coins() - product.price);
            self->buType_ = type;
            self->patronusPurchased();
            SocketIOCenter::getInstance().getPatronList();
            self->showTimedHUD(true, "购买成功");
            self->popContainerView_->close(true);
        },
        [weak](const base::Error& error) {
            auto self = weak.lock();
            if (!self) return;
            self->showTimedHUD(true, titleForError(error));
            self->popContainerView_->close(true);
        });
}

void RMLivehouseViewController::requestToClose() { popContainerView_->close(true); }

void RMLivehouseViewController::patronusViewBuyPatronusWithProduct(QVPatronusView&,
                                                                   const std::shared_ptr<QVPatronusProduct>& product,
                                                                   std::uint64_t state) {
    if (!product) return;
    buyPatronusWithProduct({product->validTimeInterval, product->price}, static_cast<std::int64_t>(state));
}

void RMLivehouseViewController::requestToNotify() {
    showChrysanthemumHUD(true);
    std::weak_ptr<RMLivehouseViewController> weak = selfPtr();
    LiveHouseRequestManager::sendGetPatronPrompt(
        RMRoomViewController::roomID(),
        [weak] {
            auto self = weak.lock();
            if (!self) return;
            self->removeAllHUDViews(true);
            self->popContainerView_->close(true);
            self->showTimedHUD(true, "好的，到时候我会通知您");
        },
        [weak](const base::Error& error) {
            auto self = weak.lock();
            if (!self) return;
            self->removeAllHUDViews(true);
            self->dealWithError(&error);
        });
}

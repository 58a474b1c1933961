#include "app/LiveHouse/Views/QVPlayerRecommendView.h"

#include <algorithm>

#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/NetWork/BaseRequest.h"
#include "app/Room/Models/QVRecommendObject.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/base/String.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/Label.h"

namespace {

std::string recommendText(const std::shared_ptr<base::String>& text) { return text ? text->utf8() : std::string(); }

} // namespace

std::shared_ptr<QVPlayerRecommendView> QVPlayerRecommendView::create(const gfx::Rect& frame) {
    return std::make_shared<QVPlayerRecommendView>(frame);
}

QVPlayerRecommendView::QVPlayerRecommendView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::fromRgb(0x1E1B24));
    titleLabel_ = ui::Label::create({0, 8, frame.size.width, 20});
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setFont(typeset::Font::systemFont(14));
    titleLabel_->setTextColor(gfx::Color::whiteColor());
    titleLabel_->setText("主播暂时不在,看看其他直播吧");
    addSubview(titleLabel_);
}

QVPlayerRecommendView::~QVPlayerRecommendView() {
    if (request_) request_->cancel();
}

std::string QVPlayerRecommendView::roomIdOfLink(const std::string& link) {
    auto end = link.find_first_of("?#");
    std::string head = link.substr(0, end);
    auto start = head.find_last_not_of("0123456789");
    std::string digits = start == std::string::npos ? head : head.substr(start + 1);
    return digits;
}

void QVPlayerRecommendView::loadForAnchor(const std::string& anchorId) {
    if (anchorId == anchorId_ && (request_ || !rooms_.empty())) return;
    anchorId_ = anchorId;
    if (request_) request_->cancel();
    std::weak_ptr<QVPlayerRecommendView> weak = std::static_pointer_cast<QVPlayerRecommendView>(shared_from_this());
    request_ = LiveHouseRequestManager::sendGetRecommendList(
        anchorId,
        [weak](const std::vector<std::shared_ptr<QVRecommendObject>>& rooms) {
            auto self = weak.lock();
            if (!self) return;
            self->request_ = nullptr;
            self->setRooms(rooms);
        },
        [weak](const base::Error&) {
            if (auto self = weak.lock()) self->request_ = nullptr;
        });
}

void QVPlayerRecommendView::setRooms(const std::vector<std::shared_ptr<QVRecommendObject>>& rooms) {
    for (const auto& tile : tiles_) tile->removeFromSuperview();
    tiles_.clear();
    rooms_.clear();
    std::weak_ptr<QVPlayerRecommendView> weak = std::static_pointer_cast<QVPlayerRecommendView>(shared_from_this());
    for (const auto& room : rooms) {
        if (!room || rooms_.size() >= kMaxRooms) continue;
        const std::string roomId = roomIdOfLink(recommendText(room->link));
        if (roomId.empty()) continue;
        rooms_.push_back(room);
        auto tile = ui::View::create();
        auto cover = QVWebImageView::create();
        cover->setClipsToBounds(true);
        cover->setCornerRadius(4);
        const std::string face = recommendText(room->headUrl);
        if (!face.empty()) cover->setImageWithURL(face);
        tile->addSubview(cover);
        auto name = ui::Label::create();
        name->setFont(typeset::Font::systemFont(11));
        name->setTextColor(gfx::Color::whiteColor());
        name->setTextAlignment(ui::TextAlignment::Center);
        name->setText(recommendText(room->nickName));
        tile->addSubview(name);
        auto button = ui::Button::create(ui::ButtonType::Custom);
        button->addHandler(ui::ControlEvent::TouchUpInside, [weak, roomId, face](ui::Control&) {
            auto self = weak.lock();
            if (self && self->chooseRoom) self->chooseRoom(roomId, face);
        });
        tile->addSubview(button);
        addSubview(tile);
        tiles_.push_back(tile);
    }
    setNeedsLayout();
}

void QVPlayerRecommendView::layoutSubviews() {
    ui::View::layoutSubviews();
    const auto size = bounds().size;
    // Below the status bar's strip.
    titleLabel_->setFrame({0, kTitleTop, size.width, 20});
    if (tiles_.empty()) return;
    const double gap = 10;
    const double side = std::min(64.0, std::max(24.0, size.height - kTilesTop - 18 - 8));
    const double total = static_cast<double>(tiles_.size()) * side + static_cast<double>(tiles_.size() - 1) * gap;
    double x = (size.width - total) / 2;
    for (const auto& tile : tiles_) {
        tile->setFrame({x, kTilesTop, side, side + 18});
        const auto& parts = tile->subviews();
        parts[0]->setFrame({0, 0, side, side});
        parts[1]->setFrame({-8, side + 2, side + 16, 14});
        parts[2]->setFrame({0, 0, side, side + 18});
        x += side + gap;
    }
}

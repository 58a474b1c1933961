#include "app/LiveHouse/Views/LiveHouseGiftBoardView.h"

#include <cstdio>
#include <limits>

#include "app/LiveHouse/Views/AnchorPanelLook.h"
#include "app/LiveHouse/Views/TopThreeView.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Room/Level/LevelImageManager.h"
#include "app/Room/Models/LivingRankUserObject.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "app/Tools/ToolsHelper.h"
#include "platform/base/CheckedMath.h"
#include "platform/base/String.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ImageView.h"

namespace {

constexpr std::int64_t kUnlisted = std::numeric_limits<std::int64_t>::max();

std::string format(const char* pattern, auto... values) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern, values...);
    return buffer;
}

} // namespace

// ---- BoardUserCell

std::shared_ptr<BoardUserCell> BoardUserCell::create(double width) {
    auto row = std::make_shared<BoardUserCell>(width);
    row->build();
    return row;
}

BoardUserCell::BoardUserCell(double width) : ui::View({0, 0, width, kHeight}) {}

void BoardUserCell::build() {
    const double width = bounds().size.width;
    rankLabel_ = anchor_look::label({10, 0, 23, kHeight}, 12, anchor_look::hex("424242"));
    addSubview(rankLabel_);
    levelView_ = ui::ImageView::create();
    levelView_->setFrame({right(*rankLabel_), 3, 30, 15});
    levelView_->setContentMode(ui::ContentMode::Center);
    addSubview(levelView_);
    coinLabel_ = anchor_look::label({width - 28 - 100, 0, 100, kHeight}, 12, anchor_look::hex("424242"), ui::TextAlignment::Right);
    addSubview(coinLabel_);
    nameLabel_ = anchor_look::label({left(*levelView_), 0, left(*coinLabel_) - left(*levelView_), kHeight}, 12,
                                    anchor_look::hex("424242"));
    addSubview(nameLabel_);
    coinIcon_ = ui::ImageView::create(anchor_look::skin("mark_present_luxury"));
    coinIcon_->setFrame({width - 12 - 15, 3, 15, 15});
    addSubview(coinIcon_);
    setIsCurUser(false);
}

void BoardUserCell::setRank(std::int64_t rank) { rankLabel_->setText(format("%.2lld.", static_cast<long long>(rank))); }

void BoardUserCell::placeName() {
    const double x = levelView_->image() ? right(*levelView_) + 5 : left(*levelView_);
    nameLabel_->setFrame({x, 0, std::max(0.0, left(*coinLabel_) - x), kHeight});
}

void BoardUserCell::setLevel(std::int64_t level) {
    levelView_->setImage(LevelImageManager::getLevelImage(level, 1));
    placeName();
}

void BoardUserCell::setName(const std::string& name) { nameLabel_->setText(ToolsHelper::shortString(name, 7)); }

void BoardUserCell::setCoins(std::int64_t coins) { coinLabel_->setText(std::to_string(coins)); }

void BoardUserCell::setIsCurUser(bool current) {
    isCurUser_ = current;
    const auto color = anchor_look::hex(current ? "20abcf" : "424242");
    rankLabel_->setTextColor(color);
    nameLabel_->setTextColor(color);
    coinLabel_->setTextColor(color);
}

void BoardUserCell::setUser(const std::shared_ptr<LivingRankUserObject>& user, std::int64_t rank) {
    const double W = width(*this);
    if (!user) {
        nameLabel_->setText("");
        levelView_->setImage(nullptr);
        coinLabel_->setText("0");
        coinIcon_->setHidden(true);
        rankLabel_->setText("");
        setRight(*coinLabel_, W - 12);
        nameLabel_->setFrame({10, 0, std::max(0.0, left(*coinLabel_) - 10), kHeight});
        return;
    }
    setRight(*coinLabel_, W - 28);
    setName(anchor_look::text(user->nickName));
    setRank(rank);
    setLevel(user->level);
    setCoins(user->coins);
    coinIcon_->setHidden(false);
}

// ---- LiveHouseGiftBoardView

std::shared_ptr<LiveHouseGiftBoardView> LiveHouseGiftBoardView::create() {
    auto board = std::make_shared<LiveHouseGiftBoardView>();
    board->build();
    return board;
}

LiveHouseGiftBoardView::LiveHouseGiftBoardView() : ui::View({0, 0, DeviceQVAdd::screenSize().width, kInitialHeight}) {}

void LiveHouseGiftBoardView::build() {
    const auto size = bounds().size;
    titleIcon_ = anchor_look::imageView("present_icon_red");
    setOrigin(*titleIcon_, {0, 5});
    addSubview(titleIcon_);
    titleLabel_ = anchor_look::label({right(*titleIcon_) + 5, 0, size.width, 20}, 15, QVColorFromHex(0x414141));
    setCenterY(*titleLabel_, centerY(*titleIcon_));
    addSubview(titleLabel_);
    contentView_ = ui::View::create({23, 5, size.width - 46, size.height - 10});
    addSubview(contentView_);
    std::weak_ptr<LiveHouseGiftBoardView> weak = std::static_pointer_cast<LiveHouseGiftBoardView>(sharedView());
    podium_.build(*contentView_, [weak](ui::View&, int place, gfx::Point location) {
        if (auto self = weak.lock()) self->avatarTap(place, location);
    });
    curRankLabel_ = anchor_look::label({9, 152, width(*contentView_), 20}, 12, QVColorFromHex(0x828282));
    curRankLabel_->setHidden(true);
    addSubview(curRankLabel_);
    higherRow_ = BoardUserCell::create(size.width);
    higherRow_->setHidden(true);
    addSubview(higherRow_);
    currentRow_ = BoardUserCell::create(size.width);
    currentRow_->setIsCurUser(true);
    currentRow_->setHidden(true);
    addSubview(currentRow_);
    setRankUsers(std::nullopt);
    tapAction_ = [](const std::shared_ptr<ui::View>& frame, const std::shared_ptr<LivingRankUserObject>& user) {
        TopThreeView::popUserCard(frame, user);
    };
    setClipsToBounds(true);
}

void LiveHouseGiftBoardView::setTitle(const std::string& title) {
    title_ = title;
    titleLabel_->setText(title);
    titleIcon_->setHidden(title.empty());
    setTop(*contentView_, title.empty() ? -15 : 5);
    setRankUsers(rankUsers_);
}

void LiveHouseGiftBoardView::setIsHotIcon(bool hot) {
    isHotIcon_ = hot;
    auto image = anchor_look::skin(hot ? "icon_hot" : "present_icon_red");
    titleIcon_->setImage(image);
    if (image) setWidth(*titleIcon_, image->size().width);
}

void LiveHouseGiftBoardView::setUser(const std::shared_ptr<LivingRankUserObject>& user, int index) {
    if (index < 0 || index > 2) return;
    podium_.setUser(user, index);
}

bool LiveHouseGiftBoardView::curUserRank(const RankList& users, std::int64_t* rank, std::int64_t* coin,
                                         std::int64_t* higherCoin) {
    auto user = QVApp::sharedApp().currentUser();
    const std::string me = user ? user->userIdText() : std::string();
    if (users.empty() || me.empty()) return false;
    for (std::size_t i = 0; i < users.size(); ++i) {
        if (!users[i] || anchor_look::text(users[i]->userId) != me) continue;
        if (rank) *rank = static_cast<std::int64_t>(i);
        if (coin) *coin = users[i]->coins;
        if (higherCoin && i > 0 && users[i - 1]) *higherCoin = users[i - 1]->coins;
        return true;
    }
    if (higherCoin && users.back()) *higherCoin = users.back()->coins;
    return false;
}

void LiveHouseGiftBoardView::setRankUsers(std::optional<RankList> users) {
    rankUsers_ = std::move(users);
    for (int k = 0; k < GiftPodium::kPlaces; ++k) {
        const auto index = static_cast<std::size_t>(k);
        setUser(rankUsers_ && index < rankUsers_->size() ? (*rankUsers_)[index] : nullptr, k);
    }
    higherRow_->setHidden(true);
    currentRow_->setHidden(true);
    curRankLabel_->setHidden(true);
    if (!rankUsers_) return;
    const auto& ranking = *rankUsers_;
    std::int64_t r = kUnlisted, own = 0, higher = 0;
    const bool listed = curUserRank(ranking, &r, &own, &higher);
    const std::int64_t gap = higher > own ? base::saturatingAdd(base::saturatingSub(higher, own), std::int64_t{100}) : 100;
    curRankLabel_->setHidden(false);
    auto user = QVApp::sharedApp().currentUser();
    const std::string name = user && user->userName() ? user->userName()->utf8() : std::string();
    if (!user || !user->userName()) {
        curRankLabel_->setText("送上礼物，进入榜单！");
        setTop(*curRankLabel_, bottom(*contentView_));
        return;
    }
    const auto count = static_cast<std::int64_t>(ranking.size());
    double lowest = bottom(*contentView_);
    if (r >= 4 && count >= 4) {
        // A listed user's higher row is the entry just above; the last entry only for an unlisted one.
        if (listed) higherRow_->setUser(ranking[static_cast<std::size_t>(r - 1)], r);
        else higherRow_->setUser(ranking.back(), count);
        higherRow_->setHidden(false);
        setTop(*higherRow_, lowest);
        lowest = bottom(*higherRow_);
    }
    if (listed && r >= 3) {
        currentRow_->setUser(ranking[static_cast<std::size_t>(r)], r + 1);
        currentRow_->setHidden(false);
        setTop(*currentRow_, lowest);
        lowest = bottom(*currentRow_);
    }
    const auto lgap = static_cast<unsigned long>(gap);
    std::string prompt;
    if (ranking.empty()) prompt = "现在只要100星币你就可以排在本场第一！";
    else if (r == 2) prompt = format("%s，只需%lu星币即排行第二！", name.c_str(), lgap);
    else if (r == 1) prompt = format("%s，只需%lu星币即可夺冠！", name.c_str(), lgap);
    else if (r == 0) prompt = format("%s荣登本场排行榜第一！", name.c_str());
    else if (r >= 3 && r <= 9) prompt = format("再支持%lu星币就能晋级到第%d名", lgap, static_cast<int>(r));
    else if (count == 1) prompt = "只要支持100星币即排行第二！";
    else if (count == 2) prompt = "只要支持100星币即排行第三！";
    else prompt = format("只要支持%lu星币就能登上前十榜单哦~", count < 10 ? 100ul : lgap);
    curRankLabel_->setText(prompt);
    setTop(*curRankLabel_, lowest);
}

double LiveHouseGiftBoardView::heightForRankUsers(const std::optional<RankList>& users) {
    if (!users) return 153;
    std::int64_t r = kUnlisted, own = 0, higher = 0;
    const bool listed = curUserRank(*users, &r, &own, &higher);
    auto user = QVApp::sharedApp().currentUser();
    if (!user || !user->userName()) return 153 + 46;
    double b = 153;
    if (r >= 4 && users->size() >= 4) b = 174;
    if (r >= 3 && listed) b += 21;
    return b + 46;
}

void LiveHouseGiftBoardView::avatarTap(int place, gfx::Point location) {
    if (place < 0 || place > 3 || !rankUsers_ || static_cast<std::size_t>(place) >= rankUsers_->size()) return;
    if (!podium_.insideAvatarFrame(place, location)) return;
    if (tapAction_) tapAction_(podium_.avatarFrames()[static_cast<std::size_t>(place)], (*rankUsers_)[static_cast<std::size_t>(place)]);
}

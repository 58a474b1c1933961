#include "app/LiveHouse/Views/QVInformationLayout.h"

#include <cmath>

#include "app/Emoticons/QVRichTextLayout.h"
#include "app/Emoticons/QVRichTextParser.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Room/Guardian/QVPatronusDetailObj.h"
#include "app/Room/Models/LivingRankUserObject.h"
#include "app/Room/Models/RoomInfoObject.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "app/Tools/Text/AttributedStringQVText.h"
#include "platform/base/String.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"

namespace {

std::shared_ptr<QVInformationLayout> made(std::uint64_t type) {
    auto layout = std::make_shared<QVInformationLayout>();
    layout->setType(type);
    return layout;
}

} // namespace

std::shared_ptr<QVInformationLayout> QVInformationLayout::layoutWithRoom(std::shared_ptr<RoomObject> room) {
    auto layout = made(Detail);
    layout->room_ = std::move(room);
    layout->doLayout();
    return layout;
}

std::shared_ptr<QVInformationLayout> QVInformationLayout::layoutWithPatronus(std::optional<PatronusList> list) {
    auto layout = made(Patronus);
    layout->patronus_ = std::move(list);
    layout->doLayout();
    return layout;
}

std::shared_ptr<QVInformationLayout> QVInformationLayout::layoutWithRank(RankList users) {
    auto layout = made(Rank);
    layout->rankUsers_ = std::move(users);
    layout->doLayout();
    return layout;
}

std::shared_ptr<QVInformationLayout> QVInformationLayout::layoutWithRankUser(std::shared_ptr<LivingRankUserObject> user) {
    auto layout = made(Normal);
    layout->rankUser_ = std::move(user);
    layout->doLayout();
    return layout;
}

std::shared_ptr<QVInformationLayout> QVInformationLayout::layoutWithType(std::uint64_t type) {
    auto layout = made(type);
    layout->doLayout();
    return layout;
}

void QVInformationLayout::doLayout() {
    switch (type_) {
    case Detail: doLayoutForDetail(); break;
    case Patronus: doLayoutForPatronus(); break;
    case Rank: doLayoutForRank(); break;
    case Normal: height_ = 44; break;
    default: break;
    }
}

double QVInformationLayout::noticeWidth() { return DeviceQVAdd::screenSize().width - 40; }

bool QVInformationLayout::isPatronusForSelf(const PatronusList& list) {
    auto user = QVApp::sharedApp().currentUser();
    if (!user || list.empty()) return false;
    const std::string me = user->userIdText();
    if (me.empty()) return false;
    for (const auto& entry : list)
        if (entry && entry->userId && entry->userId->utf8() == me) return true;
    return false;
}

void QVInformationLayout::doLayoutForDetail() {
    richText_ = nullptr;
    height_ = 0;
    if (!room_) return;
    const std::string notice =
        room_->roomInfoObject && room_->roomInfoObject->notice ? room_->roomInfoObject->notice->utf8() : std::string();
    std::shared_ptr<typeset::AttributedString> text;
    if (!notice.empty()) {
        text = QVRichTextParser::parserForInformationNotice()->parse(stringByTrim(notice));
    }
    if (!text) {
        // Only an absent notice gets the placeholder; a blank one lays out empty.
        text = std::make_shared<typeset::AttributedString>(notice.empty() ? std::string("频道暂无公告") : std::string());
        const auto all = QVTextRangeOfAll(*text);
        QVTextSetColor(*text, ColorQVAdd::colorWithHexString("828282"), all);
        QVTextSetFont(*text, typeset::Font::systemFont(10), all);
    }
    QVTextSetLineSpacing(*text, 5, QVTextRangeOfAll(*text));
    richText_ = QVRichTextLayout::layoutWithText(text, {noticeWidth(), 9999});
    const double textHeight = richText_ && richText_->lineCount() > 0 ? richText_->size().height : 0;
    height_ = 108 + textHeight + 10 + 10 + 3;
}

void QVInformationLayout::doLayoutForPatronus() {
    const std::size_t n = patronus_ ? patronus_->size() : 0;
    const bool own = patronus_ && isPatronusForSelf(*patronus_);
    // The divisions in single precision, as the seat rows were counted.
    float rows = std::ceil(static_cast<float>(n) * 0.25f);
    if (!own && n != 32) rows = std::ceil(static_cast<float>(n + 1) * 0.25f);
    if (n == 0) height_ = 193;
    else if (n <= 4) height_ = 78.0 * rows + 45 + 15 + 40 + 15;
    else if (n <= 7) height_ = 271;
    else if (n == 8) height_ = own ? 271 : 347;
    else if (pLoadType_ == 1) height_ = 78.0 * rows + 45 + 44 + 40 + 13;
    else height_ = 298;
}

void QVInformationLayout::doLayoutForRank() {
    const std::size_t n = rankUsers_.size();
    height_ = n > 3 ? 170 : 180;
    subLayouts_.clear();
    if (n < 4) return;
    for (std::size_t i = 3; i < n; ++i) {
        const auto& entry = rankUsers_[i];
        if (!entry) continue;
        entry->isLastObj = i + 1 == n;
        entry->rankNum = static_cast<std::int64_t>(i - 3 + 4);
        subLayouts_.push_back(layoutWithRankUser(entry));
    }
}

#include "app/MessageBox/Screens/QVMsgBoxListItem.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "app/MessageBox/Store/QVMessgePersistenceObject.h"
#include "app/Tools/Category/DateNSDateExt.h"
#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Date.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/typeset/Font.h"

QV_REGISTER_CLASS(QVMsgBoxListItem)

namespace {

// A key's value as text (numbers by their decimal form); none when absent.
std::optional<std::string> msgListText(const base::Dictionary& dictionary, std::string_view key) {
    auto value = dictionary.objectForKey(key);
    if (auto text = base::as<base::String>(value)) return text->utf8();
    if (auto number = base::as<base::Number>(value)) return number->stringValue();
    return std::nullopt;
}

std::uint64_t msgListUnsigned(const base::Dictionary& dictionary, std::string_view key, std::uint64_t fallback) {
    auto value = dictionary.objectForKey(key);
    if (auto number = base::as<base::Number>(value)) {
        const auto v = number->longLongValue();
        return v < 0 ? 0 : static_cast<std::uint64_t>(v);
    }
    if (auto text = base::as<base::String>(value)) {
        const auto& s = text->utf8();
        if (!s.empty() && s.size() <= 19 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::stoull(s);
        return 0;
    }
    return fallback;
}

std::string msgListTrimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

bool msgListStartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Applies the display keys of one level of the notice.
void msgListApply(QVMsgBoxListItem& item, const base::Dictionary& level, bool top) {
    if (top) {
        item.displayType = msgListUnsigned(level, "template", item.displayType);
        item.timestamp = msgListUnsigned(level, "ct", item.timestamp);
    }
    if (auto v = msgListText(level, "tt")) item.msgTitle = *v;
    if (auto v = msgListText(level, "c")) item.msgContent = *v;
    if (auto v = msgListText(level, "pu")) item.picURL = *v;
    if (auto v = msgListText(level, "hu")) item.linkURL = *v;
    if (auto v = msgListText(level, "ht")) item.linkText = *v;
}

} // namespace

std::shared_ptr<QVMsgBoxListItem> QVMsgBoxListItem::itemWithObject(const base::ObjectPtr& object) {
    auto message = std::dynamic_pointer_cast<QVMessgePersistenceObject>(object);
    if (!message) return nullptr;
    auto item = std::make_shared<QVMsgBoxListItem>();
    item->setObject(std::move(message));
    return item;
}

void QVMsgBoxListItem::setObject(std::shared_ptr<QVMessgePersistenceObject> stored) {
    object = std::move(stored);
    if (!object) return;
    messageId = object->messageId;
    const std::string json = object->contentText();
    auto parsed = base::Json::parse(json);
    auto top = parsed ? base::as<base::Dictionary>(*parsed) : nullptr;
    if (top) msgListApply(*this, *top, true);
    // Only the nested text is ever shown.
    msgContent.clear();
    if (auto nested = top ? top->objectForKeyAs<base::Dictionary>("content") : nullptr)
        msgListApply(*this, *nested, false);
    picURL = msgListTrimmed(picURL);
    if (!msgListStartsWith(picURL, "http")) picURL.clear();
    linkURL = msgListTrimmed(linkURL);
    if (!msgListStartsWith(linkURL, "http") && !msgListStartsWith(linkURL, "qv://") &&
        !msgListStartsWith(linkURL, "quenvar://"))
        linkURL.clear();
    doLayout();
}

double QVMsgBoxListItem::pictureHeight(double screenWidth) { return std::round((screenWidth - 40) * 9 / 16); }

void QVMsgBoxListItem::doLayout() {
    if (timestamp > static_cast<std::uint64_t>(kLongAgoMs)) {
        auto date = base::Date::make(static_cast<double>(timestamp) / 1000.0);
        timeDesc_ = date ? DateNSDateExt::stringForFeed(*date) : std::string();
        if (timeDesc_.empty()) timeDesc_ = "很久以前";
    } else {
        timeDesc_ = "很久以前";
    }
    const double w = DeviceQVAdd::screenSize().width;
    if (displayType != kDisplayIconText && displayType != kDisplayCard) {
        titleTextHeight_ = 0;
        contentTextHeight_ = 0;
        height_ = kUnsupportedHeight;
        return;
    }
    const double textWidth = displayType == kDisplayIconText ? w - 90 : w - 40;
    titleTextHeight_ = msgTitle.empty() ? 0 : heightForFont(msgTitle, typeset::Font::systemFont(16), textWidth);
    contentTextHeight_ = msgContent.empty() ? 0 : heightForFont(msgContent, typeset::Font::systemFont(14), textWidth);
    if (displayType == kDisplayCard) {
        int gaps = (titleTextHeight_ > 0 ? 1 : 0) + (contentTextHeight_ > 0 ? 1 : 0) + (picURL.empty() ? 0 : 1) - 1;
        gaps = std::max(gaps, 0);
        const double picture = picURL.empty() ? 0 : pictureHeight(w);
        double h = titleTextHeight_ + 45 + contentTextHeight_ + picture + 7.0 * gaps + 12;
        if (!linkText.empty() && !linkURL.empty()) h += 40;
        height_ = h + 12;
    } else {
        double inner = titleTextHeight_ + 12;
        if (contentTextHeight_ > 0) inner += contentTextHeight_ + 7;
        inner += 12;
        height_ = std::max(inner, 60.0) + 33 + 10;
    }
}

#include "app/Tools/DKASLMessage.h"

#include "platform/base/ClassRegistration.h"
#include "platform/base/Date.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(DKASLMessage,
                  QV_PROPERTY(date),
                  QV_PROPERTY(sender, base::attr::copy),
                  QV_PROPERTY(messageText, base::attr::copy),
                  QV_PROPERTY(messageID))

namespace {

// The record's value read as a number the way the log's text values are: leading digits, 0 otherwise.
std::int64_t integerValue(const std::string& text) { return base::String::make(text)->longLongValue(); }

} // namespace

std::shared_ptr<DKASLMessage> DKASLMessage::messageFromASLMessage(const Record& record) {
    auto message = std::make_shared<DKASLMessage>();
    if (auto time = record.find("Time"); time != record.end()) {
        double seconds = static_cast<double>(integerValue(time->second));
        if (auto nanos = record.find("TimeNanoSec"); nanos != record.end())
            seconds += static_cast<double>(integerValue(nanos->second)) / 1e9;
        message->date = base::Date::make(seconds);
    }
    if (auto sender = record.find("Sender"); sender != record.end()) message->sender = base::String::make(sender->second);
    if (auto text = record.find("Message"); text != record.end()) message->messageText = base::String::make(text->second);
    if (auto id = record.find("ASLMessageID"); id != record.end()) message->messageID = integerValue(id->second);
    return message;
}

bool DKASLMessage::isEqual(const base::Object& other) const {
    auto* message = dynamic_cast<const DKASLMessage*>(&other);
    return message && message->messageID == messageID;
}

std::size_t DKASLMessage::hash() const { return static_cast<std::size_t>(messageID); }

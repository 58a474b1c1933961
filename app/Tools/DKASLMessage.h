#pragma once

// One record of the system log: when, from which process, what it said.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/base/Object.h"

namespace base {
class Date;
class String;
} // namespace base

class DKASLMessage : public base::Object {
    QV_CLASS(DKASLMessage, base::Object)
public:
    // A record as the log hands it over: text values by key.
    using Record = std::map<std::string, std::string, std::less<>>;

    std::shared_ptr<base::Date> date;
    std::shared_ptr<base::String> sender;
    std::shared_ptr<base::String> messageText;
    std::int64_t messageID = 0;

    // Fills what the record holds: "Time" (seconds since 1970) plus
    // "TimeNanoSec", "Sender", "Message" and "ASLMessageID"; a missing key
    // leaves its property unset.
    static std::shared_ptr<DKASLMessage> messageFromASLMessage(const Record& record);

    // Records are the same when their identifiers are.
    bool isEqual(const base::Object& other) const override;
    std::size_t hash() const override;
};

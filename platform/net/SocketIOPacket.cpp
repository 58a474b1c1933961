#include "platform/net/SocketIOPacket.h"

#include <charconv>
#include <optional>

#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/Null.h"
#include "platform/base/String.h"

namespace net {

namespace {

constexpr std::string_view kFrameMarker = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

bool parseUnsigned(std::string_view text, int& value) {
    if (text.empty()) return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= 0;
}

// Byte length of the prefix of `utf8` that holds `units` UTF-16 code units;
// nothing when the text ends first or is not UTF-8.
std::optional<std::size_t> bytesForUtf16Units(std::string_view utf8, std::size_t units) {
    std::size_t position = 0;
    std::size_t counted = 0;
    while (counted < units) {
        if (position >= utf8.size()) return std::nullopt;
        auto lead = static_cast<unsigned char>(utf8[position]);
        std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || position + length > utf8.size()) return std::nullopt;
        for (std::size_t i = 1; i < length; ++i)
            if ((static_cast<unsigned char>(utf8[position + i]) & 0xC0) != 0x80) return std::nullopt;
        counted += length == 4 ? 2 : 1;
        position += length;
    }
    if (counted != units) return std::nullopt;  // a surrogate pair split by the length
    return position;
}

} // namespace

base::Error makeSocketIOError(SocketIOErrorCode code, std::string_view message) {
    return base::Error(std::string(kSocketIOErrorDomain), static_cast<std::int64_t>(code), message);
}

std::optional<SocketIOPacket> parseSocketIOPacket(std::string_view text) {
    auto first = text.find(':');
    if (first != 1 || text[0] < '0' || text[0] > '8') return std::nullopt;
    auto second = text.find(':', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    SocketIOPacket packet;
    packet.type = static_cast<SocketIOPacketType>(text[0] - '0');
    std::string_view id = text.substr(first + 1, second - first - 1);
    if (!id.empty() && id.back() == '+') {
        packet.ackWithData = true;
        id.remove_suffix(1);
    }
    for (char c : id)
        if (c < '0' || c > '9') return std::nullopt;
    if (packet.ackWithData && id.empty()) return std::nullopt;
    packet.id = std::string(id);
    std::string_view rest = text.substr(second + 1);
    auto third = rest.find(':');
    if (third == std::string_view::npos) {
        packet.endpoint = std::string(rest);
    } else {
        packet.endpoint = std::string(rest.substr(0, third));
        packet.data = std::string(rest.substr(third + 1));
    }
    return packet;
}

std::optional<SocketIOPacket> parseSocketIOPacket(std::string&& text) {
    // Parsed as a view without its data, then the data moved out of the text.
    std::string_view view = text;
    auto first = view.find(':');
    auto second = first == std::string_view::npos ? first : view.find(':', first + 1);
    auto third = second == std::string_view::npos ? second : view.find(':', second + 1);
    if (third == std::string_view::npos) return parseSocketIOPacket(view);
    auto packet = parseSocketIOPacket(view.substr(0, third));
    if (!packet) return packet;
    text.erase(0, third + 1);
    packet->data = std::move(text);
    return packet;
}

std::string encodeSocketIOPacket(const SocketIOPacket& packet) {
    std::string text;
    text.reserve(packet.data.size() + packet.endpoint.size() + packet.id.size() + 8);
    text += static_cast<char>('0' + static_cast<int>(packet.type));
    text += ':';
    text += packet.id;
    if (packet.ackWithData && !packet.id.empty()) text += '+';
    text += ':';
    text += packet.endpoint;
    if (!packet.data.empty()) {
        text += ':';
        text += packet.data;
    }
    return text;
}

bool SocketIOHandshake::offers(std::string_view transport) const {
    for (const auto& offered : transports)
        if (offered == transport) return true;
    return false;
}

std::optional<SocketIOHandshake> parseSocketIOHandshake(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.remove_suffix(1);
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (parts.size() < 3) {
        auto colon = text.find(':', start);
        if (colon == std::string_view::npos) return std::nullopt;
        parts.push_back(text.substr(start, colon - start));
        start = colon + 1;
    }
    parts.push_back(text.substr(start));
    SocketIOHandshake handshake;
    handshake.sessionId = std::string(parts[0]);
    if (handshake.sessionId.empty()) return std::nullopt;
    for (char c : handshake.sessionId)
        if (c == '/' || c == '?' || c == '#' || c == ' ' || static_cast<unsigned char>(c) < 0x21) return std::nullopt;
    // Empty timeouts mean "none"; a huge one would switch the dead-connection
    // watchdog off in all but name.
    if (!parts[1].empty() && !parseUnsigned(parts[1], handshake.heartbeatTimeoutSeconds)) return std::nullopt;
    if (!parts[2].empty() && !parseUnsigned(parts[2], handshake.closeTimeoutSeconds)) return std::nullopt;
    if (handshake.heartbeatTimeoutSeconds > kSocketIOMaxTimeoutSeconds ||
        handshake.closeTimeoutSeconds > kSocketIOMaxTimeoutSeconds)
        return std::nullopt;
    std::string_view list = parts[3];
    while (!list.empty()) {
        auto comma = list.find(',');
        auto name = list.substr(0, comma);
        if (!name.empty()) handshake.transports.emplace_back(name);
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    if (handshake.transports.empty()) return std::nullopt;
    return handshake;
}

std::optional<std::size_t> utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    std::size_t position = 0;
    while (position < utf8.size()) {
        auto lead = static_cast<unsigned char>(utf8[position]);
        std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || position + length > utf8.size()) return std::nullopt;
        for (std::size_t i = 1; i < length; ++i)
            if ((static_cast<unsigned char>(utf8[position + i]) & 0xC0) != 0x80) return std::nullopt;
        units += length == 4 ? 2 : 1;
        position += length;
    }
    return units;
}

base::Result<std::vector<std::string>> decodeSocketIOPayload(std::string_view body) {
    std::vector<std::string> packets;
    if (body.substr(0, kFrameMarker.size()) != kFrameMarker) {
        if (!body.empty()) packets.emplace_back(body);
        return packets;
    }
    while (!body.empty()) {
        if (body.substr(0, kFrameMarker.size()) != kFrameMarker)
            return makeSocketIOError(SocketIOErrorCode::MalformedPayload, "payload frame without its marker");
        body.remove_prefix(kFrameMarker.size());
        auto end = body.find(kFrameMarker);
        if (end == std::string_view::npos)
            return makeSocketIOError(SocketIOErrorCode::MalformedPayload, "payload length without its end marker");
        int units = 0;
        if (!parseUnsigned(body.substr(0, end), units))
            return makeSocketIOError(SocketIOErrorCode::MalformedPayload, "payload length is not a number");
        body.remove_prefix(end + kFrameMarker.size());
        auto bytes = bytesForUtf16Units(body, static_cast<std::size_t>(units));
        if (!bytes) return makeSocketIOError(SocketIOErrorCode::MalformedPayload, "payload frame runs past the body");
        packets.emplace_back(body.substr(0, *bytes));
        body.remove_prefix(*bytes);
    }
    return packets;
}

std::string encodeSocketIOPayload(const std::vector<std::string>& packets) {
    if (packets.size() == 1) return packets.front();
    std::string body;
    for (const auto& packet : packets) {
        body += kFrameMarker;
        body += std::to_string(utf16Length(packet).value_or(packet.size()));
        body += kFrameMarker;
        body += packet;
    }
    return body;
}

namespace {

// The usual shape, {"name":"<plain ASCII>","args":[...]}, read without
// making the outer object: its dictionary, keys and name would be built
// only to be taken apart. Anything else (or a list that does not parse) goes
// the whole way, so both give the same answers.
std::optional<SocketIOEvent> decodeUsualSocketIOEvent(std::string_view json) {
    constexpr std::string_view kOpening = "{\"name\":\"";
    constexpr std::string_view kArgs = "\",\"args\":";
    if (!json.starts_with(kOpening) || !json.ends_with('}')) return std::nullopt;
    json.remove_prefix(kOpening.size());
    json.remove_suffix(1);
    std::size_t end = 0;
    while (end < json.size() && json[end] >= 0x20 && json[end] < 0x7f && json[end] != '"' && json[end] != '\\') ++end;
    if (end == 0 || !json.substr(end).starts_with(kArgs)) return std::nullopt;
    base::JsonReadingOptions options;
    --options.maxDepth;  // the list sits one level inside the event
    auto parsed = base::Json::parse(json.substr(end + kArgs.size()), options);
    if (!parsed) return std::nullopt;
    auto array = std::dynamic_pointer_cast<base::Array>(parsed.value());
    if (!array) return std::nullopt;
    return SocketIOEvent{std::string(json.substr(0, end)), std::move(array)};
}

} // namespace

base::Result<SocketIOEvent> decodeSocketIOEvent(std::string_view json) {
    if (auto usual = decodeUsualSocketIOEvent(json)) return std::move(*usual);
    auto parsed = base::Json::parse(json);
    if (!parsed) return makeSocketIOError(SocketIOErrorCode::MalformedEvent, "event is not JSON");
    auto object = std::dynamic_pointer_cast<base::Dictionary>(parsed.value());
    if (!object) return makeSocketIOError(SocketIOErrorCode::MalformedEvent, "event is not an object");
    auto name = object->objectForKeyAs<base::String>("name");
    if (!name || name->utf8().empty()) return makeSocketIOError(SocketIOErrorCode::MalformedEvent, "event without a name");
    SocketIOEvent event;
    event.name = name->utf8();
    auto args = object->objectForKey("args");
    if (!args || args->isKindOfClass(base::Null::classObject())) {
        event.args = base::Array::make();
    } else if (auto array = std::dynamic_pointer_cast<base::Array>(args)) {
        event.args = array;
    } else {
        return makeSocketIOError(SocketIOErrorCode::MalformedEvent, "event arguments are not a list");
    }
    return event;
}

std::optional<std::string_view> peekSocketIOEventName(std::string_view json) {
    constexpr std::string_view kOpening = "{\"name\":\"";
    if (json.substr(0, kOpening.size()) != kOpening) return std::nullopt;
    json.remove_prefix(kOpening.size());
    auto end = json.find_first_of("\"\\");
    if (end == std::string_view::npos || end == 0 || json[end] != '"') return std::nullopt;
    return json.substr(0, end);
}

std::string encodeSocketIOEvent(std::string_view name, const base::ObjectPtr& argument) {
    base::JsonWritingOptions options;
    options.fragmentsAllowed = true;
    options.escapeSlashes = false;
    auto nameText = base::Json::write(base::String::make(name), options);
    std::string text = "{\"name\":";
    text += nameText ? nameText.value() : std::string("\"\"");
    text += ",\"args\":[";
    if (argument && !argument->isKindOfClass(base::Null::classObject())) {
        auto body = base::Json::write(argument, options);
        text += body ? body.value() : std::string("null");
    }
    text += "]}";
    return text;
}

} // namespace net

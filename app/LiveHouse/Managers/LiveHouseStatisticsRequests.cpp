// The statistics service's records: play records through the request class,
// broadcast logs posted with the HTTP client directly (no signing, no
// envelope).
#include <string>
#include <vector>

#include "app/Broadcast/QVLiveStream.h"
#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/NetWork/BaseRequest.h"
#include "app/QVCore/AppConfig.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVProfile.h"
#include "app/Tools/Category/DictionaryQVAdd.h"
#include "app/Tools/ToolsHelper.h"
#include "platform/base/Bundle.h"
#include "platform/base/Dictionary.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/String.h"
#include "platform/net/HttpClient.h"

namespace {

using Text = LiveHouseRequestManager::Text;
using PlayRecordFields = std::vector<std::pair<std::string_view, std::string>>;

constexpr std::string_view kStatisticsAppId = "101";

std::string statisticsAddress(std::string_view path) { return AppConfig::statisticsHost() + std::string(path); }

std::string appShortVersion() {
    auto bundle = base::Bundle::main();
    return bundle ? bundle->version() : std::string();
}

void sendPlayRecord(std::string_view type, const PlayRecordFields& fields, LiveHouseRequestManager::Done completion,
                    LiveHouseRequestManager::Failed failed) {
    std::vector<base::Dictionary::Entry> entries;
    entries.push_back({base::String::make("t"), base::String::make(type)});
    for (const auto& [key, value] : fields) entries.push_back({base::String::make(key), base::String::make(value)});
    entries.push_back({base::String::make("ai"), base::String::make(kStatisticsAppId)});
    entries.push_back({base::String::make("v"), base::String::make(appShortVersion())});
    entries.push_back({base::String::make(LiveHouseRequestManager::kPlayRecordPlatformKey),
                       base::String::make(LiveHouseRequestManager::kPlayRecordPlatform)});
    auto request = BaseRequest::create(
        statisticsAddress("lr"), base::Dictionary::make(std::move(entries)), kQVRequestTypeGet,
        [completion = std::move(completion), failed = std::move(failed)](
            const base::ObjectPtr&, const base::ObjectPtr&, const std::optional<base::Error>& error) {
            if (error) {
                if (failed) failed(*error);
            } else if (completion) {
                completion();
            }
        });
    request->run();
}

bool allPresent(std::initializer_list<const Text*> values) {
    for (const Text* value : values)
        if (!value->has_value()) return false;
    return true;
}

void postStatisticsForm(std::string_view path, const std::vector<net::FormField>& fields,
                        LiveHouseRequestManager::Done success, LiveHouseRequestManager::Done failed) {
    net::HttpRequest request;
    request.url = statisticsAddress(path);
    request.method = net::HttpMethod::Post;
    request.setFormBody(fields);
    net::HttpClient::shared().start(std::move(request), [success = std::move(success), failed = std::move(failed)](
                                                            net::HttpResponse response) {
        const bool ok = !response.failed() && response.status < 400;
        if (ok && success) success();
        if (!ok && failed) failed();
    });
}

std::string compactJson(const std::shared_ptr<const base::Dictionary>& dictionary) {
    if (!dictionary) return "{}";
    return jsonStringEncoded(*dictionary).value_or("{}");
}

std::string_view errorDescription(std::uint64_t code) {
    switch (code) {
    case 201: return "预览失败";
    case 202: return "获取流媒体信息失败";
    case 203: return "连接socket失败";
    case 204: return "验证服务器失败";
    case 205: return "重新连接服务器超时";
    default: return {};
    }
}

} // namespace

void LiveHouseRequestManager::reportMPR(const Text& sessionId, const Text& roomID, const Text& userID,
                                        const Text& streamID, const Text& playURL, std::int64_t loadingTime,
                                        const Text& netType, Done completion, Failed failed) {
    if (!allPresent({&sessionId, &roomID, &userID, &streamID, &playURL, &netType})) return;
    sendPlayRecord("mpr",
                   {{"si", *sessionId}, {"pu", *playURL}, {"a", *streamID}, {"r", *roomID}, {"u", *userID},
                    {"n", *netType}, {"fl", std::to_string(loadingTime)}},
                   std::move(completion), std::move(failed));
}

void LiveHouseRequestManager::reportMPE(const Text& sessionId, const Text& roomID, const Text& userID,
                                        const Text& streamID, const Text& playURL, Done completion, Failed failed) {
    if (!allPresent({&sessionId, &roomID, &userID, &streamID, &playURL})) return;
    sendPlayRecord("mpe", {{"si", *sessionId}, {"pu", *playURL}, {"a", *streamID}, {"r", *roomID}, {"u", *userID}},
                   std::move(completion), std::move(failed));
}

void LiveHouseRequestManager::reportCV(const Text& sessionId, const Text& streamID, const Text& roomID,
                                       const Text& userID, const Text& playURL, const Text& netType, std::int64_t cbec,
                                       Done completion, Failed failed) {
    if (!allPresent({&sessionId, &roomID, &userID, &streamID, &playURL, &netType})) return;
    sendPlayRecord("cv1",
                   {{"si", *sessionId}, {"pu", *playURL}, {"a", *streamID}, {"r", *roomID}, {"u", *userID},
                    {"n", *netType}, {"e", std::to_string(cbec)}},
                   std::move(completion), std::move(failed));
}

void LiveHouseRequestManager::reportPD(const Text&, const Text&, const Text&, const Text&, const Text&, const Text&,
                                       const Text&, Done, Failed) {}

std::shared_ptr<base::Dictionary> LiveHouseRequestManager::errorLiveReportRecord(
    const std::shared_ptr<QVLiveStream>& stream, std::uint64_t errorCode) {
    auto record = base::MutableDictionary::make();
    auto put = [&](std::string_view key, std::string value) {
        record->setObjectForKey(base::String::make(value), key);
    };
    if (auto profile = QVProfile::currentProfile(); profile && profile->userID()) put("user_id", profile->userIDText());
    auto bundle = base::Bundle::main();
    put("app_version", appShortVersion() + "_" + (bundle ? bundle->buildNumber() : std::string()));
    put("os_version", "ios_" + ToolsHelper::shareInstance().getCurrentDevice());
    put("app_id", std::string(kStatisticsAppId));
    if (stream && stream->streamId) put("stream_id", stream->streamId->utf8());
    if (stream && stream->alias) put("alias", stream->alias->utf8());
    auto config = QVApp::sharedApp().config();
    put("channel_id", config ? config->channelIDText() : std::string());
    put("error_code", std::to_string(errorCode));
    if (auto description = errorDescription(errorCode); !description.empty()) put("error_desc", std::string(description));
    return record;
}

void LiveHouseRequestManager::sendErrorLiveReport(const std::shared_ptr<QVLiveStream>& stream, std::uint64_t errorCode,
                                                  Done success, Done failed) {
    auto record = errorLiveReportRecord(stream, errorCode);
    postStatisticsForm("v1/log/error", {net::FormField::text("params", compactJson(record))}, std::move(success),
                       std::move(failed));
}

void LiveHouseRequestManager::sendStartLiveReport(const std::shared_ptr<const base::Dictionary>& clientInfo,
                                                  const std::shared_ptr<const base::Dictionary>& dataInfo,
                                                  Done success, Done failed) {
    postStatisticsForm("log/client",
                       {net::FormField::text("clientInfo", compactJson(clientInfo)),
                        net::FormField::text("dataInfo", compactJson(dataInfo))},
                       std::move(success), std::move(failed));
}

#include "tests/broadcast/FlvPublishFixture.h"

#include "app/Broadcast/QVLiveStream.h"
#include "app/NetWork/HomeRequestManager.h"
#include "app/QVCore/AppConfig.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/KeyValueCoding.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "tests/support/MainLoopWait.h"

namespace broadcast_testing {

using testing_support::runUntil;

namespace {

base::ObjectPtr fixtureMember(const base::ObjectPtr& object, std::string_view key) {
    auto dictionary = base::as<base::Dictionary>(object);
    return dictionary ? dictionary->objectForKey(key) : nullptr;
}

}  // namespace

std::unique_ptr<testing_support::StandIn> FlvPublishFixture::standIn_;

void FlvPublishFixture::SetUpTestSuite() { standIn_ = std::make_unique<testing_support::StandIn>(); }
void FlvPublishFixture::TearDownTestSuite() { standIn_.reset(); }

void FlvPublishFixture::SetUp() {
    ASSERT_TRUE(standIn_->ready());
    session_.emplace(*standIn_);
    session_->signInAs("10101");
    auto stats = session_->hook("__test/stats");
    auto url = stringForKey(stats, "url");
    ASSERT_TRUE(url);
    AppConfig::setStatisticsHostOverride(url->utf8());
    control("clear=1");
    session_->hook("__test/stats/clear", kQVRequestTypePost);
}

void FlvPublishFixture::TearDown() {
    control("clear=1");
    AppConfig::setStatisticsHostOverride("");
    session_.reset();
}

std::shared_ptr<QVLiveStream> FlvPublishFixture::previewStream() {
    std::shared_ptr<QVLiveStream> stream;
    bool failed = false;
    HomeRequestManager::sendLivePreView("1", "0", "24", [&](const std::shared_ptr<QVLiveStream>& s) { stream = s; },
                                        [&](const HomeRequestManager::PreviewFailure&) { failed = true; });
    EXPECT_TRUE(runUntil([&] { return stream || failed; }));
    EXPECT_TRUE(stream);
    if (stream && stream->roomId) room_ = stream->roomId->utf8();
    return stream;
}

std::shared_ptr<FlvPublisher> FlvPublishFixture::startPublisher() {
    if (!stream_) stream_ = previewStream();
    auto publisher = FlvPublisher::create();
    publisher->setStream(stream_);
    publisher->setDelegate(events_);
    EXPECT_TRUE(publisher->start());
    return publisher;
}

void FlvPublishFixture::control(const std::string& query) {
    session_->hook("__test/upload/control?" + query, kQVRequestTypePost);
}

void FlvPublishFixture::act(const std::string& action) {
    session_->hook("__test/upload/act?action=" + action, kQVRequestTypePost);
}

base::ObjectPtr FlvPublishFixture::roomRecord(const std::string& keyPath) {
    auto state = session_->hook("__test/upload/state");
    auto rooms = base::as<base::Dictionary>(fixtureMember(state, "rooms"));
    auto record = rooms ? rooms->objectForKey(room_) : nullptr;
    if (!record) return nullptr;
    auto value = base::valueForKeyPath(*record, keyPath);
    return value ? *value : nullptr;
}

std::int64_t FlvPublishFixture::roomNumber(const std::string& keyPath) {
    auto number = base::as<base::Number>(roomRecord(keyPath));
    return number ? number->longLongValue() : -1;
}

std::vector<base::ObjectPtr> FlvPublishFixture::statistics(const std::string& path) {
    std::vector<base::ObjectPtr> out;
    auto stats = session_->hook("__test/stats");
    auto records = base::as<base::Array>(fixtureMember(stats, "records"));
    if (!records) return out;
    for (const auto& record : records->objects()) {
        auto recordPath = stringForKey(record, "path");
        if (recordPath && recordPath->utf8() == path) out.push_back(record);
    }
    return out;
}

}  // namespace broadcast_testing

// The publish queue's records (sizes, statuses, the age rule, picture files
// and their archived records) and its operations (how a step's request is
// split and what each reply hands on).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/FansGroup/Publish/QVPublishImage.h"
#include "app/FansGroup/Publish/QVPublishItem.h"
#include "app/FansGroup/Publish/QVPublishOperation.h"
#include "app/NetWork/BaseRequestEnvironment.h"
#include "app/Tools/ToolsHelper.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Data.h"
#include "platform/base/Dictionary.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"
#include "platform/base/MutableArray.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/Number.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "platform/net/HttpResponse.h"

// A picture record as an older writer left it: number and name only. Read
// back, it hands its values to the real record's decoding.
class QVOlderPublishImage : public base::Object, public base::Coding {
    QV_CLASS(QVOlderPublishImage, base::Object)
public:
    void encodeWithCoder(base::KeyedArchiver& coder) const override {
        coder.encodeObject(base::Number::make(3LL), "number");
        coder.encodeObject(base::String::make("abc_3"), "name");
    }
    bool initWithCoder(base::KeyedUnarchiver& coder) override {
        read = std::make_shared<QVPublishImage>();
        return read->initWithCoder(coder);
    }
    std::shared_ptr<QVPublishImage> read;
};
QV_REGISTER_CLASS(QVOlderPublishImage)

namespace {

std::shared_ptr<gfx::Image> picture(int width, int height, gfx::ImageOrientation orientation = gfx::ImageOrientation::Up) {
    return gfx::Image::withBitmap(gfx::Bitmap(width, height), 1, orientation);
}

class PublishRecords : public ::testing::Test {
protected:
    void SetUp() override { QVPublishItem::setUploadUserID("42"); }
    void TearDown() override { QVPublishItem::setUploadUserID({}); }
    std::filesystem::path folder() const { return ToolsHelper::documentPath() / "UploadResource" / "42"; }

    base::testing::ScopedDataRoot root_;
};

TEST_F(PublishRecords, ThumbnailSizeFollowsTheSidesRatio) {
    struct Case {
        gfx::Size picture;
        gfx::Size thumb;
    };
    const Case cases[] = {
        {{300, 100}, {107, 54}},  // wide: half of 107, rounded up
        {{200, 100}, {107, 54}},  // exactly twice as wide
        {{150, 100}, {107, 72}},  // 100 * 107 / 150 = 71.3
        {{100, 300}, {70, 140}},  // tall
        {{100, 150}, {94, 140}},  // 100 * 140 / 150 = 93.3
        {{100, 100}, {107, 107}}, // square counts as wide
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QVPublishItem::getSingleThumbImageSize(c.picture), c.thumb)
            << c.picture.width << " x " << c.picture.height;
    }
}

TEST_F(PublishRecords, PostStatusMapsToFeedStatus) {
    const std::pair<std::int64_t, std::int64_t> cases[] = {{0, 0}, {1, 2}, {2, 3}, {3, 1}, {7, 0}};
    for (auto [status, feed] : cases) EXPECT_EQ(QVPublishItem::feedStatusFromSendStatus(status), feed) << status;
}

TEST_F(PublishRecords, APostAgesOutAtFiveMinutes) {
    base::ScopedVirtualClock clock;
    auto item = QVPublishItem::initWithText("x");
    struct Step {
        std::chrono::seconds advance;
        bool timedOut;
    };
    // Cumulative: 0 s, 4 min 59 s, 5 min.
    const Step steps[] = {{std::chrono::seconds(0), false}, {std::chrono::seconds(299), false},
                          {std::chrono::seconds(1), true}};
    for (const auto& step : steps) {
        clock.advance(step.advance);
        EXPECT_EQ(item->isTimeOut(), step.timedOut) << (QVPublishItem::nowMilliseconds() - item->timestamp) << " ms";
    }
}

TEST_F(PublishRecords, PicturesAreWrittenAsJpegFilesNamedByPublishIdAndPlace) {
    auto item = QVPublishItem::initWithTextImages("两张", {picture(30, 20), picture(16, 40)});
    ASSERT_EQ(item->imageCount(), 2u);
    ASSERT_EQ(item->publishIdText().size(), 36u);
    auto images = item->imageList();
    for (std::size_t k = 0; k < images.size(); ++k) {
        const auto stem = item->publishIdText() + "_" + std::to_string(k + 1);
        EXPECT_EQ(images[k]->number, static_cast<std::int64_t>(k + 1));
        EXPECT_EQ(images[k]->name->utf8(), stem);
        auto bytes = base::readWholeFile(folder() / (stem + ".png"));
        ASSERT_TRUE(bytes) << stem;
        ASSERT_GE(bytes->size(), 3u);
        EXPECT_EQ(static_cast<unsigned char>((*bytes)[0]), 0xFF);
        EXPECT_EQ(static_cast<unsigned char>((*bytes)[1]), 0xD8);
        EXPECT_EQ(images[k]->requestData(), *bytes);
    }
    EXPECT_EQ(images[1]->largeSize, (gfx::Size{16, 40}));
    EXPECT_EQ(images[1]->thumbSize, QVPublishItem::getSingleThumbImageSize({16, 40}));
    // Without a user folder nothing is written or found.
    QVPublishItem::setUploadUserID("../7");
    EXPECT_FALSE(QVPublishItem::getUploadFolder());
    EXPECT_EQ(QVPublishItem::initWithTextImages("x", {picture(4, 4)})->imageCount(), 0u);
}

TEST_F(PublishRecords, ATurnedPictureIsStoredUprightWithItsSidesSwapped) {
    // EXIF orientation 6: stored 40 wide and 20 high, shown 20 wide and 40 high.
    auto turned = picture(40, 20, gfx::orientationFromExif(6));
    auto item = QVPublishItem::initWithTextImages("", {turned});
    ASSERT_EQ(item->imageCount(), 1u);
    auto image = item->firstImage();
    EXPECT_EQ(image->largeSize, (gfx::Size{20, 40}));
    auto bytes = image->requestData();
    ASSERT_TRUE(bytes);
    auto decoded = gfx::Image::fromData(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
    ASSERT_TRUE(decoded);
    EXPECT_EQ((*decoded)->orientation(), gfx::ImageOrientation::Up);
    EXPECT_EQ((*decoded)->pixelSize(), (gfx::Size{20, 40}));
}

TEST_F(PublishRecords, PictureRecordsReadBackWholeOrWithAKeyMissing) {
    auto image = std::make_shared<QVPublishImage>();
    image->number = 2;
    image->name = base::String::make("p_2");
    image->groupId = base::String::make("3000000000");
    image->largeSize = {1204, 903};
    image->thumbSize = {107, 81};
    auto list = base::MutableArray::make({image});
    auto bytes = base::KeyedArchiver::archivedBytes(list);
    ASSERT_TRUE(bytes);
    auto back = base::KeyedUnarchiver::unarchivedObject(*bytes, {"QVPublishImage"});
    ASSERT_TRUE(back);
    auto array = base::as<base::Array>(*back);
    ASSERT_TRUE(array && array->count() == 1);
    auto read = base::as<QVPublishImage>(array->objectAtIndex(0));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->number, 2);
    EXPECT_EQ(read->name->utf8(), "p_2");
    EXPECT_EQ(read->groupId->utf8(), "3000000000");
    EXPECT_EQ(read->largeSize, (gfx::Size{1204, 903}));
    EXPECT_EQ(read->thumbSize, (gfx::Size{107, 81}));

    // An older record without groupId and sizes reads with those empty.
    auto old = base::KeyedArchiver::archivedBytes(std::make_shared<QVOlderPublishImage>());
    ASSERT_TRUE(old);
    auto olderBack = base::KeyedUnarchiver::unarchivedObject(*old, {"QVOlderPublishImage"});
    ASSERT_TRUE(olderBack);
    auto holder = base::as<QVOlderPublishImage>(*olderBack);
    ASSERT_TRUE(holder && holder->read);
    auto older = holder->read;
    EXPECT_EQ(older->number, 3);
    EXPECT_EQ(older->name->utf8(), "abc_3");
    EXPECT_FALSE(older->groupId);
    EXPECT_EQ(older->largeSize, gfx::Size{});
    // Without a group id no upload is made of it.
    EXPECT_FALSE(older->requestDictionary());
}

// --- Operations -------------------------------------------------------------------

class PublishOperations : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = baseRequestEnvironment();
        auto& environment = baseRequestEnvironment();
        environment = BaseRequestEnvironment{};
        environment.apiUrl = [] { return std::string("http://127.0.0.1:9/"); };
        environment.buildVersion = [] { return std::string("7"); };
        environment.channelID = [] { return std::string("3724001"); };
    }
    void TearDown() override { baseRequestEnvironment() = saved_; }

    std::shared_ptr<QVPublishOperation> make(std::int64_t type, std::shared_ptr<const base::Dictionary> parameters,
                                             QVPublishOperation::CompleteBlock block = nullptr) {
        return QVPublishOperation::initWithAddress("v9/step", std::move(parameters), 2, item_, type, std::move(block));
    }

    std::shared_ptr<QVPublishItem> item_ = QVPublishItem::initWithText("t");

private:
    BaseRequestEnvironment saved_;
};

std::string queryOf(const std::string& url) {
    auto at = url.find('?');
    return at == std::string::npos ? std::string() : url.substr(at + 1);
}

TEST_F(PublishOperations, EachStepSplitsItsParametersBetweenQueryAndBody) {
    auto text = make(QVPublishOperation::Text, base::Dictionary::make({{"aid", base::String::make("10231")},
                                                                       {"picNum", base::String::make("4")},
                                                                       {"pubId", base::String::make("P")},
                                                                       {"content", base::String::make("")}}));
    auto image = make(QVPublishOperation::Image, base::Dictionary::make({{"aid", base::String::make("10231")},
                                                                         {"i", base::String::make("1")},
                                                                         {"gid", base::String::make("3000000001")},
                                                                         {"sourceImg", base::Data::make("\xFF\xD8jpeg")}}));
    auto finish = make(QVPublishOperation::Finish, base::Dictionary::make({{"aid", base::String::make("10231")},
                                                                           {"gid", base::String::make("3000000001")}}));
    struct Case {
        std::shared_ptr<QVPublishOperation> operation;
        std::vector<std::string> query;
        std::string contentType; // "" for no body
        std::vector<std::string> signedKeys;
    };
    const Case cases[] = {
        {text, {"aid=10231", "picNum=4", "pubId=P", "v=7", "cl=3724001"}, "application/x-www-form-urlencoded",
         {"aid", "cl", "picNum", "pubId", "v"}},
        {image, {"aid=10231", "i=1", "gid=3000000001", "v=7", "cl=3724001"}, "multipart/form-data",
         {"aid", "cl", "gid", "i", "v"}},
        {finish, {"aid=10231", "gid=3000000001", "v=7", "cl=3724001"}, "", {"aid", "cl", "gid", "v"}},
    };
    for (const auto& c : cases) {
        const auto& request = c.operation->request();
        SCOPED_TRACE(request.url);
        EXPECT_TRUE(request.url.starts_with("http://127.0.0.1:9/v9/step?"));
        auto query = queryOf(request.url);
        for (const auto& pair : c.query) EXPECT_NE(query.find(pair), std::string::npos) << pair;
        EXPECT_EQ(query.find("content"), std::string::npos);
        EXPECT_EQ(query.find("sourceImg"), std::string::npos);
        EXPECT_EQ(request.method, net::HttpMethod::Post);
        EXPECT_EQ(request.header("User-Agent").value_or("").find("device::"), 0u);
        EXPECT_TRUE(request.header("info"));
        EXPECT_EQ(request.timeout, std::chrono::milliseconds(40000));
        if (c.contentType.empty()) {
            EXPECT_TRUE(request.body.empty());
        } else {
            EXPECT_EQ(request.header("Content-Type").value_or("").find(c.contentType), 0u);
        }
        // What the signature is computed over: the query's parameters, never the body.
        const auto& over = c.operation->paramDic()->empty() ? c.operation->mutableParam() : c.operation->paramDic();
        std::vector<std::string> keys;
        over->enumerateKeysAndObjects([&](const base::ObjectPtr& key, const base::ObjectPtr&, bool&) {
            keys.push_back(base::as<base::String>(key)->utf8());
        });
        std::ranges::sort(keys);
        EXPECT_EQ(keys, c.signedKeys);
    }
    // The empty text still travels, as an empty "content" in the body.
    EXPECT_EQ(text->request().body, "content=");
    const auto& multipart = image->request().body;
    EXPECT_NE(multipart.find("name=\"sourceImg\"; filename="), std::string::npos);
    EXPECT_NE(multipart.find("\xFF\xD8jpeg"), std::string::npos);
    EXPECT_EQ(multipart.find("name=\"aid\""), std::string::npos);
}

TEST_F(PublishOperations, RepliesReachTheBlocksByTheirCode) {
    struct Case {
        const char* name;
        net::HttpResponse response;
        int completions;
        int transferFailures;
        bool success;
        std::string value; // "" for none
    };
    auto json = [](std::string body) {
        net::HttpResponse response;
        response.status = 200;
        response.headers = {{"Content-Type", "application/json; charset=utf-8"}};
        response.body = std::move(body);
        return response;
    };
    net::HttpResponse plain = json(R"({"response":{"code":"SUCCESS","data":{"id":1}}})");
    plain.headers = {{"Content-Type", "text/html"}};
    net::HttpResponse errorStatus = json(R"({"response":{"code":"FAILED","message":"忙"}})");
    errorStatus.status = 500;
    const Case cases[] = {
        {"success", json(R"({"response":{"code":"SUCCESS","data":{"id":7}}})"), 1, 0, true, "{id:7}"},
        {"failed", json(R"({"response":{"code":"FAILED","message":"字数超出限制"}})"), 1, 0, false, "字数超出限制"},
        {"other code", json(R"({"response":{"code":"PARAM_ERROR","message":"参数错误"}})"), 1, 0, false, ""},
        {"invalid token", json(R"({"response":{"code":"INVALID_TOKEN","message":"x"}})"), 1, 0, false, ""},
        {"envelope with an error status", errorStatus, 1, 0, false, "忙"},
        {"no response", json(R"({"code":"SUCCESS"})"), 0, 1, false, ""},
        {"not json", plain, 0, 1, false, ""},
        {"broken json", json("{\"response\":"), 0, 1, false, ""},
        {"time-out", net::HttpResponse::failure(net::HttpErrorKind::Timeout), 0, 1, false, ""},
    };
    for (const auto& c : cases) {
        int completions = 0;
        int transferFailures = 0;
        bool success = false;
        std::string value;
        std::shared_ptr<QVPublishItem> handed;
        auto operation = make(QVPublishOperation::Text, base::Dictionary::make({{"content", base::String::make("")}}),
                              [&](const std::shared_ptr<QVPublishItem>& item, const base::ObjectPtr& v, bool ok) {
                                  ++completions;
                                  handed = item;
                                  success = ok;
                                  if (auto text = base::as<base::String>(v)) {
                                      value = text->utf8();
                                  } else if (auto data = base::as<base::Dictionary>(v)) {
                                      auto id = base::as<base::Number>(data->objectForKey("id"));
                                      value = id ? "{id:" + id->stringValue() + "}" : "{}";
                                  }
                              });
        operation->setTransferFailedBlock([&](const std::shared_ptr<QVPublishItem>&) { ++transferFailures; });
        operation->handleResponse(c.response);
        EXPECT_EQ(completions, c.completions) << c.name;
        EXPECT_EQ(transferFailures, c.transferFailures) << c.name;
        EXPECT_EQ(success, c.success) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
        if (c.completions) {
            EXPECT_EQ(handed, item_) << c.name;
        }
    }
}

} // namespace

#include "app/Tools/Category/testing/RoomListFixture.h"

#include <random>

#include "app/Tools/Category/QVModel.h"
#include "platform/base/ClassRegistration.h"

namespace qv::testing {

bool RoomListModel::isEqual(const base::Object& other) const { return modelIsEqual(*this, &other); }
std::size_t RoomListModel::hash() const { return modelHash(*this); }
base::ObjectPtr RoomListModel::copy() const { return modelCopy(*this); }
std::string RoomListModel::description() const { return modelDescription(*this); }

std::shared_ptr<base::Dictionary> RoomListMedal::modelCustomPropertyMapper() {
    return base::Dictionary::make({{"medalId", base::String::make("id")}});
}

std::shared_ptr<base::Dictionary> RoomListItem::modelCustomPropertyMapper() {
    return base::Dictionary::make({
        {"roomId", base::String::make("id")},
        {"onlineCount", base::String::make("online")},
        {"isLive", base::String::make("live")},
        {"hotScore", base::String::make("hot")},
        {"startTime", base::String::make("start_time")},
        {"streamUrl", base::String::make("stream_url")},
        {"roomType", base::String::make("type")},
        {"shareCount", base::String::make("share_count")},
    });
}

std::shared_ptr<base::Dictionary> RoomListItem::modelContainerPropertyGenericClass() {
    return base::Dictionary::make({{"medals", RoomListMedal::classObject().self()}});
}

QV_REGISTER_CLASS(RoomListModel)

QV_REGISTER_CLASS(RoomListMedal,
                  QV_PROPERTY(medalId),
                  QV_PROPERTY(name, base::attr::copy),
                  QV_PROPERTY(level),
                  QV_CLASS_METHOD(modelCustomPropertyMapper))

QV_REGISTER_CLASS(RoomListUser,
                  QV_PROPERTY(uid),
                  QV_PROPERTY(nickName, base::attr::copy),
                  QV_PROPERTY(avatar, base::attr::copy),
                  QV_PROPERTY(level),
                  QV_PROPERTY(gender),
                  QV_PROPERTY(verified),
                  QV_PROPERTY(signature, base::attr::copy),
                  QV_PROPERTY(fansCount))

QV_REGISTER_CLASS(RoomListItem,
                  QV_PROPERTY(roomId),
                  QV_PROPERTY(title, base::attr::copy),
                  QV_PROPERTY(cover, base::attr::copy),
                  QV_PROPERTY(onlineCount),
                  QV_PROPERTY(isLive),
                  QV_PROPERTY(hotScore),
                  QV_PROPERTY(startTime),
                  QV_PROPERTY(city, base::attr::copy),
                  QV_PROPERTY(distance, base::attr::copy),
                  QV_PROPERTY(streamUrl, base::attr::copy),
                  QV_PROPERTY(roomType),
                  QV_PROPERTY(tags, base::attr::copy),
                  QV_PROPERTY(badge, base::attr::copy),
                  QV_PROPERTY(shareCount),
                  QV_PROPERTY(anchor),
                  QV_PROPERTY(medals, base::attr::copy),
                  QV_CLASS_METHOD(modelCustomPropertyMapper),
                  QV_CLASS_METHOD(modelContainerPropertyGenericClass))

namespace {

std::string jsonQuoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '/': out += "\\/"; break; // as the server writes URLs
        default: out.push_back(c);
        }
    }
    return out + "\"";
}

class ItemWriter {
public:
    explicit ItemWriter(std::uint64_t seed) : random_(seed) {}

    void write(std::string& out) {
        static const char* const kTitles[] = {"周末K歌专场🎤", "Late night talk", "新人主播求关注", "户外直播 | 西湖",
                                              "\"Best\" dance show", "一起来聊天吧～", "游戏开黑 5 缺 1", "😀早安😀"};
        static const char* const kCities[] = {"杭州", "北京", "Shanghai", "成都", "广州", "深圳"};
        static const char* const kNames[] = {"小明", "阿飞🎉", "Lily", "夜猫子", "Tom \"the cat\"", "主播小雨", "路人甲"};
        static const char* const kSignatures[] = {"", "每天晚上八点不见不散", "line one\nline two", "C:\\music\\"};
        static const char* const kTags[] = {"\"music\"", "\"talk\"", "\"新人\"", "\"game\"", "\"outdoor\""};
        static const char* const kMedals[] = {"守护", "真爱", "Top fan", "铁粉"};

        std::uint64_t roomId = 1'000'000'000'000'000'000ULL + next() % 1'000'000'000'000ULL;
        out += "{\"id\":" + std::to_string(roomId);
        out += ",\"title\":" + jsonQuoted(kTitles[next() % 8]);
        out += ",\"cover\":" + jsonQuoted("https://img.example.com/cover/" + std::to_string(next() % 1000000) + ".jpg");
        out += ",\"online\":" + std::to_string(next() % 200000);
        out += std::string(",\"live\":") + (next() % 4 ? "true" : "false");
        out += ",\"hot\":" + std::to_string(static_cast<double>(next() % 100000) / 64.0);
        out += ",\"start_time\":" + std::to_string(1'700'000'000'000LL + static_cast<long long>(next() % 100'000'000));
        out += ",\"city\":" + jsonQuoted(kCities[next() % 6]);
        out += ",\"distance\":" + jsonQuoted(std::to_string(next() % 50) + "." + std::to_string(next() % 10) + "km");
        out += ",\"stream_url\":" + jsonQuoted("rtmp://live.example.com/app/" + std::to_string(roomId));
        std::string type = std::to_string(next() % 4);
        out += ",\"type\":" + (next() % 2 ? type : jsonQuoted(type));
        out += ",\"tags\":[";
        for (std::uint64_t i = 0, n = next() % 4; i < n; ++i) out += std::string(i ? "," : "") + kTags[next() % 5];
        out += "]";
        out += next() % 5 ? ",\"badge\":null" : ",\"badge\":" + jsonQuoted("https://img.example.com/badge/gold.png");
        out += ",\"share_count\":" + jsonQuoted(std::to_string(next() % 100000));
        out += ",\"anchor\":{\"uid\":" + std::to_string(100'000'000'000'000ULL + next() % 1'000'000'000ULL);
        out += ",\"nickName\":" + jsonQuoted(kNames[next() % 7]);
        out += ",\"avatar\":" + jsonQuoted("https://img.example.com/face/" + std::to_string(next() % 100000) + ".jpg");
        out += ",\"level\":" + std::to_string(next() % 60);
        out += ",\"gender\":" + std::to_string(next() % 3);
        out += std::string(",\"verified\":") + (next() % 3 ? "false" : "true");
        out += ",\"signature\":" + jsonQuoted(kSignatures[next() % 4]);
        out += ",\"fansCount\":" + jsonQuoted(std::to_string(next() % 10'000'000)) + "}";
        out += ",\"medals\":[";
        for (std::uint64_t i = 0, n = next() % 4; i < n; ++i) {
            out += std::string(i ? "," : "") + "{\"id\":" + std::to_string(next() % 1000) +
                   ",\"name\":" + jsonQuoted(kMedals[next() % 4]) + ",\"level\":" + std::to_string(next() % 10) + "}";
        }
        out += "]}";
    }

private:
    std::uint64_t next() { return random_(); }
    std::mt19937_64 random_;
};

} // namespace

std::string makeRoomListJson(std::size_t count, std::uint64_t seed) {
    ItemWriter writer(seed);
    std::string out = "[";
    for (std::size_t i = 0; i < count; ++i) {
        if (i) out += ",";
        writer.write(out);
    }
    return out + "]";
}

} // namespace qv::testing

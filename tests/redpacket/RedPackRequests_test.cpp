// The fifteen red-packet events against a recording peer: what each sends
// (strings, except "n", the number 1), what each success hands on, and how
// replies turn into models or errors: refusals, the grab check, the list
// fix, a missing room id or body, and the connection's time-out.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/NetWork/ErrorQVAppError.h"
#include "app/NetWork/QVError.h"
#include "app/NetWork/Socket/SocketIO/QVSocketIOResponse.h"
#include "app/Room/RedPacket/RMGrabResponseModel.h"
#include "app/Room/RedPacket/RMMyRedPackModel.h"
#include "app/Room/RedPacket/RMPLUAvailableRedPackModel.h"
#include "app/Room/RedPacket/RMPLURedPackModel.h"
#include "app/Room/RedPacket/RMPLURedPackRequest.h"
#include "app/Room/RedPacket/RMPeopleLiveRedPackRequest.h"
#include "app/Room/RedPacket/RMPondDataModel.h"
#include "app/Room/RedPacket/RMRecentRedPackBaseModel.h"
#include "app/Room/RedPacket/RMShowRedPackRequest.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "tests/redpacket/RecordingPeer.h"

namespace {

struct Outcome {
    bool succeeded = false;
    bool failed = false;
    int arguments = 0;
    std::string roomId;
    base::ObjectPtr model;
    std::shared_ptr<base::Dictionary> data;
    std::int64_t code = 0;
    std::string message;
    std::string errorCode;
    std::string errorMessage;
};

red_pack_request::Failure failInto(Outcome& o) {
    return [&o](const base::Error& error) {
        o.failed = true;
        o.errorCode = codeForError(error).value_or("");
        o.errorMessage = QVError::messageWithError(error).value_or("");
    };
}

red_pack_request::GrabSuccess grabInto(Outcome& o) {
    return [&o](const std::string& roomId, const std::shared_ptr<RMGrabResponseModel>& model) {
        o.succeeded = true, o.arguments = 2, o.roomId = roomId, o.model = model;
    };
}

red_pack_request::SendSuccess sendInto(Outcome& o) {
    return [&o](const std::string& roomId, std::int64_t code, const std::string& message) {
        o.succeeded = true, o.arguments = 3, o.roomId = roomId, o.code = code, o.message = message;
    };
}

template <class Model>
std::function<void(const std::string&, const std::shared_ptr<Model>&)> modelInto(Outcome& o) {
    return [&o](const std::string& roomId, const std::shared_ptr<Model>& model) {
        o.succeeded = true, o.arguments = 2, o.roomId = roomId, o.model = model;
    };
}

template <class Model>
std::function<void(const std::string&, const std::shared_ptr<Model>&, const std::shared_ptr<base::Dictionary>&)>
modelAndDataInto(Outcome& o) {
    return [&o](const std::string& roomId, const std::shared_ptr<Model>& model, const std::shared_ptr<base::Dictionary>& data) {
        o.succeeded = true, o.arguments = 3, o.roomId = roomId, o.model = model, o.data = data;
    };
}

// What a parameter was sent as: "text" for a string, "#1" for the number 1.
std::map<std::string, std::string> sentParams(const std::shared_ptr<base::Dictionary>& params) {
    std::map<std::string, std::string> sent;
    if (!params) return sent;
    for (const auto& key : params->allKeys()) {
        auto name = base::as<base::String>(key)->utf8();
        auto value = params->objectForKey(name);
        if (auto text = base::as<base::String>(value)) sent[name] = text->utf8();
        else if (auto number = base::as<base::Number>(value)) sent[name] = "#" + std::to_string(number->longLongValue());
        else sent[name] = "?";
    }
    return sent;
}

using Call = std::function<void(Outcome&)>;

struct EventCase {
    const char* event;
    Call call;
    std::map<std::string, std::string> params;  // empty: none sent
    const char* body;                           // fields of a successful reply
    int arguments;
    const base::Class* model;                   // null for the send events
    std::int64_t grabStatus;                    // after the reply steps; -1: not a grab result
};

TEST(RedPackRequests, EachEventSendsItsParametersAndHandsOnItsReply) {
    const EventCase cases[] = {
        {"PondData", [](Outcome& o) { RMShowRedPackRequest::requestForPondDataWithSuccess(modelAndDataInto<RMPondDataModel>(o), failInto(o)); },
         {}, R"("pc":1000,"id":"7001")", 3, &RMPondDataModel::classObject(), -1},
        {"RecentRedpack", [](Outcome& o) { RMShowRedPackRequest::requestForRecentRedpackWithSuccess(modelInto<RMRecentRedPackBaseModel>(o), failInto(o)); },
         {}, R"("rr":[])", 2, &RMRecentRedPackBaseModel::classObject(), -1},
        {"MyRedpack", [](Outcome& o) { RMShowRedPackRequest::requestForMyRedPackWithSuccess(modelAndDataInto<RMMyRedPackModel>(o), failInto(o)); },
         {}, R"("q":2,"c":300)", 3, &RMMyRedPackModel::classObject(), -1},
        {"AssignRedpack", [](Outcome& o) { RMShowRedPackRequest::requestForSendRedPackWithCoins(300, 3, 1, "", sendInto(o), failInto(o)); },
         {{"c", "300"}, {"p", "3"}, {"t", "1"}, {"s", ""}}, R"("m":"ok")", 3, nullptr, -1},
        {"GrabRedpack", [](Outcome& o) { RMShowRedPackRequest::requestForGrabRedPackWithRid("7001", grabInto(o), failInto(o)); },
         {{"r", "7001"}, {"n", "#1"}}, R"("s":0,"c":120)", 2, &RMGrabResponseModel::classObject(), 0},
        {"GrabedRedpackUserList", [](Outcome& o) { RMShowRedPackRequest::requestForGrabedRedpackUserListWithRid("7001", grabInto(o), failInto(o)); },
         {{"r", "7001"}}, R"("s":0)", 2, &RMGrabResponseModel::classObject(), 11},
        {"PeopleLivePondData", [](Outcome& o) { RMPeopleLiveRedPackRequest::requestForPondDataWithSuccess(modelInto<RMPondDataModel>(o), failInto(o)); },
         {}, R"("pc":1000)", 2, &RMPondDataModel::classObject(), -1},
        {"PeopleLiveAssignRedpack", [](Outcome& o) { RMPeopleLiveRedPackRequest::requestForSendRedPackWithCoins(30, 3, 0, "好运", sendInto(o), failInto(o)); },
         {{"c", "30"}, {"p", "3"}, {"t", "0"}, {"s", "好运"}}, R"("m":"")", 3, nullptr, -1},
        {"PeopleLiveGrabRedpack", [](Outcome& o) { RMPeopleLiveRedPackRequest::requestForGrabRedPackWithRid("7002", grabInto(o), failInto(o)); },
         {{"r", "7002"}, {"n", "#1"}}, R"("s":2,"m":"分享链接后才能抢红包")", 2, &RMGrabResponseModel::classObject(), 2},
        {"PeopleLiveGrabedRedpackUserList", [](Outcome& o) { RMPeopleLiveRedPackRequest::requestForGrabedRedPackUserListWithRid("7002", grabInto(o), failInto(o)); },
         {{"r", "7002"}}, R"("s":2)", 2, &RMGrabResponseModel::classObject(), 5},
        {"PLURedpackData", [](Outcome& o) { RMPLURedPackRequest::requestForAvailableRedPacksWithSuccess(modelInto<RMPLUAvailableRedPackModel>(o), failInto(o)); },
         {}, R"("rdl":[])", 2, &RMPLUAvailableRedPackModel::classObject(), -1},
        {"PLUAssignRedpack", [](Outcome& o) { RMPLURedPackRequest::requestForSendRedPackWithRid("55", "", sendInto(o), failInto(o)); },
         {{"rdid", "55"}, {"s", ""}}, R"("m":"")", 3, nullptr, -1},
        {"PLUGrabRedpack", [](Outcome& o) { RMPLURedPackRequest::requestForGrabRedPackWithRid("7003", grabInto(o), failInto(o)); },
         {{"r", "7003"}}, R"("s":6,"m":"again")", 2, &RMGrabResponseModel::classObject(), 6},
        {"PLUGrabedRedpackUserList", [](Outcome& o) { RMPLURedPackRequest::requestForGrabedRedPackUserListWithRid("7003", grabInto(o), failInto(o)); },
         {{"r", "7003"}, {"n", "#1"}}, R"("s":0)", 2, &RMGrabResponseModel::classObject(), 0},
        {"PLURedpackInfo", [](Outcome& o) { RMPLURedPackRequest::requestForRedPackInfoWithRid("7003", modelInto<RMPLURedPackModel>(o), failInto(o)); },
         {{"r", "7003"}}, R"("id":"7003","ac":50)", 2, &RMPLURedPackModel::classObject(), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        RecordingPeer peer;
        Outcome o;
        c.call(o);
        ASSERT_EQ(peer.requests().size(), 1u);
        EXPECT_EQ(peer.requests().front().event, c.event);
        EXPECT_EQ(sentParams(peer.requests().front().params), c.params);
        EXPECT_EQ(peer.requests().front().params == nullptr, c.params.empty()) << "no parameter object without parameters";
        ASSERT_TRUE(peer.answer(c.event, std::string(R"({"roomid":20001,"body":{"cd":0,)") + c.body + "}}"));
        ASSERT_TRUE(o.succeeded);
        EXPECT_FALSE(o.failed);
        EXPECT_EQ(o.roomId, "20001");
        EXPECT_EQ(o.arguments, c.arguments);
        if (c.model) {
            ASSERT_TRUE(o.model);
            EXPECT_TRUE(o.model->isKindOfClass(*c.model));
        }
        if (c.arguments == 3 && c.model) {
            ASSERT_TRUE(o.data) << "the reply data comes third";
            EXPECT_TRUE(o.data->objectForKey("body"));
        }
        if (auto result = std::dynamic_pointer_cast<RMGrabResponseModel>(o.model); result && c.grabStatus >= 0) {
            EXPECT_EQ(result->grabStatus, c.grabStatus);
        }
    }
}

TEST(RedPackRequests, GrabRefusalsFailWithCodeZeroAndTheListFixMapsItsStates) {
    struct Case {
        const char* event;
        Call call;
        std::int64_t serverStatus;
        bool fails;
        std::int64_t grabStatus;
    } cases[] = {
        {"GrabRedpack", [](Outcome& o) { RMShowRedPackRequest::requestForGrabRedPackWithRid("1", grabInto(o), failInto(o)); }, 6, true, 0},
        {"GrabRedpack", [](Outcome& o) { RMShowRedPackRequest::requestForGrabRedPackWithRid("1", grabInto(o), failInto(o)); }, 1, true, 0},
        {"GrabRedpack", [](Outcome& o) { RMShowRedPackRequest::requestForGrabRedPackWithRid("1", grabInto(o), failInto(o)); }, 3, false, 3},
        {"PeopleLiveGrabRedpack", [](Outcome& o) { RMPeopleLiveRedPackRequest::requestForGrabRedPackWithRid("1", grabInto(o), failInto(o)); }, 6, true, 0},
        {"PLUGrabedRedpackUserList", [](Outcome& o) { RMPLURedPackRequest::requestForGrabedRedPackUserListWithRid("1", grabInto(o), failInto(o)); }, 1, true, 0},
        {"PLUGrabRedpack", [](Outcome& o) { RMPLURedPackRequest::requestForGrabRedPackWithRid("1", grabInto(o), failInto(o)); }, 1, false, 1},
        {"GrabedRedpackUserList", [](Outcome& o) { RMShowRedPackRequest::requestForGrabedRedpackUserListWithRid("1", grabInto(o), failInto(o)); }, 0, false, 11},
        {"GrabedRedpackUserList", [](Outcome& o) { RMShowRedPackRequest::requestForGrabedRedpackUserListWithRid("1", grabInto(o), failInto(o)); }, 1, false, 3},
        {"PeopleLiveGrabedRedpackUserList", [](Outcome& o) { RMPeopleLiveRedPackRequest::requestForGrabedRedPackUserListWithRid("1", grabInto(o), failInto(o)); }, 2, false, 5},
        {"PeopleLiveGrabedRedpackUserList", [](Outcome& o) { RMPeopleLiveRedPackRequest::requestForGrabedRedPackUserListWithRid("1", grabInto(o), failInto(o)); }, 7, false, 7},
        {"PLUGrabedRedpackUserList", [](Outcome& o) { RMPLURedPackRequest::requestForGrabedRedPackUserListWithRid("1", grabInto(o), failInto(o)); }, 0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.event) + " s " + std::to_string(c.serverStatus));
        RecordingPeer peer;
        Outcome o;
        c.call(o);
        ASSERT_TRUE(peer.answer(c.event, R"({"roomid":20001,"body":{"cd":0,"m":"你已经抢过这个红包了","s":)" +
                                             std::to_string(c.serverStatus) + "}}"));
        EXPECT_EQ(o.failed, c.fails);
        EXPECT_EQ(o.succeeded, !c.fails);
        if (c.fails) {
            EXPECT_EQ(o.errorCode, "0");
            EXPECT_EQ(o.errorMessage, "你已经抢过这个红包了");
        } else {
            auto result = std::dynamic_pointer_cast<RMGrabResponseModel>(o.model);
            ASSERT_TRUE(result);
            EXPECT_EQ(result->grabStatus, c.grabStatus);
        }
    }
}

TEST(RedPackRequests, RoomIdBodyRefusalsAndTimeOuts) {
    struct Case {
        const char* reply;  // null: the connection's time-out
        bool succeeded;
        std::string roomId;
        bool model;
        std::string errorCode;
        std::string errorMessage;
    } cases[] = {
        {R"({"body":{"cd":0,"pc":10}})", true, "0", true, "", ""},
        {R"({"roomid":"20004","body":{"cd":0}})", true, "20004", true, "", ""},
        {R"({"roomid":20001,"body":{"cd":-11,"m":"被房间踢出"}})", false, "", false, "-11", "被房间踢出"},
        {R"({"roomid":20001,"body":{"m":"没有回复码"}})", false, "", false, "-1", "没有回复码"},
        {nullptr, false, "", false, "-9999", "网络连接失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply ? c.reply : "time-out");
        RecordingPeer peer;
        Outcome o;
        RMShowRedPackRequest::requestForPondDataWithSuccess(modelAndDataInto<RMPondDataModel>(o), failInto(o));
        ASSERT_TRUE(c.reply ? peer.answer("PondData", c.reply) : peer.answerTimeout("PondData"));
        EXPECT_EQ(o.succeeded, c.succeeded);
        EXPECT_EQ(o.failed, !c.succeeded);
        EXPECT_EQ(o.roomId, c.roomId);
        EXPECT_EQ(o.model != nullptr, c.model);
        EXPECT_EQ(o.errorCode, c.errorCode);
        EXPECT_EQ(o.errorMessage, c.errorMessage);
    }
    // A reply without a body: the success still comes, with no model.
    RecordingPeer peer;
    Outcome o;
    RMPeopleLiveRedPackRequest::requestForPondDataWithSuccess(modelInto<RMPondDataModel>(o), failInto(o));
    auto reply = std::make_shared<QVSocketIOResponse>();
    reply->data = base::Dictionary::make({{"roomid", base::Number::make(20004)}});
    ASSERT_EQ(peer.requests().size(), 1u);
    peer.requests().front().completion(reply);
    EXPECT_TRUE(o.succeeded);
    EXPECT_EQ(o.roomId, "20004");
    EXPECT_FALSE(o.model);
}

TEST(RedPackRequests, MissingBlocksAreNotCalled) {
    RecordingPeer peer;
    RMShowRedPackRequest::requestForGrabRedPackWithRid("1", nullptr, nullptr);
    RMPLURedPackRequest::requestForRedPackInfoWithRid("1", nullptr, nullptr);
    EXPECT_TRUE(peer.answer("GrabRedpack", R"({"roomid":1,"body":{"cd":0,"s":6}})"));
    EXPECT_TRUE(peer.answer("PLURedpackInfo", R"({"roomid":1,"body":{"cd":-1}})"));
}

} // namespace

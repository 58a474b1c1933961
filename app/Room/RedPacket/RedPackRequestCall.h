#pragma once

// What the three red-packet request classes share: one socket request per
// call, the reply's status turned into an error, the room id and body read
// from the reply. Main thread; completions come on the main queue.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/base/Error.h"
#include "platform/base/Object.h"

namespace base {
class Dictionary;
}
class QVSocketIOResponse;
class RMGrabResponseModel;

namespace red_pack_request {

using Failure = std::function<void(const base::Error& error)>;

// A reply of status 0, as the success steps read it.
struct Reply {
    std::shared_ptr<QVSocketIOResponse> response;
    std::string roomId;                      // "roomid" as decimal text, "0" when missing
    std::shared_ptr<base::Dictionary> data;  // the whole reply data
    base::ObjectPtr body;                    // "body", null when missing
};

// The app error of a reply: its status as the code, its message.
base::Error errorOf(const QVSocketIOResponse& response);

// Every value a string, except "n", the number 1.
std::shared_ptr<base::Dictionary> params(std::initializer_list<std::pair<std::string_view, std::string>> strings,
                                         bool withN = false);

// Where the requests go: the room connection, unless a test puts a peer of
// its own in (null puts the connection back). The completion runs once.
using Sender = std::function<void(std::string_view event, const std::shared_ptr<base::Dictionary>& params,
                                  std::function<void(const std::shared_ptr<QVSocketIOResponse>& response)> completion)>;
void setSenderForTesting(Sender sender);

// Sends the event (no parameter object when `params` is null); a status
// other than 0 goes to `failure` (when set), status 0 to `success`.
void send(std::string_view event, std::shared_ptr<base::Dictionary> params, std::function<void(const Reply&)> success,
          Failure failure);

// The grab check: a refusal of status 1 or 6 fails with the reply's error.
bool refusedGrab(const std::shared_ptr<RMGrabResponseModel>& model);

// A send event's success: room id, the body's "cd" and "m".
using SendSuccess = std::function<void(const std::string& roomId, std::int64_t code, const std::string& message)>;
void sendAssign(std::string_view event, std::shared_ptr<base::Dictionary> params, SendSuccess success, Failure failure);

enum class GrabStep { None, GrabCheck, ListFix };
using GrabSuccess = std::function<void(const std::string& roomId, const std::shared_ptr<RMGrabResponseModel>& model)>;
void sendGrab(std::string_view event, std::shared_ptr<base::Dictionary> params, GrabStep step, GrabSuccess success,
              Failure failure);

} // namespace red_pack_request

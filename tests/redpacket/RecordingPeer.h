#pragma once
// A peer in place of the room connection for the red-packet requests: it
// records each request (event and parameters) and answers only when the
// test says, with any reply a server could send, a time-out included.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace base {
class Dictionary;
}
class QVSocketIOResponse;

class RecordingPeer {
public:
    using Completion = std::function<void(const std::shared_ptr<QVSocketIOResponse>& response)>;
    struct Request {
        std::string event;
        std::shared_ptr<base::Dictionary> params;  // null when none were sent
        Completion completion;                     // empty once answered
    };

    RecordingPeer();
    ~RecordingPeer();
    RecordingPeer(const RecordingPeer&) = delete;
    RecordingPeer& operator=(const RecordingPeer&) = delete;

    const std::vector<Request>& requests() const { return requests_; }
    std::size_t pending(const std::string& event) const;
    // Answers the oldest open request of `event` with the reply's data (JSON:
    // {"roomid": …, "body": {…}}); false when none is open.
    bool answer(const std::string& event, const std::string& dataJson);
    // The connection's own answer when no reply came in time.
    bool answerTimeout(const std::string& event);

private:
    Request* open(const std::string& event);
    std::vector<Request> requests_;
};

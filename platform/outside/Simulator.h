#pragma once

// Where the outside platforms live for this app: the simulator's address (the
// stand-in's "sim/") and the app's link socket, on which the simulator sends
// its answers back as opened links and app switches.

#include <cstdint>
#include <functional>
#include <optional>
#include <map>
#include <string>
#include <string_view>

namespace base {
class URL;
}

namespace outside {

class Simulator {
public:
    // "http://127.0.0.1:port/sim/" and the app's link socket path.
    static void configure(std::string baseUrl, std::string returnSocket);
    static std::string baseUrl();
    static std::string returnSocket();

    // Sends a request (a JSON object naming the socket) to the simulator's
    // `path`. When the simulator cannot be reached the other app never
    // opens: the app goes to the background and comes back by itself, as a
    // user does after a failed switch, so waiting callers time out.
    static void send(std::string_view path, std::map<std::string, std::string> fields);
    // As send, and the simulator's reply body goes to `reply` (main queue);
    // none when the simulator could not be reached or refused.
    static void request(std::string_view path, std::map<std::string, std::string> fields,
                        std::function<void(std::optional<std::string>)> reply);
    // As request, for a background service of the platform (the store's
    // products, receipt, pending and finished transactions): no other app
    // opens, so nothing switches away, and a failure only gives no reply.
    static void query(std::string_view path, std::map<std::string, std::string> fields,
                      std::function<void(std::optional<std::string>)> reply);
    // How many requests went to the other apps so far (scripted runs wait for
    // the app to come back after each).
    static std::uint64_t requestsSent();

    // The link's query as name -> decoded value (later names win).
    static std::map<std::string, std::string> queryItems(const base::URL& url);

private:
    static void post(std::string_view path, std::map<std::string, std::string> fields,
                     std::function<void(std::optional<std::string>)> reply, bool switchesApp);
};

} // namespace outside

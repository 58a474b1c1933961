#pragma once

#include <memory>
#include <string>
#include <thread>

namespace boost::asio {
class io_context;
}

namespace net {

// One thread running an Asio event loop. Clients that share an IoThread run
// their handlers on that one thread, one at a time, so they need no locks
// between each other. The thread stops and joins when the last owner lets go
// (never from its own handlers: the owner then detaches it).
class IoThread {
public:
    explicit IoThread(std::string name);
    ~IoThread();
    IoThread(const IoThread&) = delete;
    IoThread& operator=(const IoThread&) = delete;

    static std::shared_ptr<IoThread> create(std::string name) { return std::make_shared<IoThread>(std::move(name)); }

    boost::asio::io_context& context() { return *context_; }
    bool isCurrent() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    struct Work;
    std::shared_ptr<boost::asio::io_context> context_;  // shared with the thread, which may outlive us
    std::unique_ptr<Work> work_;
    std::thread thread_;
};

} // namespace net

#include "platform/net/IoThread.h"

#include <pthread.h>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>

namespace net {

struct IoThread::Work {
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> guard;
};

IoThread::IoThread(std::string name)
    : context_(std::make_shared<boost::asio::io_context>(1)),
      work_(std::make_unique<Work>(Work{boost::asio::make_work_guard(*context_)})) {
    thread_ = std::thread([context = context_, name = std::move(name)] {
        pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
        context->run();
    });
}

IoThread::~IoThread() {
    work_.reset();
    context_->stop();
    if (thread_.joinable()) {
        if (isCurrent())
            thread_.detach();  // the last owner let go inside a handler
        else
            thread_.join();
    }
}

} // namespace net

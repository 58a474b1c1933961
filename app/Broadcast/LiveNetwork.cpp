#include "app/Broadcast/LiveNetwork.h"

#include <mutex>

#include <fmt/format.h>

#include "platform/base/DispatchQueue.h"
#include "platform/net/TcpClient.h"

// The socket's delegate: keeps reading and hands each event on.
class LiveNetwork::Events : public net::TcpClientDelegate {
public:
    void setDelegate(std::weak_ptr<LiveNetworkDelegate> delegate) {
        std::lock_guard guard(mutex_);
        delegate_ = std::move(delegate);
    }
    void setSocket(std::weak_ptr<net::TcpClient> socket) { socket_ = std::move(socket); }

    void tcpClientDidConnect() override {
        if (auto socket = socket_.lock()) socket->readData(0);
        onMain([](LiveNetworkDelegate& d) { d.onconnected(); });
    }

    void tcpClientDidRead(const std::vector<std::uint8_t>& bytes, long tag) override {
        if (auto socket = socket_.lock()) socket->readData(0);
        onMain([bytes, tag](LiveNetworkDelegate& d) { d.onReadData(bytes, tag); });
    }

    void tcpClientDidWrite(long tag) override {
        if (auto delegate = currentDelegate()) delegate->sentData(tag);
    }

    void tcpClientDidDisconnect(int code) override {
        std::optional<std::string> message;
        if (code != 0) message = fmt::format("发生网络错误,错误代号:{}", code);
        onMain([code, message](LiveNetworkDelegate& d) { d.ondisconnected(code, message); });
    }

private:
    std::shared_ptr<LiveNetworkDelegate> currentDelegate() {
        std::lock_guard guard(mutex_);
        return delegate_.lock();
    }

    template <class Call>
    void onMain(Call call) {
        std::weak_ptr<LiveNetworkDelegate> delegate;
        {
            std::lock_guard guard(mutex_);
            delegate = delegate_;
        }
        base::DispatchQueue::main().async([delegate, call = std::move(call)] {
            if (auto strong = delegate.lock()) call(*strong);
        });
    }

    std::mutex mutex_;
    std::weak_ptr<LiveNetworkDelegate> delegate_;
    std::weak_ptr<net::TcpClient> socket_;  // set once, before any event
};

LiveNetwork::LiveNetwork(Key)
    : uploadQueue_(base::DispatchQueue::createSerial(kUploadQueueLabel)), events_(std::make_shared<Events>()),
      asyncSocket_(net::TcpClient::create(events_, uploadQueue_)) {
    events_->setSocket(asyncSocket_);
}

LiveNetwork::~LiveNetwork() { asyncSocket_->disconnect(); }

std::shared_ptr<LiveNetwork> LiveNetwork::create() { return std::make_shared<LiveNetwork>(Key{}); }

void LiveNetwork::setDelegate(std::weak_ptr<LiveNetworkDelegate> delegate) { events_->setDelegate(std::move(delegate)); }

bool LiveNetwork::connect(const std::string& host, std::int32_t port) {
    return asyncSocket_->connect(host, static_cast<int>(static_cast<std::uint32_t>(port) & 0xFFFF));
}

bool LiveNetwork::disconnect(std::int64_t reportedCode) {
    return asyncSocket_->disconnect(static_cast<int>(reportedCode));
}

bool LiveNetwork::isConnected() const { return asyncSocket_->isConnected(); }

int LiveNetwork::sendData(const std::uint8_t* bytes, std::size_t length, std::int64_t tag) {
    asyncSocket_->writeData(bytes, length, static_cast<long>(tag));
    return 0;
}

int LiveNetwork::sendData(std::vector<std::uint8_t> bytes, std::int64_t tag) {
    asyncSocket_->writeData(std::move(bytes), static_cast<long>(tag));
    return 0;
}

std::string LiveNetwork::dump() const { return asyncSocket_->description(); }

#include "platform/net/NetworkPath.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "platform/base/DeviceSettings.h"

namespace net {

namespace {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool systemInterfaceIsUp(const std::string& name) {
    std::string state = readFile("/sys/class/net/" + name + "/operstate");
    return state.starts_with("up") || state.starts_with("unknown");
}

bool systemInterfaceIsCellular(const std::string& name) {
    if (name.starts_with("wwan") || name.starts_with("rmnet") || name.starts_with("ppp")) return true;
    std::string type = readFile("/sys/class/net/" + name + "/uevent");
    return type.find("DEVTYPE=wwan") != std::string::npos;
}

// Polls the routing table while someone watches.
class SystemPathSource : public NetworkPathSource {
public:
    ~SystemPathSource() override { setChangeHandler(nullptr); }

    std::optional<NetworkPath> current() override {
        std::string table = readFile("/proc/net/route");
        if (table.empty()) return std::nullopt;
        NetworkPath path = networkPathFromRouteTable(table, systemInterfaceIsUp, systemInterfaceIsCellular);
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator("/sys/class/net", error)) {
            std::string name = entry.path().filename().string();
            if (name != "lo" && systemInterfaceIsUp(name)) path.hasLocalInterface = true;
        }
        return path;
    }

    void setChangeHandler(std::function<void()> handler) override {
        std::thread old;
        {
            std::lock_guard lock(mutex_);
            handler_ = std::move(handler);
            if (handler_ && !thread_.joinable()) {
                stopping_ = false;
                thread_ = std::thread([this] { poll(); });
            } else if (!handler_ && thread_.joinable()) {
                stopping_ = true;
                old = std::move(thread_);
            }
        }
        wake_.notify_all();
        if (old.joinable()) old.join();
    }

private:
    void poll() {
        auto last = current();
        std::unique_lock lock(mutex_);
        while (!stopping_) {
            wake_.wait_for(lock, std::chrono::seconds(1), [this] { return stopping_; });
            if (stopping_) break;
            lock.unlock();
            auto now = current();
            bool changed = now != last;
            last = now;
            lock.lock();
            if (changed && handler_) {
                auto handler = handler_;
                lock.unlock();
                handler();
                lock.lock();
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::function<void()> handler_;
    std::thread thread_;
    bool stopping_ = false;
};

std::mutex gSourceMutex;
std::shared_ptr<NetworkPathSource> gSource;

} // namespace

std::shared_ptr<NetworkPathSource> currentNetworkPathSource() {
    std::lock_guard lock(gSourceMutex);
    if (!gSource) gSource = std::make_shared<SystemPathSource>();
    return gSource;
}

void setNetworkPathSource(std::shared_ptr<NetworkPathSource> source) {
    std::lock_guard lock(gSourceMutex);
    gSource = std::move(source);
}

NetworkPath networkPathFromRouteTable(const std::string& routeTable,
                                      const std::function<bool(const std::string&)>& interfaceIsUp,
                                      const std::function<bool(const std::string&)>& cellularInterface) {
    NetworkPath path;
    std::istringstream lines(routeTable);
    std::string line;
    std::getline(lines, line);  // column titles
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string name, destination, gateway, flags, refCount, use, metric, mask;
        if (!(fields >> name >> destination >> gateway >> flags >> refCount >> use >> metric >> mask)) continue;
        unsigned long flagBits = std::strtoul(flags.c_str(), nullptr, 16);
        constexpr unsigned long kRouteUp = 0x1;
        if (name == "lo" || !(flagBits & kRouteUp) || !interfaceIsUp(name)) continue;
        path.hasLocalInterface = true;
        if (destination == "00000000" && mask == "00000000" && !path.hasDefaultRoute) {
            path.hasDefaultRoute = true;
            path.defaultInterface = name;
            path.cellular = cellularInterface(name);
        }
    }
    return path;
}

std::optional<std::string> networkTypeSetting() { return base::DeviceSettings::shared().setting("networkType"); }

std::optional<std::string> radioAccessTechnology() {
    auto value = base::DeviceSettings::shared().setting("radioAccessTechnology");
    if (value && value->empty()) return std::nullopt;
    return value;
}

} // namespace net

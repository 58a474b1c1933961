#include "app/NetWork/QVCrashReporter.h"

#include <spdlog/spdlog.h>

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>

#include "platform/base/AppFolders.h"
#include "platform/base/Dictionary.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/Json.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/Number.h"
#include "platform/base/Sanitizers.h"
#include "platform/base/String.h"
#include "platform/net/HttpClient.h"

// AddressSanitizer and ThreadSanitizer catch SIGSEGV themselves and print far
// better reports; a handler of ours would replace theirs, so none is installed.
namespace {

constexpr bool kQVCrashSanitized = QV_UNDER_SANITIZER;

// Everything the handler reads, fixed before it can run.
struct QVCrashHandlerPlace {
    char folder[4096] = {};  // ends with '/'
    char version[128] = {};
    std::atomic<bool> prepared{false};
};

QVCrashHandlerPlace qvCrashHandlerPlace;
std::atomic<bool> qvCrashHandlerAllowed{false};
// The handler runs here, so a stack overflow can still be reported.
alignas(16) char qvCrashAlternateStack[1 << 16];
constexpr int kQVCrashSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr std::size_t kQVCrashMaxFrames = 64;
constexpr std::size_t kQVCrashMaxUploadBytes = 256 * 1024;
constexpr std::string_view kQVCrashPrefix = "crash-";
constexpr std::string_view kQVCrashExtension = ".crash";

const char* qvCrashSignalName(int signal) {
    switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGILL: return "SIGILL";
    case SIGFPE: return "SIGFPE";
    case SIGABRT: return "SIGABRT";
    default: return "?";
    }
}

// Text into a fixed buffer without allocating: all a signal handler may do.
struct QVCrashText {
    char* at;
    char* end;

    void add(const char* text) {
        while (*text && at < end) *at++ = *text++;
    }
    void addNumber(unsigned long long value, int width = 0) {
        char digits[24];
        int count = 0;
        do {
            digits[count++] = char('0' + value % 10);
            value /= 10;
        } while (value && count < 24);
        while (count < width && count < 24) digits[count++] = '0';
        while (count && at < end) *at++ = digits[--count];
    }
};

void qvCrashWriteAll(int fd, const char* data, std::size_t size) {
    while (size) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return;
        }
        data += written;
        size -= std::size_t(written);
    }
}

// Only async-signal-safe calls from here on: no allocation, no locks, no stdio.
void qvCrashSignalHandler(int signal) {
    const int savedErrno = errno;
    if (qvCrashHandlerPlace.prepared.load(std::memory_order_acquire)) {
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        char path[sizeof(qvCrashHandlerPlace.folder) + 64];
        QVCrashText name{path, path + sizeof(path) - 1};
        name.add(qvCrashHandlerPlace.folder);
        name.add("crash-");
        name.addNumber((unsigned long long)now.tv_sec, 12);
        name.add("-");
        name.addNumber((unsigned long long)::getpid());
        name.add(".crash");
        *name.at = '\0';
        const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd >= 0) {
            char head[512];
            QVCrashText text{head, head + sizeof(head)};
            text.add("signal ");
            text.addNumber((unsigned long long)signal);
            text.add(" (");
            text.add(qvCrashSignalName(signal));
            text.add(")\ntime ");
            text.addNumber((unsigned long long)now.tv_sec);
            text.add("\nversion ");
            text.add(qvCrashHandlerPlace.version);
            text.add("\nbacktrace:\n");
            qvCrashWriteAll(fd, head, std::size_t(text.at - head));
            void* frames[kQVCrashMaxFrames];
            const int count = ::backtrace(frames, int(kQVCrashMaxFrames));
            ::backtrace_symbols_fd(frames, count, fd);
            ::close(fd);
        }
    }
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    errno = savedErrno;
    ::raise(signal);
}

bool qvCrashIsReportName(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    return name.starts_with(kQVCrashPrefix) && name.ends_with(kQVCrashExtension);
}

// Bytes JSON text can carry: control characters other than line breaks and
// tabs, and (when `asciiOnly`) every byte past ASCII, become '?'.
std::string qvCrashPrintable(std::string text, bool asciiOnly) {
    for (char& c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\n' && c != '\t') || byte == 0x7F || (asciiOnly && byte >= 0x80)) c = '?';
    }
    return text;
}

struct QVCrashUploadRun {
    std::size_t waiting = 0;
    std::size_t sent = 0;
    std::size_t kept = 0;
    std::function<void(std::size_t, std::size_t)> done;

    void finishOne(bool taken) {
        ++(taken ? sent : kept);
        if (--waiting == 0) finish();
    }
    void finish() {
        if (sent || kept) spdlog::info("crash reports: {} sent, {} kept for the next start", sent, kept);
        if (done) done(sent, kept);
    }
};

bool qvCrashReplyTaken(const net::HttpResponse& response) {
    if (response.failed() || response.status != 200) return false;
    auto reply = base::Json::parse(response.body);
    auto object = reply ? base::as<base::Dictionary>(*reply) : nullptr;
    auto ok = object ? object->objectForKeyAs<base::Number>("ok") : nullptr;
    return ok && ok->boolValue();
}

} // namespace

std::filesystem::path QVCrashReporter::defaultFolder() { return base::AppFolders::libraryCaches() / "CrashReports"; }

bool QVCrashReporter::handlerSupported() { return !kQVCrashSanitized; }

void QVCrashReporter::setHandlerAllowed(bool allowed) { qvCrashHandlerAllowed = allowed; }

bool QVCrashReporter::handlerAllowed() { return qvCrashHandlerAllowed; }

bool QVCrashReporter::prepare(const std::filesystem::path& folder, std::string_view appVersion) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::string place = folder.string();
    if (place.empty() || error) {
        spdlog::warn("crash reports: no folder for them ({})", error ? error.message() : "none given");
        return false;
    }
    if (place.back() != '/') place.push_back('/');
    if (place.size() >= sizeof(qvCrashHandlerPlace.folder)) {
        spdlog::warn("crash reports: the folder's path is too long");
        return false;
    }
    qvCrashHandlerPlace.prepared.store(false, std::memory_order_release);
    std::memcpy(qvCrashHandlerPlace.folder, place.c_str(), place.size() + 1);
    const std::size_t versionLength = std::min(appVersion.size(), sizeof(qvCrashHandlerPlace.version) - 1);
    std::memcpy(qvCrashHandlerPlace.version, appVersion.data(), versionLength);
    qvCrashHandlerPlace.version[versionLength] = '\0';
    // The first backtrace loads the unwinder, which allocates; do it now rather
    // than in the handler.
    void* frames[4];
    ::backtrace(frames, 4);
    qvCrashHandlerPlace.prepared.store(true, std::memory_order_release);
    return true;
}

bool QVCrashReporter::installHandler() {
    if (!handlerSupported() || !qvCrashHandlerPlace.prepared.load(std::memory_order_acquire)) return false;
    stack_t stack{};
    stack.ss_sp = qvCrashAlternateStack;
    stack.ss_size = sizeof(qvCrashAlternateStack);
    const bool alternate = ::sigaltstack(&stack, nullptr) == 0;
    struct sigaction action {};
    action.sa_handler = qvCrashSignalHandler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = alternate ? SA_ONSTACK : 0;
    bool installed = true;
    for (int signal : kQVCrashSignals) installed = ::sigaction(signal, &action, nullptr) == 0 && installed;
    return installed;
}

bool QVCrashReporter::start(const std::filesystem::path& folder, std::string_view appVersion) {
    if (!handlerSupported()) {
        spdlog::info("crash reports: left to the sanitizer of this build");
        return false;
    }
    if (!prepare(folder, appVersion)) return false;
    const bool installed = installHandler();
    if (!installed) spdlog::warn("crash reports: the signal handler could not be installed");
    return installed;
}

std::vector<std::filesystem::path> QVCrashReporter::pendingReports(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> reports;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error) && qvCrashIsReportName(it->path())) reports.push_back(it->path());
    }
    // Names carry the time with a fixed width.
    std::sort(reports.begin(), reports.end());
    return reports;
}

void QVCrashReporter::sendPendingReports(const std::filesystem::path& folder, Upload upload,
                                         std::function<void(std::size_t sent, std::size_t kept)> done) {
    auto run = std::make_shared<QVCrashUploadRun>();
    run->done = std::move(done);
    struct Pending {
        std::filesystem::path path;
        std::string body;
    };
    std::vector<Pending> pending;
    for (const auto& path : pendingReports(folder)) {
        std::ifstream file(path, std::ios::binary);
        std::string report(kQVCrashMaxUploadBytes, '\0');
        file.read(report.data(), std::streamsize(report.size()));
        report.resize(std::size_t(file.gcount()));
        if (report.empty()) {
            // A handler cut short left nothing to tell.
            std::error_code error;
            std::filesystem::remove(path, error);
            continue;
        }
        if (upload.serviceUrl.empty()) {
            ++run->kept;
            continue;
        }
        auto body = base::MutableDictionary::make();
        body->setObjectForKey(base::String::make(upload.appKey), "appkey");
        body->setObjectForKey(base::String::make(upload.appVersion), "version");
        body->setObjectForKey(base::String::make(path.filename().string()), "name");
        body->setObjectForKey(base::String::make(qvCrashPrintable(report, false)), "report");
        auto text = base::Json::write(body);
        if (!text) {
            // Not UTF-8 (a cut character, a binary's odd path): send it as ASCII.
            body->setObjectForKey(base::String::make(qvCrashPrintable(std::move(report), true)), "report");
            text = base::Json::write(body);
        }
        if (!text) {
            ++run->kept;
            continue;
        }
        pending.push_back({path, std::move(*text)});
    }
    if (upload.serviceUrl.empty() && run->kept) spdlog::warn("crash reports: no service to send them to");
    if (pending.empty()) {
        base::DispatchQueue::main().async([run] { run->finish(); });
        return;
    }
    run->waiting = pending.size();
    for (auto& report : pending) {
        net::HttpRequest request;
        request.url = upload.serviceUrl;
        request.method = net::HttpMethod::Post;
        request.setHeader("Content-Type", "application/json");
        request.body = std::move(report.body);
        request.maxBodyBytes = 64 * 1024;
        net::HttpClient::shared().start(std::move(request), [run, path = report.path](net::HttpResponse response) {
            const bool taken = qvCrashReplyTaken(response);
            if (taken) {
                std::error_code error;
                std::filesystem::remove(path, error);
            } else {
                spdlog::warn("crash reports: {} was not taken ({})", path.filename().string(),
                             response.failed() ? response.errorText : std::to_string(response.status));
            }
            run->finishOne(taken);
        });
    }
}

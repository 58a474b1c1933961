#include "tests/support/StandIn.h"

#include "platform/base/SourceDirectory.h"

#include <cerrno>
#include <filesystem>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace testing_support {

namespace {

std::string standInDirectory() { return (base::sourceDirectory() / "standin").string(); }

// The last lines of the stand-in's stderr, for a failure message.
std::string tail(const std::string& text, std::size_t lines = 15) {
  std::size_t at = text.size();
  std::size_t seen = 0;
  while (at > 0) {
    if (text[at - 1] == '\n' && ++seen > lines) break;
    --at;
  }
  return text.substr(at);
}

}  // namespace

StandIn::StandIn(int readyTimeoutMs) : StandIn(std::vector<std::string>{}, readyTimeoutMs) {}

StandIn::StandIn(std::vector<std::string> extraArgs, int readyTimeoutMs)
    : StandIn(std::filesystem::path(standInDirectory()), std::move(extraArgs), readyTimeoutMs) {}

StandIn::StandIn(std::filesystem::path directory, std::vector<std::string> extraArgs, int readyTimeoutMs) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(directory / "server.js", error)) {
    failure_ = "the stand-in did not start: " + (directory / "server.js").string() + " is missing";
    return;
  }
  if (!std::filesystem::is_directory(directory / "node_modules", error)) {
    failure_ = "the stand-in did not start: its npm packages are missing (" + (directory / "node_modules").string() +
               "); run scripts/setup";
    return;
  }
  char logTemplate[] = "/tmp/quenvar-standin-XXXXXX";
  int logFd = mkstemp(logTemplate);
  if (logFd < 0) {
    failure_ = "the stand-in did not start: no log file in /tmp";
    return;
  }
  logPath_ = logTemplate;

  int in[2], out[2];
  if (pipe(in) != 0) { close(logFd); failure_ = "the stand-in did not start: no pipe"; return; }
  if (pipe(out) != 0) {
    close(logFd); close(in[0]); close(in[1]);
    failure_ = "the stand-in did not start: no pipe";
    return;
  }

  pid_ = fork();
  if (pid_ == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    dup2(logFd, STDERR_FILENO);
    close(in[0]); close(in[1]); close(out[0]); close(out[1]); close(logFd);
    std::string script = (directory / "server.js").string();
    std::vector<std::string> args{"node", script, "--port", "0"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execvp("node", argv.data());
    const char message[] = "node could not be run\n";
    (void)!write(STDERR_FILENO, message, sizeof message - 1);
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  close(logFd);
  stdinFd_ = in[1];
  stdoutFd_ = out[0];
  if (pid_ < 0) {
    failure_ = "the stand-in did not start: fork failed";
    return;
  }

  // Read stdout until the READY line, the end of the output or the deadline.
  std::string buffer;
  std::string readyUrl;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(readyTimeoutMs);
  bool ended = false;
  while (std::chrono::steady_clock::now() < deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{stdoutFd_, POLLIN, 0};
    int r = poll(&p, 1, static_cast<int>(left.count()));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    char chunk[4096];
    ssize_t n = read(stdoutFd_, chunk, sizeof chunk);
    if (n <= 0) {
      ended = true;
      break;
    }
    buffer.append(chunk, static_cast<size_t>(n));
    auto at = buffer.find("READY ");
    auto end = at == std::string::npos ? std::string::npos : buffer.find('\n', at);
    if (end != std::string::npos && readyUrl.empty()) readyUrl = buffer.substr(at + 6, end - at - 6);
    // The HOSTS line comes with READY in one write (one read here); stand-ins
    // without peers of their own may print none.
    auto hostsAt = readyUrl.empty() ? std::string::npos : buffer.find("HOSTS", end);
    auto hostsEnd = hostsAt == std::string::npos ? std::string::npos : buffer.find('\n', hostsAt);
    if (!readyUrl.empty()) {
      if (hostsEnd != std::string::npos) {
        std::istringstream pairs(buffer.substr(hostsAt + 5, hostsEnd - hostsAt - 5));
        std::string pair;
        while (pairs >> pair) {
          auto eq = pair.find('=');
          if (eq != std::string::npos) hosts_[pair.substr(0, eq)] = pair.substr(eq + 1);
        }
      }
      baseUrl_ = readyUrl;
      auto colon = baseUrl_.rfind(':');
      port_ = std::atoi(baseUrl_.c_str() + colon + 1);
      return;
    }
  }
  if (ended) {
    int status = stop();
    failure_ = "the stand-in exited (status " + std::to_string(status) + ") before it was ready; its log ends:\n" +
               tail(log());
  } else {
    stop();
    failure_ = "the stand-in was not ready within " + std::to_string(readyTimeoutMs) + " ms; its log ends:\n" +
               tail(log());
  }
}

std::string StandIn::host(const std::string& name) const {
  auto it = hosts_.find(name);
  return it == hosts_.end() ? std::string() : it->second;
}

::testing::AssertionResult StandIn::ready() const {
  if (ok()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << failure_;
}

StandIn::~StandIn() {
  stop();
  if (!logPath_.empty()) unlink(logPath_.c_str());
}

std::string StandIn::log() const {
  std::ifstream in(logPath_);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int StandIn::stop() {
  if (pid_ <= 0) return -1;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  if (stdinFd_ >= 0) close(stdinFd_);
  if (stdoutFd_ >= 0) close(stdoutFd_);
  stdinFd_ = stdoutFd_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace testing_support

#include "tests/support/StandIn.h"

#include "platform/base/SourceDirectory.h"

#include <cerrno>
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

std::string serverScript() { return (base::sourceDirectory() / "standin" / "server.js").string(); }

}  // namespace

StandIn::StandIn(int readyTimeoutMs) : StandIn(std::vector<std::string>{}, readyTimeoutMs) {}

StandIn::StandIn(std::vector<std::string> extraArgs, int readyTimeoutMs) {
  char logTemplate[] = "/tmp/quenvar-standin-XXXXXX";
  int logFd = mkstemp(logTemplate);
  if (logFd < 0) return;
  logPath_ = logTemplate;

  int in[2], out[2];
  if (pipe(in) != 0) { close(logFd); return; }
  if (pipe(out) != 0) { close(logFd); close(in[0]); close(in[1]); return; }

  pid_ = fork();
  if (pid_ == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    dup2(logFd, STDERR_FILENO);
    close(in[0]); close(in[1]); close(out[0]); close(out[1]); close(logFd);
    std::string script = serverScript();
    std::vector<std::string> args{"node", script, "--port", "0"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execvp("node", argv.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  close(logFd);
  stdinFd_ = in[1];
  stdoutFd_ = out[0];
  if (pid_ < 0) return;

  // Read stdout until the READY line or the deadline.
  std::string buffer;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(readyTimeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{stdoutFd_, POLLIN, 0};
    int r = poll(&p, 1, static_cast<int>(left.count()));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    char chunk[256];
    ssize_t n = read(stdoutFd_, chunk, sizeof chunk);
    if (n <= 0) break;
    buffer.append(chunk, static_cast<size_t>(n));
    auto at = buffer.find("READY ");
    auto end = at == std::string::npos ? std::string::npos : buffer.find('\n', at);
    if (end != std::string::npos) {
      baseUrl_ = buffer.substr(at + 6, end - at - 6);
      auto colon = baseUrl_.rfind(':');
      port_ = std::atoi(baseUrl_.c_str() + colon + 1);
      return;
    }
  }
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

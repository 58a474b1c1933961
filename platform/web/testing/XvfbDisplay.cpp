#include "platform/web/testing/XvfbDisplay.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace web_testing {
namespace {

pid_t gXvfbPid = -1;

void stopXvfbAtExit() {
  if (gXvfbPid <= 0) return;
  kill(gXvfbPid, SIGTERM);
  int status = 0;
  waitpid(gXvfbPid, &status, 0);
  gXvfbPid = -1;
}

bool startXvfb(std::string* failure) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    if (failure) *failure = "pipe failed";
    return false;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    // The server writes its display number to this descriptor once it listens.
    dup2(fds[1], 3);
    if (fds[1] != 3) close(fds[1]);
    const int devnull = open("/dev/null", O_RDWR);
    if (devnull >= 0) {
      dup2(devnull, STDOUT_FILENO);
      dup2(devnull, STDERR_FILENO);
    }
    execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1024x1400x24", "-nolisten", "tcp", "-noreset",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    if (failure) *failure = "fork failed";
    return false;
  }
  std::string number;
  for (;;) {
    pollfd p{fds[0], POLLIN, 0};
    const int r = poll(&p, 1, 15000);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    char chunk[32];
    const ssize_t n = read(fds[0], chunk, sizeof chunk);
    if (n <= 0) break;
    number.append(chunk, static_cast<size_t>(n));
    if (number.find('\n') != std::string::npos) break;
  }
  close(fds[0]);
  while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
  if (number.empty()) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    if (failure) *failure = "Xvfb did not start (is the xvfb package installed?)";
    return false;
  }
  gXvfbPid = pid;
  std::atexit(stopXvfbAtExit);
  setenv("DISPLAY", (":" + number).c_str(), 1);
  return true;
}

}  // namespace

bool ensureXDisplay(std::string* failure) {
  static bool done = false;
  static bool ok = false;
  static std::string why;
  if (!done) {
    done = true;
    const char* display = std::getenv("DISPLAY");
    ok = (display && *display) ? true : startXvfb(&why);
  }
  if (!ok && failure) *failure = why;
  return ok;
}

std::string deadLoopbackURL() {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  if (fd >= 0) close(fd);
  return "http://127.0.0.1:" + std::to_string(port) + "/nothing";
}

}  // namespace web_testing

#pragma once
// Starts the stand-in platform (standin/server.js) on a free loopback port for a
// test, waits until it accepts connections, and stops it on destruction.

#include <filesystem>
#include <map>
#include <string>
#include <vector>
#include <sys/types.h>

#include <gtest/gtest.h>

namespace testing_support {

class StandIn {
 public:
  // Starts the server; ok() says whether it came up within the time-out.
  explicit StandIn(int readyTimeoutMs = 120000);
  // Extra "--name value" arguments reach the stand-in's services.
  explicit StandIn(std::vector<std::string> extraArgs, int readyTimeoutMs = 120000);
  // The stand-in of another folder (tests of this helper).
  StandIn(std::filesystem::path directory, std::vector<std::string> extraArgs, int readyTimeoutMs);
  ~StandIn();
  StandIn(const StandIn&) = delete;
  StandIn& operator=(const StandIn&) = delete;

  bool ok() const { return !baseUrl_.empty(); }
  // Why it is not running, said so a developer can act on it ("" when ok).
  const std::string& failure() const { return failure_; }
  // For ASSERT_TRUE(standIn.ready()): success, or the failure as the message.
  ::testing::AssertionResult ready() const;
  const std::string& baseUrl() const { return baseUrl_; }  // "http://127.0.0.1:<port>/"
  int port() const { return port_; }
  // A peer the stand-in runs on a port of its own, by the name its "HOSTS"
  // line gives ("outside" -> "http://127.0.0.1:<port>/"); "" when unknown.
  std::string host(const std::string& name) const;
  // Everything the server wrote to stderr so far (for failure messages).
  std::string log() const;
  // Stops the server now; returns its exit status (0 when it shut down cleanly).
  int stop();

 private:
  pid_t pid_ = -1;
  int stdinFd_ = -1;
  int stdoutFd_ = -1;
  std::string logPath_;
  std::string baseUrl_;
  std::map<std::string, std::string> hosts_;
  std::string failure_;
  int port_ = 0;
};

}  // namespace testing_support

#include "tests/support/StandIn.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A bare HTTP/1.0 GET over a loopback socket: the test needs no HTTP client.
std::string httpGet(int port, const std::string& path) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return {};
  }
  std::string request = "GET /" + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
  (void)!write(fd, request.data(), request.size());
  std::string reply;
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) reply.append(buf, static_cast<size_t>(n));
  close(fd);
  return reply;
}

TEST(StandIn, StartsOnAFreePortServesAndStopsCleanly) {
  testing_support::StandIn standIn;
  ASSERT_TRUE(standIn.ready());
  EXPECT_EQ(standIn.baseUrl(), "http://127.0.0.1:" + std::to_string(standIn.port()) + "/");

  std::string reply = httpGet(standIn.port(), "v1/token/tr");
  EXPECT_NE(reply.find("200 OK"), std::string::npos) << reply;
  EXPECT_NE(reply.find("\"code\":\"SUCCESS\""), std::string::npos) << reply;
  EXPECT_NE(reply.find("\"secretKey\""), std::string::npos) << reply;

  EXPECT_EQ(standIn.stop(), 0);
  EXPECT_TRUE(httpGet(standIn.port(), "v1/token/tr").empty());
}

// The peers on ports of their own, by the names of the HOSTS line.
TEST(StandIn, NamesItsContentAndBindingHosts) {
  testing_support::StandIn standIn;
  ASSERT_TRUE(standIn.ready());
  const struct {
    const char* name;
    const char* path;
  } hosts[] = {{"cms", "cms/app/share_binding/get"}, {"bind", "bind"}};
  for (const auto& host : hosts) {
    const std::string url = standIn.host(host.name);
    const std::string prefix = "http://127.0.0.1:";
    ASSERT_EQ(url.rfind(prefix, 0), 0u) << host.name << " " << url;
    ASSERT_EQ(url.back(), '/') << url;
    const int port = std::atoi(url.c_str() + prefix.size());
    EXPECT_NE(port, standIn.port()) << host.name;
    std::string reply = httpGet(port, host.path);
    EXPECT_NE(reply.find("200 OK"), std::string::npos) << host.name << reply;
    EXPECT_EQ(reply.find("\"response\""), std::string::npos) << "no envelope: " << reply;
  }
  EXPECT_EQ(standIn.host("none"), "");
}

TEST(StandIn, TwoInstancesGetDifferentPorts) {
  testing_support::StandIn a, b;
  ASSERT_TRUE(a.ready());
  ASSERT_TRUE(b.ready());
  EXPECT_NE(a.port(), b.port());
}

// A folder holding only what a test writes into it.
class ScratchFolder {
 public:
  ScratchFolder() {
    char name[] = "/tmp/quenvar-standin-test-XXXXXX";
    if (mkdtemp(name)) path_ = name;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }
  void write(const std::string& name, const std::string& text) const { std::ofstream(path_ / name) << text; }

 private:
  std::filesystem::path path_;
};

TEST(StandIn, MissingNpmPackagesAreNamedWithTheCure) {
  ScratchFolder folder;
  folder.write("server.js", "console.log('READY http://127.0.0.1:1/');\n");
  testing_support::StandIn standIn(folder.path(), {}, 5000);
  EXPECT_FALSE(standIn.ok());
  EXPECT_FALSE(standIn.ready());
  EXPECT_NE(standIn.failure().find("npm packages are missing"), std::string::npos) << standIn.failure();
  EXPECT_NE(standIn.failure().find("scripts/setup"), std::string::npos) << standIn.failure();
}

TEST(StandIn, AServerThatDiesEarlyIsReportedWithItsLog) {
  ScratchFolder folder;
  std::filesystem::create_directory(folder.path() / "node_modules");
  folder.write("server.js", "process.stderr.write('cannot find module socket.io\\n'); process.exit(3);\n");
  testing_support::StandIn standIn(folder.path(), {}, 20000);
  EXPECT_FALSE(standIn.ok());
  EXPECT_NE(standIn.failure().find("exited (status 3)"), std::string::npos) << standIn.failure();
  EXPECT_NE(standIn.failure().find("cannot find module socket.io"), std::string::npos) << standIn.failure();
  EXPECT_EQ(std::string(standIn.ready().message()), standIn.failure());
}

TEST(StandIn, AServerThatNeverSaysReadyTimesOut) {
  ScratchFolder folder;
  std::filesystem::create_directory(folder.path() / "node_modules");
  folder.write("server.js", "process.stderr.write('listening soon\\n'); setInterval(() => {}, 1000);\n");
  testing_support::StandIn standIn(folder.path(), {}, 300);
  EXPECT_FALSE(standIn.ok());
  EXPECT_NE(standIn.failure().find("not ready within 300 ms"), std::string::npos) << standIn.failure();
}

}  // namespace

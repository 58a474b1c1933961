#include "tests/support/StandIn.h"

#include <arpa/inet.h>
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
  ASSERT_TRUE(standIn.ok()) << standIn.log();
  EXPECT_EQ(standIn.baseUrl(), "http://127.0.0.1:" + std::to_string(standIn.port()) + "/");

  std::string reply = httpGet(standIn.port(), "v1/token/tr");
  EXPECT_NE(reply.find("200 OK"), std::string::npos) << reply;
  EXPECT_NE(reply.find("\"code\":\"SUCCESS\""), std::string::npos) << reply;
  EXPECT_NE(reply.find("\"secretKey\""), std::string::npos) << reply;

  EXPECT_EQ(standIn.stop(), 0);
  EXPECT_TRUE(httpGet(standIn.port(), "v1/token/tr").empty());
}

TEST(StandIn, TwoInstancesGetDifferentPorts) {
  testing_support::StandIn a, b;
  ASSERT_TRUE(a.ok() && b.ok());
  EXPECT_NE(a.port(), b.port());
}

}  // namespace

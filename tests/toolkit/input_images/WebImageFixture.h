#pragma once
// A stand-in with an image folder and a data root of their own, for the
// web-image acceptance tests; plus small HTTP helpers for its test switches.

#include <filesystem>
#include <memory>
#include <string>

#include "tests/support/StandIn.h"

namespace input_images {

class WebImageStandIn : public ::testing::Test {
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

protected:
    void SetUp() override;
    void TearDown() override;

    static std::string url(const std::string& path);
    // A fault on paths starting with `prefix` ("mode", "status", "ms", "count" as JSON members).
    static void addFault(const std::string& json);
    static void clearFaults();
    // Requests the stand-in saw whose path starts with `prefix`.
    static int requestCount(const std::string& prefix);

    static std::filesystem::path root_;
    static std::unique_ptr<testing_support::StandIn> standIn_;
};

} // namespace input_images

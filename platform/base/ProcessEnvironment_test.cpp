#include "platform/base/ProcessEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// In a child of its own: the environment is set only while one thread runs.
TEST(ProcessEnvironmentTest, VariablesSetForLibrariesStayOutOfStartedProgramsAndTheUsersOwnAreKept) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ::setenv("QV_ENV_TEST_USERS", "mine", 1);
            base::setEnvironmentForLibraries("QV_ENV_TEST_OWN", "1");
            base::setEnvironmentForLibraries("QV_ENV_TEST_USERS", "library");
            const auto programs = base::environmentForPrograms();
            const auto given = [&](const std::string& entry) {
                return std::find(programs.begin(), programs.end(), entry) != programs.end();
            };
            const bool seenHere = std::string(std::getenv("QV_ENV_TEST_OWN")) == "1" &&
                                  std::string(std::getenv("QV_ENV_TEST_USERS")) == "mine";
            const bool givenOn = !given("QV_ENV_TEST_OWN=1") && given("QV_ENV_TEST_USERS=mine") &&
                                 given(std::string("PATH=") + std::getenv("PATH"));
            std::exit(seenHere && givenOn ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace

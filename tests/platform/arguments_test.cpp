/*
 * Checks that the argument list is not empty and its first entry names the test program.
 */
#include <gtest/gtest.h>

#include "platform/arguments.h"

namespace vyk {

TEST(ProcessArguments, StartWithTheProgramsOwnPath) {
    auto arguments = platform::process_arguments();
    ASSERT_FALSE(arguments.empty());
    EXPECT_NE(arguments.front().find("test_platform"), std::string::npos);
}

}  // namespace vyk

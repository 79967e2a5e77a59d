#include <gtest/gtest.h>

#include <string>

#include "platform/os_error.h"

namespace vyk {

// Code 2 is "no such file" on both systems (ENOENT, ERROR_FILE_NOT_FOUND).
TEST(OsErrorText, IsTheSystemsMessageThenTheCodeOnOneLine) {
    std::string text = platform::os_error_text(2);
    const std::string suffix = " (os error 2)";
    ASSERT_GT(text.size(), suffix.size());
    EXPECT_EQ(text.substr(text.size() - suffix.size()), suffix);
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << text;
    EXPECT_NE(text[text.size() - suffix.size() - 1], ' ') << text;
}

}  // namespace vyk

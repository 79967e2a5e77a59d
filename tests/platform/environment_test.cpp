#include <gtest/gtest.h>

#include "platform/environment.h"
#include "support/scoped_env.h"

#include <string>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#endif

namespace vyk {

TEST(EnvironmentVariable, IsNoneWhenUnsetAndTheValueWhenSet) {
    ScopedEnv env;
    env.unset("VYK_TEST_VARIABLE");
    EXPECT_EQ(platform::environment_variable("VYK_TEST_VARIABLE"), std::nullopt);
    env.set("VYK_TEST_VARIABLE", "de_DE.UTF-8");
    EXPECT_EQ(platform::environment_variable("VYK_TEST_VARIABLE"), "de_DE.UTF-8");
}

#ifdef _WIN32
// Values outside the ANSI code page arrive whole, as UTF-8; an empty value is a value; a long
// one is read past the first buffer.
TEST(EnvironmentVariable, ReadsWideValuesAsUtf8) {
    const std::pair<std::wstring, std::string> cases[] = {
        {L"Gr\u00fc\u00dfe \u20ac \u0153 \U0001F600", "Gr\u00fc\u00dfe \u20ac \u0153 \U0001F600"},
        {L"", ""},
        {std::wstring(3000, L'x'), std::string(3000, 'x')},
    };
    for (const auto& [value, expected] : cases) {
        ASSERT_TRUE(SetEnvironmentVariableW(L"VYK_TEST_WIDE", value.c_str()));
        EXPECT_EQ(platform::environment_variable("VYK_TEST_WIDE"), expected);
    }
    SetEnvironmentVariableW(L"VYK_TEST_WIDE", nullptr);
    EXPECT_EQ(platform::environment_variable("VYK_TEST_WIDE"), std::nullopt);
}
#endif

}  // namespace vyk

#pragma once
// Sets or unsets environment variables for one test and restores them afterwards.

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "platform/environment.h"

namespace vyk {

class ScopedEnv {
  public:
    ScopedEnv() = default;
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    ~ScopedEnv() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
            apply(it->first, it->second);
    }
    ScopedEnv& set(const std::string& name, const std::string& value) {
        remember(name);
        apply(name, value);
        return *this;
    }
    ScopedEnv& unset(const std::string& name) {
        remember(name);
        apply(name, std::nullopt);
        return *this;
    }

  private:
    void remember(const std::string& name) {
        saved_.emplace_back(name, platform::environment_variable(name.c_str()));
    }
    static void apply(const std::string& name, const std::optional<std::string>& value) {
#ifdef _WIN32
        // The C runtime's copy knows no empty value; the system's environment, which the
        // platform layer reads, gets the value as it is.
        _putenv_s(name.c_str(), value ? value->c_str() : "");
        SetEnvironmentVariableW(wide(name).c_str(), value ? wide(*value).c_str() : nullptr);
#else
        if (value) {
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
#endif
    }
#ifdef _WIN32
    static std::wstring wide(const std::string& utf8) {
        std::wstring text(utf8.size(), L'\0');
        int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), text.data(),
                                         int(text.size()));
        text.resize(std::size_t(length));
        return text;
    }
#endif
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace vyk

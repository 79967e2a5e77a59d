#pragma once
// Formatting of the PDF writer's templates into a byte buffer, the same on every system and
// in every locale. Placeholders: "{}" (an integer or a text), "{:.N}" (a single-precision
// value in fixed point with N decimals, the nearest such decimal to its exact value) and
// "{:010}" (an unsigned integer padded with zeros to ten digits).

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace vyk {

using Bytes = std::vector<std::uint8_t>;

class FormatArg {
  public:
    FormatArg(float value) : kind_(Kind::Real), real_(value) {}
    // Page geometry is computed in single precision; a double here would be a mistake.
    FormatArg(double) = delete;
    template <std::integral T>
    FormatArg(T value) : kind_(Kind::Unsigned), magnitude_(std::uint64_t(value)) {
        if constexpr (std::is_signed_v<T>) {
            if (value < 0) kind_ = Kind::Negative, magnitude_ = std::uint64_t(0) - magnitude_;
        }
    }
    FormatArg(std::string_view text) : kind_(Kind::Text), text_(text) {}
    FormatArg(const char* text) : FormatArg(std::string_view(text)) {}
    FormatArg(const std::string& text) : FormatArg(std::string_view(text)) {}

    void append_plain(Bytes& out) const;
    void append_fixed(Bytes& out, int decimals) const;
    void append_zero_padded(Bytes& out, int digits) const;

  private:
    enum class Kind { Real, Unsigned, Negative, Text } kind_;
    float real_ = 0;
    std::uint64_t magnitude_ = 0;
    std::string_view text_;
};

void append_text(Bytes& out, std::string_view text);

void append_format(Bytes& out, std::string_view pattern, std::initializer_list<FormatArg> args);

// The value in fixed point with the given number of decimals (the "{:.N}" form).
void append_fixed(Bytes& out, float value, int decimals);

}  // namespace vyk

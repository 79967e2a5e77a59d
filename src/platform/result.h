#pragma once
// The outcome of an operation that can fail with a message for the user: the value, or the text
// that says what went wrong. `Result<void>` for an operation without a value.

#include <expected>
#include <string>

namespace vyk {

template <class T>
using Result = std::expected<T, std::string>;

}  // namespace vyk

#pragma once
// The error text of a result, empty for a success: assertions on it show the text that a
// failure carries.

#include <string>

#include "platform/result.h"

namespace vyk {

template <class T>
std::string error_of(const Result<T>& result) {
    return result ? std::string() : result.error();
}

}  // namespace vyk

#pragma once
// Everything a child process writes to its output pipe, read until the pipe's end.

#include <string>

#include "platform/process.h"

namespace vyk {

std::string read_all(platform::OutputPipe& pipe);

}  // namespace vyk

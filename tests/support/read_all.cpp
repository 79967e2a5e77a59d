/*
 * Collects the pipe's output in pieces of up to 256 bytes; a read without a value ends the loop as
 * zero bytes do, keeping the text so far.
 */
#include "support/read_all.h"

namespace vyk {

std::string read_all(platform::OutputPipe& pipe) {
    std::string text;
    char buffer[256];
    while (auto count = pipe.read(buffer)) {
        if (*count == 0) break;
        text.append(buffer, *count);
    }
    return text;
}

}  // namespace vyk

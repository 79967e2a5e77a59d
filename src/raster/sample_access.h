#pragma once
// Typed access to the samples of a PageImage, which are held as bytes. Copying through
// memcpy is what the language allows for reading a 16-bit or float sample out of bytes; the
// compiler turns it into a plain load.

#include <cstdint>
#include <cstring>

namespace vyk {

template <typename Sample>
Sample load_sample(const std::uint8_t* bytes) {
    Sample value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

template <typename Sample>
void store_sample(std::uint8_t* bytes, Sample value) {
    std::memcpy(bytes, &value, sizeof value);
}

}  // namespace vyk

#pragma once
// AES-128 (FIPS 197) encryption and its CBC mode, for the AESV2 crypt filter.

#include <array>
#include <cstdint>
#include <span>

namespace vyk {

using Aes128Key = std::array<std::uint8_t, 16>;
using Aes128Block = std::array<std::uint8_t, 16>;

class Aes128 {
  public:
    explicit Aes128(const Aes128Key& key);
    Aes128Block encrypt_block(const Aes128Block& plain) const;

  private:
    std::array<std::uint32_t, 44> round_keys_;
};

// Encrypts whole 16-byte blocks in place, each chained to the one before, the first to iv.
// The length of bytes must be a multiple of 16.
void aes128_cbc_encrypt(const Aes128Key& key, const Aes128Block& iv, std::span<std::uint8_t> bytes);

}  // namespace vyk

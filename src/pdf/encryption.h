#pragma once
// The standard security handler, revision 4 with AES-128 (AESV2) for every string and stream.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace vyk {

// The text of every failure of the system's random number generator.
inline constexpr std::string_view RANDOM_FAILURE =
    "random numbers unavailable: unexpected situation";

// All permission bits set, as a signed 32-bit value.
inline constexpr std::int32_t PDF_PERMISSIONS = -4;

struct EncryptionState {
    std::array<std::uint8_t, 32> owner_entry;  // /O
    std::array<std::uint8_t, 32> user_entry;   // /U
    std::array<std::uint8_t, 16> file_key;
    std::array<std::uint8_t, 16> document_id;
};

// The entries and the file key for one encrypted save. The owner password is random and
// forgotten once its entry is made. Fails only with RANDOM_FAILURE.
Result<EncryptionState> setup_encryption(std::string_view user_password);

// The bytes of object number `object` encrypted under the file key: a fresh 16-byte
// initialisation vector, then the padded cipher text. Fails only with RANDOM_FAILURE.
Result<std::vector<std::uint8_t>> aes_encrypt_object(const EncryptionState& state,
                                                     std::int32_t object,
                                                     std::span<const std::uint8_t> bytes);

}  // namespace vyk

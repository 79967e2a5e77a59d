/*
 * Derives the password entries and keys of an encrypted save with MD5 and RC4, and encrypts object
 * data with AES-128 in CBC mode. The steps of setup_encryption form a chain: the owner entry goes
 * into the file key, and the file key makes the user entry. aes_encrypt_object then takes the
 * finished state and derives a key of its own for each object number.
 */
#include "pdf/encryption.h"

#include <algorithm>
#include <cstring>

#include "crypt/aes128.h"
#include "crypt/hex.h"
#include "crypt/md5.h"
#include "crypt/pad_password.h"
#include "crypt/rc4.h"
#include "platform/random.h"

namespace vyk {

namespace {
// The four bytes of the permissions, little-endian, as the key derivation hashes them.
constexpr std::array<std::uint8_t, 4> PERMISSION_BYTES = {
    std::uint8_t(PDF_PERMISSIONS & 0xff), std::uint8_t((PDF_PERMISSIONS >> 8) & 0xff),
    std::uint8_t((PDF_PERMISSIONS >> 16) & 0xff), std::uint8_t((PDF_PERMISSIONS >> 24) & 0xff)};

using Key = std::array<std::uint8_t, 16>;

template <std::size_t N>
bool random_bytes(std::array<std::uint8_t, N>& out) {
    return platform::fill_random_bytes(out);
}

void append(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// Callers pass in a first digest, so the password material goes through MD5 51 times in all.
Key md5_fifty_times(Key key) {
    for (int i = 0; i < 50; ++i)
        key = md5(key);
    return key;
}

Key xor_each(const Key& key, std::uint8_t value) {
    Key out;
    for (std::size_t i = 0; i < key.size(); ++i)
        out[i] = key[i] ^ value;
    return out;
}

// RC4 under the key, then nineteen more passes under the key with every byte XOR 1 … 19.
std::vector<std::uint8_t> rc4_twenty_passes(const Key& key, std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> data = rc4(key, bytes);
    for (std::uint8_t i = 1; i <= 19; ++i)
        data = rc4(xor_each(key, i), data);
    return data;
}

// The owner password makes the key and the padded user password is the data. RC4 keeps the length,
// so the 32 padded bytes fill the entry.
std::array<std::uint8_t, 32> owner_entry(std::string_view owner_password,
                                         std::string_view user_password) {
    Key key = md5_fifty_times(md5(pad_password(owner_password)));
    std::vector<std::uint8_t> o = rc4_twenty_passes(key, pad_password(user_password));
    std::array<std::uint8_t, 32> entry;
    std::copy(o.begin(), o.end(), entry.begin());
    return entry;
}

// A reader repeats this hash with the password typed in, so the order of the four inputs must stay
// as it is.
Key file_key(std::string_view user_password, const std::array<std::uint8_t, 32>& owner,
             const Key& document_id) {
    std::vector<std::uint8_t> input;
    append(input, pad_password(user_password));
    append(input, owner);
    append(input, PERMISSION_BYTES);
    append(input, document_id);
    return md5_fifty_times(md5(input));
}

std::array<std::uint8_t, 32> user_entry(const Key& key, const Key& document_id) {
    std::vector<std::uint8_t> input;
    append(input, PASSWORD_PADDING);
    append(input, document_id);
    std::vector<std::uint8_t> x = rc4_twenty_passes(key, md5(input));
    // The digest gives only 16 bytes; the braces keep the second half zero instead of
    // indeterminate.
    std::array<std::uint8_t, 32> entry{};
    std::copy(x.begin(), x.end(), entry.begin());
    return entry;
}

Key object_key(const Key& file_key, std::int32_t object) {
    std::array<std::uint8_t, 25> input;
    std::copy(file_key.begin(), file_key.end(), input.begin());
    auto n = static_cast<std::uint32_t>(object);
    // The low three bytes of the number, lowest first: object 258 gives 2, 1, 0.
    input[16] = std::uint8_t(n);
    input[17] = std::uint8_t(n >> 8);
    input[18] = std::uint8_t(n >> 16);
    input[19] = 0;  // generation 0, two bytes
    input[20] = 0;
    // AESV2 adds these four bytes to the key input, which makes 16 + 3 + 2 + 4 = 25.
    std::memcpy(&input[21], "sAlT", 4);
    return md5(input);
}
}  // namespace

Result<EncryptionState> setup_encryption(std::string_view user_password) {
    Key owner_random;
    EncryptionState state;
    if (!random_bytes(owner_random) || !random_bytes(state.document_id)) {
        return std::unexpected(std::string(RANDOM_FAILURE));
    }
    // Sixteen random bytes make 32 hex digits, the full length of a padded password.
    std::string owner_password = to_hex(owner_random);
    state.owner_entry = owner_entry(owner_password, user_password);
    state.file_key = file_key(user_password, state.owner_entry, state.document_id);
    state.user_entry = user_entry(state.file_key, state.document_id);
    return state;
}

Result<std::vector<std::uint8_t>> aes_encrypt_object(const EncryptionState& state,
                                                     std::int32_t object,
                                                     std::span<const std::uint8_t> bytes) {
    Aes128Block iv;
    if (!random_bytes(iv)) return std::unexpected(std::string(RANDOM_FAILURE));

    // Padding is never empty, so the last byte always tells its length: 20 bytes get 12 more, 32
    // bytes get 16.
    std::size_t pad = 16 - bytes.size() % 16;
    std::vector<std::uint8_t> out;
    out.reserve(16 + bytes.size() + pad);
    append(out, iv);
    append(out, bytes);
    out.insert(out.end(), pad, std::uint8_t(pad));
    // Encrypts in place behind the first 16 bytes, because the reader needs the initialisation
    // vector in the clear.
    aes128_cbc_encrypt(object_key(state.file_key, object), iv,
                       std::span<std::uint8_t>(out).subspan(16));
    return out;
}

}  // namespace vyk

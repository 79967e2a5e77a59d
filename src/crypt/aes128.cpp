/*
 * Encrypts 16-byte blocks with AES-128 and chains them in CBC mode. The S-box and, from it, a
 * single round table are computed at compile time, so nothing has to be set up at run time. The
 * constructor expands the key into 44 words that encrypt_block only reads, so one cipher object
 * serves a whole message. Each 32-bit word is one column with row 0 in its top byte; the loads,
 * the table layout and the rotations all depend on that order.
 */
#include "crypt/aes128.h"

#include <bit>
#include <cassert>
#include <cstring>

namespace vyk {

namespace {
// Doubles x in GF(2^8): a bit shifted out at the top is folded back in as 0x1b, so 0x57 gives 0xae
// and 0x80 gives 0x1b.
constexpr std::uint8_t gf_mul2(std::uint8_t x) {
    return std::uint8_t((x << 1) ^ ((x & 0x80) ? 0x1b : 0x00));
}

// Carry-less shift-and-add: a doubles for each bit of b, and XOR sums the copies whose bit is set,
// so b = 3 gives a ^ gf_mul2(a).
constexpr std::uint8_t gf_mul(std::uint8_t a, std::uint8_t b) {
    std::uint8_t product = 0;
    for (; b != 0; b >>= 1) {
        if (b & 1) product ^= a;
        a = gf_mul2(a);
    }
    return product;
}

// The S-box from its definition: the multiplicative inverse in GF(2^8), then the affine map.
constexpr std::array<std::uint8_t, 256> make_sbox() {
    std::array<std::uint8_t, 256> box{};
    for (int x = 0; x < 256; ++x) {
        // Zero has no inverse and keeps 0 here, which makes SBOX[0] 0x63.
        std::uint8_t inverse = 0;
        for (int y = 1; y < 256 && x != 0; ++y) {
            if (gf_mul(std::uint8_t(x), std::uint8_t(y)) == 1) {
                inverse = std::uint8_t(y);
                break;
            }
        }
        std::uint8_t s = inverse;
        for (int shift = 1; shift <= 4; ++shift)
            s ^= std::rotl(inverse, shift);
        box[x] = std::uint8_t(s ^ 0x63);
    }
    return box;
}

constexpr std::array<std::uint8_t, 256> SBOX = make_sbox();

// One round's SubBytes + MixColumns for a byte in the first row of a column; the other three
// rows are this table rotated.
constexpr std::array<std::uint32_t, 256> make_round_table() {
    std::array<std::uint32_t, 256> table{};
    for (int x = 0; x < 256; ++x) {
        std::uint8_t s = SBOX[x];
        // From the top byte down: 2s, s, s, 3s, with 3s formed as 2s ^ s. For x = 0, s is 0x63 and
        // the entry is 0xc66363a5.
        table[x] = std::uint32_t(gf_mul2(s)) << 24 | std::uint32_t(s) << 16 |
                   std::uint32_t(s) << 8 | std::uint32_t(gf_mul2(s) ^ s);
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> T0 = make_round_table();

std::uint32_t load_be32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 |
           std::uint32_t(p[3]);
}

void store_be32(std::uint8_t* p, std::uint32_t v) {
    p[0] = std::uint8_t(v >> 24);
    p[1] = std::uint8_t(v >> 16);
    p[2] = std::uint8_t(v >> 8);
    p[3] = std::uint8_t(v);
}

std::uint32_t sub_word(std::uint32_t w) {
    return std::uint32_t(SBOX[w >> 24]) << 24 | std::uint32_t(SBOX[(w >> 16) & 0xff]) << 16 |
           std::uint32_t(SBOX[(w >> 8) & 0xff]) << 8 | std::uint32_t(SBOX[w & 0xff]);
}

std::uint32_t byte_of(std::uint32_t w, int row) {
    return (w >> (24 - 8 * row)) & 0xff;
}
}  // namespace

Aes128::Aes128(const Aes128Key& key) {
    for (int i = 0; i < 4; ++i)
        round_keys_[i] = load_be32(key.data() + 4 * i);
    std::uint8_t round_constant = 1;
    for (int i = 4; i < 44; ++i) {
        std::uint32_t w = round_keys_[i - 1];
        if (i % 4 == 0) {
            // The first word of each round key is rotated by one byte, substituted and given the
            // round constant in its top byte. Over the ten round keys the constant runs 1, 2, 4
            // and so on to 0x80, then 0x1b and 0x36.
            w = sub_word(std::rotl(w, 8)) ^ (std::uint32_t(round_constant) << 24);
            round_constant = gf_mul2(round_constant);
        }
        round_keys_[i] = round_keys_[i - 4] ^ w;
    }
}

Aes128Block Aes128::encrypt_block(const Aes128Block& plain) const {
    std::array<std::uint32_t, 4> s;
    for (int c = 0; c < 4; ++c)
        s[c] = load_be32(plain.data() + 4 * c) ^ round_keys_[c];

    // Rounds 1 to 9: ShiftRows picks row r of column c + r; the table does SubBytes and MixColumns.
    for (int round = 1; round < 10; ++round) {
        // Every new column reads all four old ones, so the results are gathered in t; writing into
        // s would mix new columns into the same round.
        std::array<std::uint32_t, 4> t;
        for (int c = 0; c < 4; ++c) {
            t[c] = T0[byte_of(s[c], 0)] ^ std::rotr(T0[byte_of(s[(c + 1) % 4], 1)], 8) ^
                   std::rotr(T0[byte_of(s[(c + 2) % 4], 2)], 16) ^
                   std::rotr(T0[byte_of(s[(c + 3) % 4], 3)], 24) ^ round_keys_[4 * round + c];
        }
        s = t;
    }

    // The last round has no MixColumns.
    Aes128Block out;
    for (int c = 0; c < 4; ++c) {
        std::uint32_t w = std::uint32_t(SBOX[byte_of(s[c], 0)]) << 24 |
                          std::uint32_t(SBOX[byte_of(s[(c + 1) % 4], 1)]) << 16 |
                          std::uint32_t(SBOX[byte_of(s[(c + 2) % 4], 2)]) << 8 |
                          std::uint32_t(SBOX[byte_of(s[(c + 3) % 4], 3)]);
        store_be32(out.data() + 4 * c, w ^ round_keys_[40 + c]);
    }
    return out;
}

void aes128_cbc_encrypt(const Aes128Key& key, const Aes128Block& iv,
                        std::span<std::uint8_t> bytes) {
    assert(bytes.size() % 16 == 0);
    Aes128 cipher(key);
    Aes128Block chain = iv;
    for (std::size_t offset = 0; offset + 16 <= bytes.size(); offset += 16) {
        Aes128Block block;
        for (int i = 0; i < 16; ++i)
            block[i] = bytes[offset + i] ^ chain[i];
        // The ciphertext is the chain value of the next block, so blocks must be encrypted in
        // order.
        chain = cipher.encrypt_block(block);
        std::memcpy(bytes.data() + offset, chain.data(), 16);
    }
}

}  // namespace vyk

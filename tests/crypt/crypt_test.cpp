// The primitives against the published test vectors of their standards.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crypt/aes128.h"
#include "crypt/hex.h"
#include "crypt/md5.h"
#include "crypt/pad_password.h"
#include "crypt/rc4.h"
#include "i18n/utf8.h"

namespace vyk {

namespace {
// Reads two digits at a time; an odd last digit is dropped, so "abc" gives only 0xab. std::stoi
// throws when a pair does not start with a number.
std::vector<std::uint8_t> from_hex(std::string_view hex) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(std::uint8_t(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

// The text must decode to at most N bytes, because the copy is bounded by the input alone; a
// shorter text leaves zeros at the end.
template <std::size_t N>
std::array<std::uint8_t, N> array_from_hex(std::string_view hex) {
    std::array<std::uint8_t, N> out{};
    auto bytes = from_hex(hex);
    std::copy(bytes.begin(), bytes.end(), out.begin());
    return out;
}

// A view without a copy, so the text must outlive its use.
std::span<const std::uint8_t> bytes_of(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The lengths matter as well as the contents: 62 bytes fit into one 64-byte block, but the padding
// and length field push them into a second, and 80 bytes fill more than one block by themselves.
TEST(Md5, Rfc1321TestSuite) {
    struct Case {
        std::string message;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(to_hex(md5(bytes_of(c.message))), c.digest) << c.message;
}

TEST(Aes128, Fips197Examples) {
    // Appendix B (the cipher example) and Appendix C.1 (AES-128).
    struct Case {
        const char *key, *plain, *cipher;
    } cases[] = {
        {"2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e0370734",
         "3925841d02dc09fbdc118597196a0b32"},
        {"000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff",
         "69c4e0d86a7b0430d8cdb78070b4c55a"},
    };
    for (const Case& c : cases) {
        // The key is given at construction, so each case needs a cipher object of its own.
        Aes128 cipher(array_from_hex<16>(c.key));
        EXPECT_EQ(to_hex(cipher.encrypt_block(array_from_hex<16>(c.plain))), c.cipher);
    }
}

TEST(Aes128, CbcChainsBlocks) {
    // NIST SP 800-38A, F.2.1 CBC-AES128.Encrypt, all four blocks.
    auto data = from_hex(
        "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
        "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
    // Encrypts `data` in place. Several blocks are needed, since the first depends only on the
    // initialisation vector and the later ones on the ciphertext before them. The 64 bytes stay
    // 64, so no padding is added.
    aes128_cbc_encrypt(array_from_hex<16>("2b7e151628aed2a6abf7158809cf4f3c"),
                       array_from_hex<16>("000102030405060708090a0b0c0d0e0f"), data);
    EXPECT_EQ(to_hex(data),
              "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
              "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7");
}

TEST(Rc4, Rfc6229KeystreamOf128BitKey) {
    // RC4 combines its keystream with the input by XOR, so an input of zeros returns the keystream
    // itself.
    std::vector<std::uint8_t> zeros(32, 0);
    auto stream = rc4(array_from_hex<16>("0102030405060708090a0b0c0d0e0f10"), zeros);
    EXPECT_EQ(to_hex(stream), "9ac7cc9a609d1ef7b2932899cde41b975248c4959014126a6e8a84f11d1a9e1c");
    // The same key applied to the output gives the input back, which also shows that each call
    // starts from a fresh state.
    EXPECT_EQ(rc4(array_from_hex<16>("0102030405060708090a0b0c0d0e0f10"), stream), zeros);
}

TEST(ToHex, TwoLowercaseDigitsPerByte) {
    // Bytes below 16 keep their leading zero.
    EXPECT_EQ(to_hex(from_hex("000fa0ff")), "000fa0ff");
    EXPECT_EQ(to_hex({}), "");
}

TEST(PadPassword, FillsWithThePublishedPadding) {
    EXPECT_EQ(pad_password(""), PASSWORD_PADDING);

    // Exactly 32 characters leave no room for padding.
    std::string full(32, 'x');
    PaddedPassword padded = pad_password(full);
    EXPECT_TRUE(std::all_of(padded.begin(), padded.end(), [](auto b) { return b == 'x'; }));

    // "Königs": six characters, the umlaut as its one Latin-1 byte.
    PaddedPassword umlaut = pad_password("K\xC3\xB6nigs");
    // Six name bytes leave 26 to fill, taken from the start of the padding.
    std::vector<std::uint8_t> expected(PASSWORD_PADDING.begin(), PASSWORD_PADDING.begin() + 26);
    const std::uint8_t name[] = {'K', 0xF6, 'n', 'i', 'g', 's'};
    expected.insert(expected.begin(), std::begin(name), std::end(name));
    EXPECT_EQ(std::vector<std::uint8_t>(umlaut.begin(), umlaut.end()), expected);

    // Beyond Latin-1 a character is "?"; beyond 32 characters the rest is cut.
    EXPECT_EQ(pad_password("\xE2\x82\xAC")[0], '?');
    EXPECT_EQ(pad_password(std::string(40, 'y'))[31], 'y');
}

TEST(Utf8, MalformedBytesBecomeReplacementCharacters) {
    // One sequence of each length, from one byte to four.
    EXPECT_EQ(decode_utf8_lossy("a\xC3\xB6\xE2\x82\xAC\xF0\x9F\x98\x80"),
              U"a\u00F6\u20AC\U0001F600");
    // A stray continuation byte, a lead byte without its continuation, an overlong "/" and an
    // encoded surrogate.
    EXPECT_EQ(decode_utf8_lossy("\x80"), U"\uFFFD");
    // The byte that breaks the sequence is not swallowed: "x" is decoded on its own.
    EXPECT_EQ(decode_utf8_lossy("\xC3x"), U"\uFFFDx");
    // 0xC0 can never begin a valid sequence, so the byte after it counts as stray and each gives
    // its own replacement.
    EXPECT_EQ(decode_utf8_lossy("\xC0\xAF"), U"\uFFFD\uFFFD");
    // After 0xED the byte 0xA0 is not allowed, so the sequence ends at once and all three bytes
    // are replaced singly.
    EXPECT_EQ(decode_utf8_lossy("\xED\xA0\x80"), U"\uFFFD\uFFFD\uFFFD");
    std::string round_trip;
    for (char32_t c : std::u32string_view(U"a\u00F6\u20AC\U0001F600"))
        append_utf8(round_trip, c);
    EXPECT_EQ(round_trip, "a\xC3\xB6\xE2\x82\xAC\xF0\x9F\x98\x80");
}
}  // namespace

}  // namespace vyk

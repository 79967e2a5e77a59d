// Encrypting one object: lengths, fresh initialisation vectors, and that openssl's AES-128-CBC
// decrypts it under the object key back to the bytes.

#include <gtest/gtest.h>

#include <optional>

#include "crypt/hex.h"
#include "crypt/md5.h"
#include "pdf/encryption.h"
#include "pdf_tools.h"
#include "support/temp_dir.h"

namespace vyk {

namespace {
EncryptionState make_state() {
    return setup_encryption("geheim").value();
}

std::vector<std::uint8_t> encrypt(const EncryptionState& state, int object,
                                  const std::vector<std::uint8_t>& bytes) {
    return aes_encrypt_object(state, object, bytes).value();
}

// The key of one object: the file key, the object number, generation 0 and "sAlT".
Md5Digest object_key(const EncryptionState& state, int object) {
    std::vector<std::uint8_t> input(state.file_key.begin(), state.file_key.end());
    input.insert(input.end(), {std::uint8_t(object), std::uint8_t(object >> 8),
                               std::uint8_t(object >> 16), 0, 0, 's', 'A', 'l', 'T'});
    return md5(input);
}

// None when openssl refuses (a wrong key rarely leaves valid padding).
std::optional<std::vector<std::uint8_t>> openssl_decrypt(
    const EncryptionState& state, int object, const std::vector<std::uint8_t>& encrypted) {
    TempDir dir;
    write_file_bytes(dir / "in", {encrypted.begin() + 16, encrypted.end()});
    std::vector<std::uint8_t> iv(encrypted.begin(), encrypted.begin() + 16);
    CommandResult run = run_command({"openssl", "enc", "-d", "-aes-128-cbc", "-K",
                                     to_hex(object_key(state, object)), "-iv", to_hex(iv), "-in",
                                     (dir / "in").string(), "-out", (dir / "out").string()});
    if (run.exit_code != 0) return std::nullopt;
    return read_file_bytes(dir / "out");
}

TEST(Encryption, SetupMakesFreshKeysAndIdentifiers) {
    EncryptionState a = make_state(), b = make_state();
    EXPECT_NE(a.document_id, b.document_id);
    EXPECT_NE(a.file_key, b.file_key);
    EXPECT_NE(a.owner_entry, b.owner_entry);  // a new random owner password each time
    // The user entry of revision 4: sixteen bytes of hash, then sixteen zeros.
    EXPECT_TRUE(std::all_of(a.user_entry.begin() + 16, a.user_entry.end(),
                            [](auto byte) { return byte == 0; }));
}

TEST(Encryption, ObjectIsInitialisationVectorAndPaddedBlocks) {
    EncryptionState state = make_state();
    struct Case {
        std::size_t plain, encrypted;
    } cases[] = {{0, 32}, {1, 32}, {15, 32}, {16, 48}, {17, 48}};
    for (const Case& c : cases) {
        std::vector<std::uint8_t> plain(c.plain, 'x');
        auto encrypted = encrypt(state, 5, plain);
        EXPECT_EQ(encrypted.size(), c.encrypted) << c.plain;
        EXPECT_EQ(openssl_decrypt(state, 5, encrypted), plain) << c.plain;
    }
}

TEST(Encryption, SameBytesEncryptDifferentlyAndDecryptAlike) {
    EncryptionState state = make_state();
    std::vector<std::uint8_t> plain = {'V', 'y', 'k', ' ', 'O', 'r', 'v', 'e', 'l'};
    auto first = encrypt(state, 70000, plain), second = encrypt(state, 70000, plain);
    EXPECT_NE(first, second);
    EXPECT_EQ(openssl_decrypt(state, 70000, first), plain);
    EXPECT_EQ(openssl_decrypt(state, 70000, second), plain);
    // Another object number gives another key.
    EXPECT_NE(openssl_decrypt(state, 70001, first), plain);
}
}  // namespace

}  // namespace vyk

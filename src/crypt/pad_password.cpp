/*
 * Narrows the password's characters to bytes and brings the result to exactly 32.
 */
#include "crypt/pad_password.h"

#include "i18n/utf8.h"

namespace vyk {

PaddedPassword pad_password(std::string_view text) {
    PaddedPassword padded;
    std::size_t length = 0;
    for (char32_t c : decode_utf8_lossy(text)) {
        if (length == padded.size()) break;
        padded[length++] = c < 256 ? std::uint8_t(c) : std::uint8_t('?');
    }
    // A length of 0 yields PASSWORD_PADDING itself; 30 leaves room for 0x28 and 0xBF.
    for (std::size_t i = 0; length < padded.size(); ++i)
        padded[length++] = PASSWORD_PADDING[i];
    return padded;
}

}  // namespace vyk

// The user-visible texts of the scripts' error lines.

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "language_guard.h"
#include "scan/wia_error_text.h"

namespace vyk {

namespace {

// The codes of the WIA facility, 80210000 to 802100FF, in upper or lower case.
std::string wia_code(int low_byte, bool lower_case) {
    // Eight hex digits and the terminating null fill the buffer exactly. The two-digit padding
    // keeps small values at full length, so 3 gives 80210003; low_byte must stay within 0 to 255,
    // or snprintf cuts off the last digit.
    char code[9];
    std::snprintf(code, sizeof code, lower_case ? "802100%02x" : "802100%02X", low_byte);
    return code;
}

}  // namespace

TEST(WiaErrorText, TwelveConditionsHaveASentenceOfTheirOwnWhateverTheDetail) {
    LanguageGuard german(Language::German);
    // A set, so codes that share a sentence count once: the total at the end is of different
    // sentences, not of codes.
    std::set<std::string> sentences;
    for (int low_byte = 0; low_byte < 256; ++low_byte) {
        const std::string code = wia_code(low_byte, false);
        const std::string text = wia_error_text(code, "driver says something");
        // Both fallback forms, with the detail or with the code, begin with these words, so a code
        // without its own sentence is skipped here.
        if (text.starts_with("Scannen fehlgeschlagen")) continue;
        sentences.insert(text);
        EXPECT_EQ(wia_error_text(code, ""), text) << code;
        EXPECT_EQ(wia_error_text(wia_code(low_byte, true), "x"), text) << code;
        LanguageGuard::use(Language::English);
        const std::string english = wia_error_text(code, "");
        LanguageGuard::use(Language::French);
        const std::string french = wia_error_text(code, "");
        // German must be current again before the next code, because the prefix check above
        // recognises only the German fallback.
        LanguageGuard::use(Language::German);
        EXPECT_NE(english, text) << code;
        EXPECT_NE(french, text) << code;
        EXPECT_NE(french, english) << code;
    }
    EXPECT_EQ(sentences.size(), 12u);

    EXPECT_EQ(wia_error_text("8021000a", ""),
              "Keine Verbindung zum Scanner. Bitte Kabel/WLAN prüfen.");
    EXPECT_EQ(wia_error_text("80210003", "Feeder empty"),
              "Kein Papier eingelegt. Bitte ein Dokument einlegen und erneut scannen.");
    EXPECT_EQ(wia_error_text("80210015", ""), "Es wurde kein Scanner gefunden.");
}

TEST(WiaErrorText, OtherCodesShowTheTrimmedDetailElseTheCodeAsGiven) {
    LanguageGuard german(Language::German);
    // The first two rows hold a known code with a 0x prefix or spaces around it; neither matches,
    // so the code is not normalised. A detail of only blanks, no-break space included, counts as
    // empty, and the code's own leading space then shows up as a double space.
    struct Case {
        const char* code;
        const char* detail;
        const char* text;
    } cases[] = {
        {"0x80210003", "  Kein Gerät  ", "Scannen fehlgeschlagen: Kein Gerät"},
        {" 80210003 ", "x", "Scannen fehlgeschlagen: x"},
        {"80040154", "\t Klasse nicht registriert\r\n",
         "Scannen fehlgeschlagen: Klasse nicht registriert"},
        {"8004abcd", "", "Scannen fehlgeschlagen (Fehler 8004abcd)."},
        {" 8004abcd", " \t\u00A0", "Scannen fehlgeschlagen (Fehler  8004abcd)."},
        {"", "", "Scannen fehlgeschlagen (Fehler )."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wia_error_text(c.code, c.detail), c.text) << c.code;
}

TEST(WiaErrorText, SpeaksTheLanguageCurrentWhenTheTextIsMade) {
    LanguageGuard english(Language::English);
    EXPECT_EQ(wia_error_text("80210002", ""),
              "Paper jam in the scanner. Please remove the paper and try again.");
    EXPECT_EQ(wia_error_text("1", " detail "), "Scanning failed: detail");
    // Switching between two calls shows that the language is looked up on each call, not kept from
    // the first.
    LanguageGuard::use(Language::French);
    EXPECT_EQ(wia_error_text("80210016", ""), "Le capot du scanner est ouvert.");
    EXPECT_EQ(wia_error_text("1", ""), "Échec de la numérisation (erreur 1).");
}

}  // namespace vyk
